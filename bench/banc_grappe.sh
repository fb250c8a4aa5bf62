#!/bin/bash
# Mesure : la même classe (20 copies du candidat d'exemple, modes 2 et 4,
# 40 tâches) notée par brevano-classe note -j 2, par GNU parallel -j 2 et par
# Slurm sur une grappe d'un nœud de cette machine (outils/grappe-locale.sh) ;
# puis le coût propre de Slurm par élément de tableau, mesuré sur un tableau
# dont toutes les tâches sont déjà faites, et ce qu'il pèse selon le nombre
# de tâches groupées par élément. Il faut être root.
#   bash bench/banc_grappe.sh [dossier de construction]
set -euo pipefail
ici=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$ici/build/defaut}")/bin
classe=$bin/brevano-classe
source "$ici/outils/grappe-locale.sh"

rendus=$dossier/rendus
for i in $(seq 100 119); do
  mkdir -p "$rendus/eleve$i"
  cp "$bin/candidat" "$rendus/eleve$i/candidat"
done
export BREVANO_CLASSE=$classe BREVANO_OPTIONS="--modes 2,4"
secondes() { date +%s.%N; }
ecart() { python3 -c "print(f'{$2 - $1:.2f}')"; }

t0=$(secondes); "$classe" note -j 2 --modes 2,4 "$rendus" "$dossier/note" 2> /dev/null; t1=$(secondes)
n=$("$classe" taches --modes 2,4 "$rendus" "$dossier/parallel")
t2=$(secondes)
parallel -j 2 "$classe" tache "$dossier/parallel" {} ::: $(seq 0 $((n - 1)))
"$classe" bilan "$rendus" "$dossier/parallel" > /dev/null 2>&1; t3=$(secondes)
bilan=$("$ici/outils/slurm.sh" "$rendus" "$dossier/slurm" | tail -n 1)
attends_tache "$bilan"; t4=$(secondes)
cmp "$dossier/note/notes.csv" "$dossier/parallel/notes.csv"
cmp "$dossier/note/notes.csv" "$dossier/slurm/notes.csv"

# Vingt tâches par élément.
bilan=$(BREVANO_PAR_ELEMENT=20 "$ici/outils/slurm.sh" "$rendus" "$dossier/groupe" | tail -n 1)
attends_tache "$bilan"; t6=$(secondes)
cmp "$dossier/note/notes.csv" "$dossier/groupe/notes.csv"

# Le même tableau, toutes ses tâches déjà faites : il ne reste que Slurm.
bilan=$("$ici/outils/slurm.sh" "$rendus" "$dossier/slurm" | tail -n 1)
attends_tache "$bilan"; t5=$(secondes)

jugement=$(ecart "$t0" "$t1")
printf '%-44s %8s s  %6s tâches/s\n' "brevano-classe note -j 2 (40 tâches)" "$jugement" \
  "$(python3 -c "print(f'{$n / ($t1 - $t0):.2f}')")"
printf '%-44s %8s s  %6s tâches/s\n' "GNU parallel -j 2, puis bilan" "$(ecart "$t2" "$t3")" \
  "$(python3 -c "print(f'{$n / ($t3 - $t2):.2f}')")"
printf '%-44s %8s s  %6s tâches/s\n' "Slurm, un élément par tâche, puis bilan" "$(ecart "$t3" "$t4")" \
  "$(python3 -c "print(f'{$n / ($t4 - $t3):.2f}')")"
printf '%-44s %8s s  %6s tâches/s\n' "Slurm, vingt tâches par élément, puis bilan" "$(ecart "$t4" "$t6")" \
  "$(python3 -c "print(f'{$n / ($t6 - $t4):.2f}')")"
python3 - "$t6" "$t5" "$n" "$t0" "$t1" <<'PY'
import sys
t4, t5, n, t0, t1 = map(float, sys.argv[1:])
# Deux processeurs : un élément coûte (durée × 2) / n de processeur.
par_element = (t5 - t4) * 2 / n
par_tache = (t1 - t0) * 2 / n
print(f"Slurm seul, par élément (tâches déjà faites)  {par_element:.3f} s de processeur occupé")
print(f"jugement, par tâche                           {par_tache:.3f} s de processeur occupé")
for k in (1, 2, 5, 10, 20):
    print(f"  {k:2d} tâche(s) par élément : coût de Slurm {100 * par_element / (k * par_tache):5.1f} % du jugement")
PY
