#!/usr/bin/env bash
# Refait les images du README : le réseau dessiné par neato depuis l'export
# du mode 0, la carte d'une partie du candidat d'exemple (brevano 5 3), la
# page de la classe et la revue d'une partie perdue, vues dans Chromium (les
# captures des tests navigateur), et la feuille d'évaluation de Moodle remplie
# par brevano-classe, ouverte dans LibreOffice Calc sous Xvfb (paquets
# libreoffice-calc xvfb x11-apps imagemagick xdotool, pour cette image
# seulement), et l'aperçu de ce qu'un élève voit d'un results.json de
# Gradescope (en root, comme l'autograder). À lancer après la construction.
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
cp "$travail/captures/similitude.png" docs/similitude.png
cp "$travail/captures/revue.png" docs/revue.png

# Gradescope : un rendu C qui se trompe sur les paires (a, a), noté comme
# run_autograder le fait, puis son results.json mis en page.
if [ "$(id -u)" = 0 ]; then
  gs="$travail/gradescope"
  mkdir -p "$gs/rendu" "$gs/resultats"
  sed 's|dist\[a\]\[b\] == 1);|dist[a][b] <= 1);|' exemples/candidat.c > "$gs/rendu/candidat.c"
  echo '{"assignment": {"total_points": "40.0"}, "users": [{"name": "Bob Martin", "id": "42"}]}' > "$gs/meta.json"
  "$bin/brevano-classe" gradescope-note --modes 1,2,4 --bareme 1=1,2=1,4=2 --plein 4=900000 \
    --visibilite 4=after_published "$gs/rendu" "$gs/meta.json" "$gs/resultats" 2>/dev/null
  node tests/navigateur/gradescope.mjs "$gs/resultats/results.json" docs/gradescope.png
fi

# La feuille de Moodle : trois élèves (Python juste, C qui se trompe sur les
# paires (a, a), C qui ne compile pas) et un sans rendu.
moodle="$travail/moodle"
devoir="$moodle/Programmation-TP metro-42"
mkdir -p "$devoir/Amélie Lefèvre_123457_assignsubmission_file" \
         "$devoir/Bob Martin_123458_assignsubmission_file" "$devoir/Chloé Dubois_123459_assignsubmission_file"
cp exemples/candidat.py "$devoir/Amélie Lefèvre_123457_assignsubmission_file/"
sed 's|dist\[a\]\[b\] == 1);|dist[a][b] <= 1);|' exemples/candidat.c \
  > "$devoir/Bob Martin_123458_assignsubmission_file/candidat.c"
printf 'int main() { return }\n' > "$devoir/Chloé Dubois_123459_assignsubmission_file/candidat.c"
cat > "$moodle/feuille.csv" <<'FIN'
"Identifiant","Nom complet","Adresse de courriel","Statut","Note","Note maximale","La note peut être modifiée","Dernière modification (travail remis)","Dernière modification (note)","Commentaires de feedback"
"Participant 123457","Amélie Lefèvre","amelie.lefevre@etu.example.fr","Remis pour évaluation",,"20,00","Oui","lundi 14 décembre 2026, 18:02",-,
"Participant 123458","Bob Martin","bob.martin@etu.example.fr","Remis pour évaluation",,"20,00","Oui","lundi 14 décembre 2026, 23:41",-,
"Participant 123459","Chloé Dubois","chloe.dubois@etu.example.fr","Remis pour évaluation",,"20,00","Oui","mardi 15 décembre 2026, 08:15",-,
"Participant 123460","David Nguyen","david.nguyen@etu.example.fr","Aucun travail remis",,"20,00","Oui",-,-,
FIN
(cd "$moodle" &&
  "$racine/$bin/brevano-classe" note --modes 1,4 --bareme 1=1,4=1 --plein 4=900000 --sur 20 \
    "Programmation-TP metro-42" resultats 2>/dev/null &&
  "$racine/$bin/brevano-classe" moodle --retours retours.zip feuille.csv resultats feuille-remplie.csv 2>/dev/null)

# Calc dans un écran virtuel : deux vues (les notes, puis les commentaires,
# la cellule de Bob choisie), empilées.
Xvfb :42 -screen 0 1800x330x24 > /dev/null 2>&1 & ecran=$!
calc=""
trap 'kill $calc $ecran 2>/dev/null; rm -rf "$travail"' EXIT
sleep 1
export DISPLAY=:42
soffice --norestore --nologo --calc --infilter="CSV:44,34,76,1" "$moodle/feuille-remplie.csv" > /dev/null 2>&1 &
calc=$!
sleep 10
for fenetre in $(xdotool search --onlyvisible --name feuille-remplie); do
  xdotool windowmove "$fenetre" 0 0 windowsize "$fenetre" 1800 330
done
sleep 3
xwd -root -silent | convert xwd:- -crop 1800x142+0+68 +repage "$moodle/notes.png"
xdotool mousemove 1492 166 click 1
sleep 1
xwd -root -silent | convert xwd:- -crop 1800x128+0+68 +repage "$moodle/commentaires.png"
convert "$moodle/notes.png" "$moodle/commentaires.png" -append -resize 1400x docs/moodle.png
