#!/usr/bin/env bash
# Le travail principal : installe ce qui manque, construit, puis fait jouer
# le candidat d'exemple contre le juge (mode 4 par défaut, ou celui donné :
# bash outils/principal.sh 2). Le bilan et le score s'affichent ; le journal
# du juge va dans journal-brevano.txt et la carte dans trace.html, ici.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/outils/installe.sh"
cmake -S "$racine" --preset defaut >/dev/null
cmake --build "$racine/build/defaut" -j2 >/dev/null
"$racine/build/defaut/bin/brevano-duel" --journal journal-brevano.txt "${1:-4}" -- \
  "$racine/build/defaut/bin/candidat"
