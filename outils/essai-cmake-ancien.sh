#!/usr/bin/env bash
# Le projet construit par le CMake le plus ancien que Debian fournit encore
# (3.18.4, de bullseye ; CMake 3.22, le plancher annoncé, n'est plus dans ses
# dépôts), avec GCC 11, Ninja, -O3 et les avertissements en erreurs, puis ses
# tests unitaires. Ce qui passe avec 3.18 passe avec 3.22 : la copie essayée
# abaisse seulement le minimum déclaré. C'est aussi l'essai de GCC 11, tests
# compris. Sans accès aux dépôts de Debian, l'essai est sauté, le dit et
# rend 77 (outils/teste-tout.sh construit alors le préréglage gcc11). Ses
# arguments vont à CMake (teste-tout.sh : -DCMAKE_UNITY_BUILD=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
depot=http://deb.debian.org/debian
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

if ! curl -fsS "$depot/dists/bullseye/main/binary-amd64/Packages.xz" -o "$travail/Packages.xz"; then
  echo "essai de CMake 3.18 sauté : dépôt bullseye de Debian injoignable" >&2
  exit 77
fi
xz -d "$travail/Packages.xz"
for paquet in cmake cmake-data libjsoncpp24 librhash0; do
  fichier=$(awk -v p="$paquet" '$1 == "Package:" { ok = ($2 == p) } ok && $1 == "Filename:" { print $2; exit }' \
            "$travail/Packages")
  curl -fsS "$depot/$fichier" -o "$travail/$paquet.deb"
  dpkg-deb -x "$travail/$paquet.deb" "$travail/cmake"
done
export LD_LIBRARY_PATH="$travail/cmake/usr/lib/x86_64-linux-gnu"
cmake_ancien="$travail/cmake/usr/bin/cmake"
"$cmake_ancien" --version | head -1

# Une copie des sources suivies, le minimum déclaré abaissé à 3.18.
mkdir "$travail/sources"
git ls-files -z | xargs -0 cp --parents -t "$travail/sources"
grep -rl --include=CMakeLists.txt 'cmake_minimum_required(VERSION 3.22)' "$travail/sources" |
  xargs sed -i 's/cmake_minimum_required(VERSION 3.22)/cmake_minimum_required(VERSION 3.18)/'
"$cmake_ancien" -S "$travail/sources" -B "$travail/construction" -G Ninja -DCMAKE_CXX_COMPILER=g++-11 \
  -DCMAKE_BUILD_TYPE=Release -DBREVANO_WERROR=ON -DBREVANO_TESTS=ON "$@" > /dev/null
"$cmake_ancien" --build "$travail/construction" -j 2
"$travail/construction/bin/tests_unitaires" --gtest_brief=1
