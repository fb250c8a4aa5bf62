#!/usr/bin/env bash
# Tous les tests : le site de l'élève (WebAssembly), la construction normale, puis sous AddressSanitizer et
# UndefinedBehaviorSanitizer ; les constructions de publication (Ninja, -O3,
# avertissements en erreurs), du plancher (GCC 11 et le plus ancien CMake de
# Debian, tests unitaires compris) et portable (exécutables statiques, essayés
# dans une racine vide et dans le conteneur de Gradescope imité) ; puis un
# court passage de chaque cible de fuzzing.
#
# Les constructions dont les tests n'ont pas besoin tout de suite se font
# pendant les tests, à basse priorité : elles ne prennent que le processeur
# que les tests laissent (attentes, sommeils, navigateur). Celle des
# sanitiseurs, attendue la première, à nice 10 ; les autres à nice 19, dès la
# fin de la construction defaut aussi : elles prennent ce que celle des
# sanitiseurs laisse, et le processeur n'attend jamais la fin des tests de
# defaut pour s'y mettre.
# Les tests tiennent sur une machine chargée ; BREVANO_SEQUENTIEL=1 fait tout
# l'un après l'autre, pour qui veut écarter ce voisinage. La durée de chaque
# étape est imprimée à la fin, que le passage réussisse ou non.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache (posé par CMakeLists.txt quand il est là) : chemins relatifs à la
# racine, pour que portable reprenne les objets d'optimise, et un second
# passage ceux du premier.
export CCACHE_BASEDIR=$PWD
mkdir -p build
durees=build/durees-teste-tout.txt
: > "$durees"
debut_du_passage=$SECONDS
fonds=()  # les pid des constructions au fond

# etape NOM COMMANDE… : lance la commande et note sa durée (aussi depuis un
# sous-shell d'arrière-plan, d'où le fichier).
etape() {
  local nom=$1 debut=$SECONDS etat=0
  shift
  "$@" || etat=$?
  local d=$((SECONDS - debut))
  printf '%-44s %3d min %02d s%s\n' "$nom" $((d / 60)) $((d % 60)) \
    "$([ "$etat" -eq 0 ] || echo "  (échec, état $etat)")" >> "$durees"
  return "$etat"
}
resume() {
  local etat=$? total=$((SECONDS - debut_du_passage)) pid
  for pid in "${fonds[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
  echo
  echo "durée des étapes (« fond » : pendant les tests, nice 10 ou 19) :"
  sed 's/^/  /' "$durees"
  printf '  %-44s %3d min %02d s\n' "total" $((total / 60)) $((total % 60))
  return "$etat"
}
trap resume EXIT
trap 'exit 130' INT TERM

# configure_et_construit PRÉRÉGLAGE [OPTIONS DE CMAKE…]
configure_et_construit() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset"
}
# Par lots (CMAKE_UNITY_BUILD) : chaque lot de huit sources se compile d'un
# coup, ses en-têtes lus et ses modèles instanciés une fois ; avec -g1,
# defaut à froid passe de 547 à 272 s de processeur. Les préréglages seuls
# compilent chaque source à part : la construction d'un développeur dit
# aussitôt si une source ne tient que par les inclusions d'une voisine de
# lot. Pour reprendre build/defaut source par source après ce passage :
# cmake --preset defaut -DCMAKE_UNITY_BUILD=OFF.
par_lots() { configure_et_construit "$1" -DCMAKE_UNITY_BUILD=ON; }
# GCC 11 et CMake 3.18 dans une même construction ; le préréglage gcc11 seul
# quand le vieux CMake ne peut être téléchargé.
essai_du_plancher() {
  local etat=0
  bash outils/essai-cmake-ancien.sh -DCMAKE_UNITY_BUILD=ON || etat=$?
  if [ "$etat" -eq 77 ]; then
    par_lots gcc11
  elif [ "$etat" -ne 0 ]; then
    return "$etat"
  fi
}
# Les constructions qui ne servent qu'après les tests de defaut.
constructions_de_publication() {
  etape "fond : construction optimise" par_lots optimise
  etape "fond : construction portable" par_lots portable
  etape "fond : trousse de l'élève" cmake --build --preset portable --target trousse
  etape "fond : GCC 11 et CMake 3.18 (+ unitaires)" essai_du_plancher
  etape "fond : construction fuzz" par_lots fuzz
}
# Au fond : à la priorité donnée (héritée par les compilateurs), journal à
# part, montré s'il échoue.
au_fond() {
  local priorite=$1 journal=$2
  shift 2
  renice -n "$priorite" -p "$BASHPID" >/dev/null
  "$@" > "$journal" 2>&1
}
attends() {
  local pid=$1 journal=$2
  [ "${BREVANO_SEQUENTIEL:-0}" = 1 ] && return 0
  if ! wait "$pid"; then
    tail -n 80 "$journal"
    echo "teste-tout : échec au fond (journal entier : $journal)" >&2
    return 1
  fi
}
# lance_au_fond PRIORITE JOURNAL FONCTION : son pid dans pid_du_fond, et
# dans fonds pour être arrêtée (elle et ses compilateurs : son propre groupe
# de processus) si le passage s'arrête avant elle.
lance_au_fond() {
  if [ "${BREVANO_SEQUENTIEL:-0}" = 1 ]; then
    "$3"
    pid_du_fond=""
  else
    set -m
    au_fond "$1" "$2" "$3" &
    pid_du_fond=$!
    set +m
    fonds+=("$pid_du_fond")
  fi
}

# Le site de l'élève (WebAssembly), que le test navigateur.site ouvre.
etape "construction navigateur (site)" configure_et_construit navigateur
etape "construction defaut" par_lots defaut

construit_sanitiseurs() { etape "fond : construction sanitiseurs" par_lots sanitiseurs; }
lance_au_fond 10 build/fond-sanitiseurs.log construit_sanitiseurs
fond_sanitiseurs=$pid_du_fond
# En séquence, les constructions de publication viennent après les tests.
if [ "${BREVANO_SEQUENTIEL:-0}" != 1 ]; then
  lance_au_fond 19 build/fond-publication.log constructions_de_publication
  fond_publication=$pid_du_fond
fi
etape "tests defaut" ctest --preset defaut
etape "attente de la construction sanitiseurs" attends "$fond_sanitiseurs" build/fond-sanitiseurs.log

if [ "${BREVANO_SEQUENTIEL:-0}" = 1 ]; then
  lance_au_fond 19 build/fond-publication.log constructions_de_publication
  fond_publication=$pid_du_fond
fi
etape "tests sanitiseurs" ctest --preset sanitiseurs
etape "attente des constructions du fond" attends "$fond_publication" build/fond-publication.log

etape "portable dans une racine vide" bash tests/portable/portable.sh build/portable/bin
etape "trousse essayée" bash tests/portable/trousse.sh build/portable/brevano-etudiant-*.tar.gz
# L'autograder fait des exécutables portables, dans le conteneur imité.
etape "conteneur gradescope (portable)" \
  bash tests/conteneur/conteneur.sh build/portable/bin build/defaut/bin/sans_espaces exemples \
       build/portable/bin/candidat gradescope
etape "fuzzing (20 s par cible)" bash outils/fuzz.sh 20
