#!/bin/sh
# Met les programmes de brevano dans ~/.local/bin (ou le dossier donné), sans
# droits root, et dit comment l'ajouter au PATH s'il n'y est pas.
#   sh installe.sh [dossier]
set -eu
ici=$(cd "$(dirname "$0")" && pwd)
cible=${1:-"$HOME/.local/bin"}
mkdir -p "$cible"
for programme in brevano brevano-enregistreur brevano-duel brevano-revue; do
  cp "$ici/bin/$programme" "$cible/$programme"
  chmod 755 "$cible/$programme"
done
echo "brevano : programmes copiés dans $cible"
case ":$PATH:" in
  *":$cible:"*) echo "brevano : essayez « brevano-duel --version »" ;;
  *) echo "brevano : ajoutez-le au PATH : echo 'export PATH=\"$cible:\$PATH\"' >> ~/.bashrc, puis ouvrez un nouveau terminal" ;;
esac
