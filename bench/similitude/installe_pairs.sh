#!/usr/bin/env bash
# Installe les pairs du banc des similitudes : similarity-tester de Debian
# (sim_c, sim_c++, sim_java, sim_text) et Dolos de npm, aux versions du
# verrou, dans bench/similitude/node_modules. Jamais une dépendance du produit.
set -euo pipefail
cd "$(dirname "$0")"
if ! dpkg -s similarity-tester >/dev/null 2>&1; then
  sudo_si_besoin=()
  [ "$(id -u)" -ne 0 ] && sudo_si_besoin=(sudo)
  "${sudo_si_besoin[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -q similarity-tester
fi
if [ ! -d node_modules/@dodona/dolos-lib ]; then
  npm ci --no-audit --no-fund
  # Les analyseurs de Dolos (tree-sitter) se compilent ici, avec les en-têtes
  # de la Node.js de la machine.
  npm rebuild --foreground-scripts tree-sitter tree-sitter-compat @dodona/dolos-parsers >/dev/null
fi
