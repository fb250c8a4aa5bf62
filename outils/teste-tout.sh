#!/usr/bin/env bash
# Tous les tests : construction normale, puis sous AddressSanitizer et
# UndefinedBehaviorSanitizer, puis un court passage de chaque cible de fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset defaut
cmake --workflow --preset sanitiseurs
bash outils/fuzz.sh 20
