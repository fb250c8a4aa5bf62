#!/usr/bin/env bash
# La trousse de l'élève, déballée puis installée sans root dans une racine
# où il n'y a qu'elle et le système en lecture seule (bubblewrap), sous un
# utilisateur sans droits : le candidat de départ en C, compilé à part, y
# joue le mode 1 avec les programmes de la trousse.
#   trousse.sh <brevano-etudiant-….tar.gz>
set -euo pipefail
archive=$(realpath "$1")
echec() { echo "trousse : $*" >&2; exit 1; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
tar -C "$travail" -xzf "$archive"
trousse=$(echo "$travail"/brevano-etudiant-*)
for f in bin/brevano bin/brevano-duel bin/brevano-revue bin/brevano-enregistreur installe.sh etudiant.html \
         exemples/candidat.c exemples/candidat.cpp exemples/candidat.py exemples/Candidat.java; do
  [ -e "$trousse/$f" ] || echec "$f manque"
done
gcc -O2 -static -o "$travail/candidat" "$trousse/exemples/candidat.c"
mkdir "$travail/maison"
sortie=$(bwrap --unshare-all --die-with-parent --ro-bind "$trousse" /trousse --bind "$travail/maison" /maison \
               --ro-bind "$travail/candidat" /maison/candidat --proc /proc --dev /dev --tmpfs /tmp \
               --ro-bind /usr /usr --symlink usr/bin /bin --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
               --setenv HOME /maison --setenv PATH /maison/.local/bin:/usr/bin --chdir /maison \
               /bin/sh -c 'sh /trousse/installe.sh && brevano-duel 1 -- ./candidat' 2>&1) || echec "$sortie"
grep -qF "brevano-duel : SCORE TOTAL 90601" <<< "$sortie" || echec "pas le score attendu : $sortie"
echo "trousse : installée sans root dans une racine vide, le candidat C joue le mode 1"
