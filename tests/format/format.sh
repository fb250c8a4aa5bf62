#!/usr/bin/env bash
# Le style du dépôt (.clang-format) sur chaque source C++ du projet : une
# ligne mal mise en forme fait échouer le test, avec le fichier et la ligne.
# Pour remettre en forme : bash tests/format/format.sh . --corrige
# Hors du style : les programmes d'élèves du banc de similitude et les
# données des tests, qui sont des rendus tels que remis.
set -euo pipefail
cd "$1"
mapfile -d '' sources < <(find . \( -name build -o -name node_modules -o -name .git \
                                    -o -path ./bench/similitude -o -path ./tests/donnees \
                                    -o -path ./fuzz/corpus \) -prune \
                                 -o \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${2:-}" = --corrige ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run --Werror "${sources[@]}"
fi
