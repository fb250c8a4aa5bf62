#!/bin/bash
# Une vraie grappe Slurm d'un nœud, sur cette machine, le temps du test :
# munged, slurmctld et slurmd des paquets Debian, démarrés ici avec une
# configuration minimale dans un dossier temporaire, et arrêtés par leur
# numéro de processus quoi qu'il arrive. La petite classe des tests y est
# notée par outils/slurm.sh ; notes.csv doit être celui de
# « brevano-classe note ».
#   grappe.sh <brevano-classe> <candidat compilé> <exemples> <outils/slurm.sh>
set -euo pipefail
classe=$1 candidat=$2 exemples=$3 slurm_sh=$4

if [ "$(id -u)" -ne 0 ]; then echo "grappe : il faut être root pour lancer slurmd" >&2; exit 1; fi
for outil in munged slurmctld slurmd sbatch squeue; do
  command -v "$outil" > /dev/null || { echo "grappe : $outil manque (apt install slurm-wlm munge)" >&2; exit 1; }
done

dossier=$(mktemp -d /tmp/brevano-grappe-XXXXXX)
chmod 755 "$dossier"
pids=()
arrete() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2> /dev/null || true
  done
  rm -rf "$dossier"
}
trap arrete EXIT

# munge : une clé, un démon sur une socket à nous.
mkdir -m 700 "$dossier/munge"
dd if=/dev/urandom of="$dossier/munge/cle" bs=1024 count=1 status=none
chmod 400 "$dossier/munge/cle"
munged --force --key-file="$dossier/munge/cle" --socket="$dossier/munge/socket" \
  --pid-file="$dossier/munge/pid" --log-file="$dossier/munge/journal" \
  --seed-file="$dossier/munge/graine"
for _ in $(seq 50); do [ -s "$dossier/munge/pid" ] && break; sleep 0.1; done
pids+=("$(cat "$dossier/munge/pid")")

# Slurm : des ports libres, tout l'état dans le dossier.
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
machine=$(hostname -s)
processeurs=$(nproc)
mkdir -p "$dossier/etat" "$dossier/spool"
cat > "$dossier/slurm.conf" <<CONF
ClusterName=brevano
SlurmctldHost=$machine
SlurmctldPort=$(port)
SlurmdPort=$(port)
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket=$dossier/munge/socket
CredType=cred/munge
StateSaveLocation=$dossier/etat
SlurmdSpoolDir=$dossier/spool
SlurmctldPidFile=$dossier/slurmctld.pid
SlurmdPidFile=$dossier/slurmd.pid
SlurmctldLogFile=$dossier/slurmctld.log
SlurmdLogFile=$dossier/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
SchedulerType=sched/backfill
MaxArraySize=4
NodeName=$machine CPUs=$processeurs State=UNKNOWN
PartitionName=grappe Nodes=$machine Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$dossier/slurm.conf
slurmctld -D -f "$SLURM_CONF" > "$dossier/slurmctld.sortie" 2>&1 & pids+=($!)
slurmd -D -f "$SLURM_CONF" > "$dossier/slurmd.sortie" 2>&1 & pids+=($!)
pret=
for _ in $(seq 100); do
  if [ "$(sinfo -h -o %T 2> /dev/null)" = idle ]; then pret=1; break; fi
  sleep 0.2
done
[ -n "$pret" ] || { echo "grappe : le nœud n'est jamais prêt" >&2; tail "$dossier"/*.log >&2; exit 1; }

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
for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$bilan" 2> /dev/null)" ] && break
  sleep 0.5
done
if ! cmp -s "$dossier/local/notes.csv" "$dossier/grappe/notes.csv"; then
  echo "grappe : notes.csv diffère de celui de brevano-classe note" >&2
  diff "$dossier/local/notes.csv" "$dossier/grappe/notes.csv" >&2 || true
  cat "$dossier/grappe/slurm/"* >&2 || true
  exit 1
fi
echo "grappe : la classe notée par Slurm (tableau de tâches, puis bilan) donne les mêmes notes"
