#!/usr/bin/env bash
# Construit les cibles de fuzzing (Clang 14, libFuzzer, ASan et UBSan) et
# fait tourner chacune SECONDES secondes (20 par défaut ; 600 pour une
# vraie campagne : bash outils/fuzz.sh 600), une par processeur à la fois.
# Le corpus de départ, dans fuzz/corpus/, n'est pas modifié. Échoue si l'une
# trouve un problème (sa trouvaille copiée dans build/fuzz/trouvailles/).
set -euo pipefail
cd "$(dirname "$0")/.."
secondes=${1:-20}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

racine=$PWD
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail"  # les parties y écrivent trace.html

# Une cible pendant SECONDES secondes ; son journal montré si elle trouve.
fuzze() {
  local cible=$1
  mkdir -p "$travail/$cible"
  if ! "$racine/build/fuzz/bin/fuzz_$cible" -max_total_time="$secondes" -timeout=30 -rss_limit_mb=4096 \
       -artifact_prefix="$travail/$cible-" "$travail/$cible" "$racine/fuzz/corpus/$cible" \
       >"$travail/$cible.log" 2>&1; then
    tail -n 60 "$travail/$cible.log"
    echo "fuzz_$cible : problème trouvé (voir ci-dessus)" >&2
    mkdir -p "$racine/build/fuzz/trouvailles" && cp "$travail/$cible"-crash-* "$travail/$cible"-leak-* \
      "$travail/$cible"-timeout-* "$racine/build/fuzz/trouvailles/" 2>/dev/null || true
    return 1
  fi
  local executions
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$travail/$cible.log" | grep -o '[0-9]*$' ||
               grep -o 'Done [0-9]* runs' "$travail/$cible.log" | grep -o '[0-9]*' || true)
  echo "fuzz_$cible : ${executions:-?} exécutions en $secondes s, rien trouvé"
}

# Chaque cible n'occupe qu'un processeur : autant à la fois que de
# processeurs, chacune gardant ses SECONDES secondes.
en_cours=0
echec=0
for cible in adjacence distances terminaux fuite hasard partie_unique revue lecteur_de_mots; do
  if ((en_cours >= $(nproc))); then
    wait -n || echec=1
    en_cours=$((en_cours - 1))
  fi
  fuzze "$cible" &
  en_cours=$((en_cours + 1))
done
while ((en_cours > 0)); do
  wait -n || echec=1
  en_cours=$((en_cours - 1))
done
exit "$echec"
