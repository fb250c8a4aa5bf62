# brevano_embarque(<cible> <en-tête> <fichier>...) : met des fichiers du dépôt
# (le JavaScript et le CSS d'une page qu'un programme écrit) dans le
# programme même, comme les candidats de départ. Chaque fichier devient une
# constante de l'en-tête produit : page_revue.js → PAGE_REVUE_JS, une
# std::string_view. Les fichiers restent de vrais fichiers, que les outils
# du web relisent ; CMake se relance quand l'un d'eux change.
function(brevano_embarque cible en_tete)
  set(constantes "")
  foreach(fichier ${ARGN})
    get_filename_component(chemin ${fichier} ABSOLUTE)
    file(READ ${chemin} contenu)
    if(contenu MATCHES "\\)brevano\"")
      message(FATAL_ERROR "${fichier} contient le délimiteur )brevano\" : il ne peut être embarqué tel quel")
    endif()
    get_filename_component(nom ${fichier} NAME)
    string(TOUPPER ${nom} constante)
    string(MAKE_C_IDENTIFIER ${constante} constante)
    string(APPEND constantes "inline constexpr std::string_view ${constante} = R\"brevano(${contenu})brevano\";\n\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${chemin})
  endforeach()
  set(produit ${CMAKE_CURRENT_BINARY_DIR}/embarques/${en_tete})
  file(WRITE ${produit}.nouveau
    "// Produit par CMake (outils/embarque.cmake) : ne pas modifier.\n"
    "#pragma once\n\n#include <string_view>\n\n${constantes}")
  configure_file(${produit}.nouveau ${produit} COPYONLY)
  target_include_directories(${cible} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/embarques)
endfunction()
