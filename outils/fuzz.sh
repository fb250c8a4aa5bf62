#!/usr/bin/env bash
# Construit les cibles de fuzzing (Clang 14, libFuzzer, ASan et UBSan) et
# fait tourner chacune SECONDES secondes (20 par défaut ; 600 pour une
# vraie campagne : bash outils/fuzz.sh 600). Le corpus de départ, dans
# fuzz/corpus/, n'est pas modifié. S'arrête au premier problème trouvé.
set -euo pipefail
cd "$(dirname "$0")/.."
secondes=${1:-20}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

racine=$PWD
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail"  # les parties y écrivent trace.html
for cible in adjacence distances terminaux fuite hasard partie_unique revue lecteur_de_mots; do
  mkdir -p "$travail/$cible"
  if ! "$racine/build/fuzz/bin/fuzz_$cible" -max_total_time="$secondes" -timeout=30 -rss_limit_mb=4096 \
       -artifact_prefix="$travail/" "$travail/$cible" "$racine/fuzz/corpus/$cible" \
       >"$travail/$cible.log" 2>&1; then
    tail -n 60 "$travail/$cible.log"
    echo "fuzz_$cible : problème trouvé (voir ci-dessus)" >&2
    mkdir -p "$racine/build/fuzz/trouvailles" && cp "$travail"/crash-* "$travail"/leak-* \
      "$travail"/timeout-* "$racine/build/fuzz/trouvailles/" 2>/dev/null || true
    exit 1
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$travail/$cible.log" | grep -o '[0-9]*$' ||
               grep -o 'Done [0-9]* runs' "$travail/$cible.log" | grep -o '[0-9]*')
  echo "fuzz_$cible : ${executions:-?} exécutions en $secondes s, rien trouvé"
done
