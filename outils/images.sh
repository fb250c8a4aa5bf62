#!/usr/bin/env bash
# Refait les images du README : le réseau dessiné par neato depuis l'export
# du mode 0, la carte d'une partie du candidat d'exemple (brevano 5 3), la
# page de la classe et la revue d'une partie perdue, vues dans Chromium (les
# captures des tests navigateur). À lancer après la construction.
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

racine=$PWD
node tests/navigateur/classe.mjs "$racine/$bin/brevano-classe" "$racine/$bin/candidat_brut" \
  "$racine/exemples" "$travail/captures" > /dev/null
node tests/navigateur/revue.mjs "$racine/$bin/brevano-duel" "$racine/$bin/brevano-revue" \
  "$racine/$bin/candidat_brut" "$travail/captures" > /dev/null
cp "$travail/captures/classe.png" docs/classe.png
cp "$travail/captures/revue.png" docs/revue.png
