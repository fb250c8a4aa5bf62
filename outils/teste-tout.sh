#!/usr/bin/env bash
# Tous les tests : le site de l'élève (WebAssembly), la construction normale, puis sous AddressSanitizer et
# UndefinedBehaviorSanitizer ; les constructions de publication (Ninja, -O3,
# avertissements en erreurs), du plancher (GCC 11, et le plus ancien CMake de
# Debian) et portable (exécutables
# statiques, essayés dans une racine vide et dans le conteneur de Gradescope
# imité) ; puis un court passage de chaque
# cible de fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

# Le site de l'élève (WebAssembly), que le test navigateur.site ouvre.
cmake --preset navigateur >/dev/null
cmake --build --preset navigateur
for preset in defaut sanitiseurs; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
for preset in optimise gcc11 portable; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
bash outils/essai-cmake-ancien.sh
bash tests/portable/portable.sh build/portable/bin
cmake --build --preset portable --target trousse
bash tests/portable/trousse.sh build/portable/brevano-etudiant-*.tar.gz
# L'autograder fait des exécutables portables, dans le conteneur imité.
bash tests/conteneur/conteneur.sh build/portable/bin build/defaut/bin/sans_espaces exemples \
     build/portable/bin/candidat gradescope
bash outils/fuzz.sh 20
