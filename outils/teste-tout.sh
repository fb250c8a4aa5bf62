#!/usr/bin/env bash
# Tous les tests : le site de l'élève (WebAssembly), la construction normale, puis sous AddressSanitizer et
# UndefinedBehaviorSanitizer ; les constructions de publication (Ninja, -O3,
# avertissements en erreurs), du plancher (GCC 11 et le plus ancien CMake de
# Debian, tests unitaires compris) et portable (exécutables statiques, essayés
# dans une racine vide et dans le conteneur de Gradescope imité) ; puis un
# court passage de chaque cible de fuzzing. La durée de chaque étape est
# imprimée à la fin, que le passage réussisse ou non.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache (posé par CMakeLists.txt quand il est là) : chemins relatifs à la
# racine, pour que portable reprenne les objets d'optimise, et un second
# passage ceux du premier.
export CCACHE_BASEDIR=$PWD

durees=()
en_cours=""
debut_du_passage=$SECONDS
# etape NOM COMMANDE… : lance la commande et retient sa durée.
etape() {
  local nom=$1 debut=$SECONDS
  shift
  en_cours=$nom
  "$@"
  durees+=("$(printf '%-34s %4d min %02d s' "$nom" $(((SECONDS - debut) / 60)) $(((SECONDS - debut) % 60)))")
  en_cours=""
}
resume() {
  local etat=$?
  echo
  echo "durée des étapes :"
  printf '  %s\n' "${durees[@]}"
  [ -n "$en_cours" ] && echo "  $en_cours : interrompue (état $etat)"
  local total=$((SECONDS - debut_du_passage))
  printf '  %-34s %4d min %02d s\n' "total" $((total / 60)) $((total % 60))
}
trap resume EXIT

configure_et_construit() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}
# GCC 11 et CMake 3.18 dans une même construction ; le préréglage gcc11 seul
# quand le vieux CMake ne peut être téléchargé.
essai_du_plancher() {
  local etat=0
  bash outils/essai-cmake-ancien.sh || etat=$?
  if [ "$etat" -eq 77 ]; then
    configure_et_construit gcc11
  elif [ "$etat" -ne 0 ]; then
    return "$etat"
  fi
}

# Le site de l'élève (WebAssembly), que le test navigateur.site ouvre.
etape "construction navigateur (site)" configure_et_construit navigateur
for preset in defaut sanitiseurs; do
  etape "construction $preset" configure_et_construit "$preset"
  etape "tests $preset" ctest --preset "$preset"
done
etape "construction optimise" configure_et_construit optimise
etape "construction portable" configure_et_construit portable
etape "GCC 11 et CMake 3.18 (+ unitaires)" essai_du_plancher
etape "portable dans une racine vide" bash tests/portable/portable.sh build/portable/bin
etape "trousse de l'élève" cmake --build --preset portable --target trousse
etape "trousse essayée" bash tests/portable/trousse.sh build/portable/brevano-etudiant-*.tar.gz
# L'autograder fait des exécutables portables, dans le conteneur imité.
etape "conteneur gradescope (portable)" \
  bash tests/conteneur/conteneur.sh build/portable/bin build/defaut/bin/sans_espaces exemples \
       build/portable/bin/candidat gradescope
etape "fuzzing (construction, 20 s par cible)" bash outils/fuzz.sh 20
