#!/usr/bin/env bash
# Instructions exécutées par le juge par échange, comptées par callgrind
# (valgrind) : un compte qui ne dépend pas de la charge de la machine.
# Le juge lit les réponses exactes du candidat rapide du banc dans un fichier
# (les questions ne dépendent pas des réponses) ; le compte inclut le
# démarrage et, pour le jeu, l'écriture de trace.html.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/build/defaut/bin
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
"$bin/banc" --echanges "$travail"
cd "$travail"
for cas in "1 90601" "2 90601" "5 100000"; do
  set -- $cas
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/brevano" "$1" \
    < "reponses$1" > /dev/null 2> callgrind.log
  total=$(grep -o 'Collected : [0-9]*' callgrind.log | grep -o '[0-9]*$')
  echo "brevano $1 : $total instructions, $((total / $2)) par échange ($2 échanges)"
done
