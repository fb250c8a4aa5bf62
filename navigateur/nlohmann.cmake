# nlohmann-json (de Debian, en-têtes seulement), pour la revue compilée par
# emscripten : ses en-têtes sont copiés à part, car donner /usr/include au
# compilateur y mettrait la bibliothèque C de Debian devant celle d'emscripten.
find_path(BREVANO_ENTETES_JSON nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${BREVANO_ENTETES_JSON}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/entetes)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/entetes)
