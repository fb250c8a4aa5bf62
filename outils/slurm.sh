#!/bin/bash
# Note une classe sur une grappe Slurm : les tâches de brevano-classe en un
# tableau de tâches (un processeur par élément), puis, quand tout est fini
# (réussi ou non), une tâche qui rassemble les notes.
#   outils/slurm.sh <rendus> <resultats> [options de sbatch…]
# <resultats> doit être sur le système de fichiers partagé de la grappe.
# BREVANO_CLASSE : le brevano-classe à lancer (défaut : celui du PATH) ;
# BREVANO_OPTIONS : ses options de notation (« --modes 1,2,4 --delai 60 ») ;
# BREVANO_SIMULTANES : éléments du tableau à la fois (défaut : 64) ;
# BREVANO_PAR_ELEMENT : tâches faites de suite par un élément. Par défaut,
# autant qu'il en faut pour rester sous MaxArraySize, et jusqu'à 20 quand il
# y a bien plus de tâches que d'éléments simultanés : lancer un élément coûte
# à Slurm autant que juger une tâche (bench/banc_grappe.sh).
# Relancé après un arrêt, il reprend : les tâches finies sont sautées.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage : outils/slurm.sh <rendus> <resultats> [options de sbatch…]" >&2
  exit 2
fi
rendus=$(realpath -- "$1")
resultats=$(realpath -m -- "$2")
shift 2
classe=$(command -v "${BREVANO_CLASSE:-brevano-classe}") || {
  echo "slurm.sh : brevano-classe introuvable (PATH, ou BREVANO_CLASSE)" >&2
  exit 3
}
simultanes=${BREVANO_SIMULTANES:-64}

# La préparation (rendus reconnus, liste des tâches) se fait ici ; les
# constructions, dans les tâches, sur les nœuds.
# shellcheck disable=SC2086
taches=$("$classe" taches ${BREVANO_OPTIONS:-} "$rendus" "$resultats")
if [ "$taches" -eq 0 ]; then
  echo "slurm.sh : aucune tâche ; les notes sont déjà là" >&2
  exec "$classe" bilan "$rendus" "$resultats"
fi

# Au-delà de MaxArraySize, chaque élément fait plusieurs tâches de suite ;
# de même quand les tâches dépassent de loin les éléments simultanés, ce qui
# ne coûte aucun parallélisme.
max=$(scontrol show config | awk '$1 == "MaxArraySize" { print $3 }')
max=${max:-1001}
par_element=$(( (taches + simultanes - 1) / simultanes ))
[ "$par_element" -gt 20 ] && par_element=20
[ $(( (taches + max - 1) / max )) -gt "$par_element" ] && par_element=$(( (taches + max - 1) / max ))
[ -n "${BREVANO_PAR_ELEMENT:-}" ] && par_element=$BREVANO_PAR_ELEMENT
elements=$(( (taches + par_element - 1) / par_element ))
mkdir -p "$resultats/slurm"
# Les chemins passent dans des scripts : cités pour le shell, quels qu'ils soient.
q_classe=$(printf %q "$classe")
q_rendus=$(printf %q "$rendus")
q_resultats=$(printf %q "$resultats")

element=$(sbatch --parsable "$@" --job-name=brevano-classe --ntasks=1 --cpus-per-task=1 \
  --array="0-$((elements - 1))%$simultanes" --output="$resultats/slurm/tache-%A_%a.txt" <<SCRIPT
#!/bin/sh
debut=\$((SLURM_ARRAY_TASK_ID * $par_element))
fin=\$((debut + $par_element))
[ \$fin -gt $taches ] && fin=$taches
etat=0
i=\$debut
while [ \$i -lt \$fin ]; do
  $q_classe tache $q_resultats \$i || etat=1
  i=\$((i + 1))
done
exit \$etat
SCRIPT
)
element=${element%%;*}

bilan=$(sbatch --parsable "$@" --job-name=brevano-bilan --ntasks=1 --cpus-per-task=1 \
  --dependency="afterany:$element" --output="$resultats/slurm/bilan-%j.txt" \
  --wrap="$q_classe bilan $q_rendus $q_resultats")
bilan=${bilan%%;*}

echo "slurm.sh : $taches tâches en $elements éléments (tableau $element), bilan : tâche $bilan"
echo "$bilan"
