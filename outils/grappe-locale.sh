#!/bin/bash
# À sourcer : une grappe Slurm d'un nœud sur cette machine, le temps d'un
# test ou d'une mesure. munged, slurmctld et slurmd des paquets Debian,
# démarrés avec une configuration minimale dans un dossier temporaire
# ($dossier), arrêtés par leur numéro de processus à la sortie, quoi qu'il
# arrive. Exporte SLURM_CONF. Il faut être root (slurmd).
#   source outils/grappe-locale.sh [MaxArraySize]

if [ "$(id -u)" -ne 0 ]; then echo "grappe : il faut être root pour lancer slurmd" >&2; exit 1; fi
for outil in munged slurmctld slurmd sbatch squeue sinfo; do
  command -v "$outil" > /dev/null || { echo "grappe : $outil manque (apt install slurm-wlm munge)" >&2; exit 1; }
done
max_array_size=${1:-1001}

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
# Un seul nœud, des éléments courts : ordonnancer dès qu'un processeur se libère.
SchedulerParameters=sched_min_interval=0,batch_sched_delay=0,bf_interval=1
MaxArraySize=$max_array_size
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


# Attend que la tâche Slurm donnée ait quitté la file.
attends_tache() {
  for _ in $(seq 1200); do
    [ -z "$(squeue -h -j "$1" 2> /dev/null)" ] && return 0
    sleep 0.5
  done
  return 1
}
