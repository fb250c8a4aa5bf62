#!/bin/bash
# Une vraie grappe Slurm d'un nœud, sur cette machine, le temps du test
# (outils/grappe-locale.sh). La petite classe des tests y est notée par
# outils/slurm.sh, MaxArraySize à 4 pour que des éléments groupent plusieurs
# tâches ; notes.csv doit être celui de « brevano-classe note ».
#   grappe.sh <brevano-classe> <candidat compilé> <exemples> <outils/slurm.sh>
set -euo pipefail
classe=$1 candidat=$2 exemples=$3 slurm_sh=$4

# shellcheck source=../../outils/grappe-locale.sh
source "$(dirname "$slurm_sh")/grappe-locale.sh" 4

# La classe : le candidat d'exemple compilé, le candidat de départ en C, un
# rendu qui ne compile pas, un fichier non reconnu ; modes 1 et 4.
rendus=$dossier/rendus
mkdir -p "$rendus/cpp-depart"
cp "$candidat" "$rendus/cpp-depart/candidat"
cp "$exemples/candidat.c" "$rendus/c-depart.c"
echo 'int main() { return }' > "$rendus/compile-pas.cpp"
echo 'sur ma clé USB' > "$rendus/texte.txt"
"$classe" note --modes 1,4 --delai 30 "$rendus" "$dossier/local" 2> /dev/null

# Six tâches, MaxArraySize 4 : des éléments de deux tâches chacun.
bilan=$(BREVANO_CLASSE=$classe BREVANO_OPTIONS="--modes 1,4 --delai 30" \
  "$slurm_sh" "$rendus" "$dossier/grappe" | tail -n 1)
attends_tache "$bilan"
if ! cmp -s "$dossier/local/notes.csv" "$dossier/grappe/notes.csv"; then
  echo "grappe : notes.csv diffère de celui de brevano-classe note" >&2
  diff "$dossier/local/notes.csv" "$dossier/grappe/notes.csv" >&2 || true
  cat "$dossier/grappe/slurm/"* >&2 || true
  exit 1
fi
echo "grappe : la classe notée par Slurm (tableau de tâches, puis bilan) donne les mêmes notes"
