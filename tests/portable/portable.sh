#!/usr/bin/env bash
# Les exécutables du préréglage portable (statiques) : ni interpréteur ni
# bibliothèque partagée, et ils jouent le mode 1 du candidat d'exemple dans
# une racine vide qui ne contient qu'eux (bubblewrap, rien d'autre monté).
#   portable.sh <dossier des exécutables>
set -euo pipefail
dossier=$(cd "$1" && pwd)
echec() { echo "portable : $*" >&2; exit 1; }

for programme in brevano brevano-duel brevano-classe brevano-revue brevano-enregistreur candidat; do
  chemin="$dossier/$programme"
  [ -x "$chemin" ] || echec "$programme manque"
  ! readelf -lW "$chemin" | grep -q INTERP || echec "$programme demande un interpréteur"
  ! readelf -dW "$chemin" | grep -q NEEDED || echec "$programme demande une bibliothèque partagée"
done

sortie=$(bwrap --unshare-all --die-with-parent --ro-bind "$dossier" /b --proc /proc --dev /dev \
               --tmpfs /tmp --chdir /tmp /b/brevano-duel 1 -- /b/candidat 2>&1) || echec "$sortie"
grep -qF "brevano-duel : SCORE TOTAL 90601" <<< "$sortie" || echec "pas le score attendu : $sortie"
echo "portable : exécutables statiques, mode 1 joué dans une racine vide"
