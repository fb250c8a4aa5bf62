#!/usr/bin/env bash
# Refait les deux images du README : le réseau dessiné par neato depuis
# l'export du mode 0, et la carte d'une partie du candidat d'exemple
# (brevano 5 3) vue dans Chromium. À lancer après la construction.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/defaut/bin

"$bin/brevano" 0 2>/dev/null |
  neato -Tpng -Goverlap=false -Gsize=9,9 -Gdpi=110 -Nshape=point -Nwidth=0.06 -Nlabel="" \
        -Epenwidth=1.2 -o docs/reseau.png

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
(cd "$travail" && "$OLDPWD/$bin/brevano-duel" 5 3 -- "$OLDPWD/$bin/candidat" 2>/dev/null)
node tests/navigateur/carte.mjs --capture "$travail/trace.html" docs/carte.png
