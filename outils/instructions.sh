#!/usr/bin/env bash
# Instructions exécutées par échange, comptées par callgrind (valgrind) : un
# compte qui ne dépend pas de la charge de la machine. Le juge, le juge
# enregistreur et le plancher échangent par des tubes avec le candidat rapide
# du banc ; le compte inclut le démarrage et, pour le jeu, trace.html.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/defaut/bin/banc --instructions
