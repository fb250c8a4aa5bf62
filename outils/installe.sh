#!/usr/bin/env bash
# Installe sur une Debian neuve ce qu'il faut pour construire, tester et
# mesurer brevano. Ne fait rien de ce qui est déjà là.
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(cmake g++ g++-11 make ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang-14 clang-format libclang-rt-14-dev
         curl xz-utils git valgrind strace graphviz chromium firefox-esr pkg-config libseccomp-dev nlohmann-json3-dev bubblewrap
         python3 gcc default-jdk-headless util-linux procps parallel slurm-wlm munge
         pandoc dpkg-dev lintian man-db libarchive-dev libminizip-dev libxlsxwriter-dev python3-openpyxl zip unzip
         libacl1-dev libzstd-dev liblz4-dev libbz2-dev liblzma-dev zlib1g-dev libxml2-dev nettle-dev libicu-dev
         emscripten ccache)
manquants=()
for p in "${paquets[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p")
done
# Node.js vient parfois d'ailleurs que de Debian (avec son npm) : on ne
# l'installe que s'il manque.
command -v node >/dev/null && command -v npm >/dev/null || manquants+=(nodejs npm)
if ((${#manquants[@]})); then
  sudo_si_besoin=()
  [ "$(id -u)" -ne 0 ] && sudo_si_besoin=(sudo)
  "${sudo_si_besoin[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -q "${manquants[@]}"
fi

# Le test du navigateur : playwright-core, jsmaps et axe-core, aux versions du verrou.
if [ -f tests/navigateur/package-lock.json ] && [ ! -d tests/navigateur/node_modules/axe-core ]; then
  (cd tests/navigateur && npm ci --no-audit --no-fund)
fi
# Le linter du JavaScript : eslint, aux versions du verrou.
if [ ! -d outils/lint/node_modules ]; then
  (cd outils/lint && npm ci --no-audit --no-fund)
fi
# Le site de l'élève : Pyodide, copié dans le site à la construction.
if [ ! -d navigateur/node_modules/pyodide ]; then
  (cd navigateur && npm ci --no-audit --no-fund)
fi
