#!/bin/bash
# Le paquet Debian : construit par CPack, examiné par dpkg-deb et lintian,
# puis, en root et si brevano n'est pas déjà installé, installé sur la
# machine, essayé depuis /usr/bin, et retiré sans rien laisser.
#   paquet.sh <dossier de construction>
set -euo pipefail
construction=$1
echec() { echo "paquet : $*" >&2; exit 1; }

rm -rf "$construction/paquet"
cmake --build "$construction" --target package > "$construction/paquet.log" 2>&1 ||
  { cat "$construction/paquet.log" >&2; echec "CPack a échoué"; }
deb=$(ls "$construction"/paquet/brevano_*_"$(dpkg --print-architecture)".deb)
echo "paquet : $(basename "$deb")"

info=$(dpkg-deb --info "$deb")
grep -q '^ Depends:.*bubblewrap' <<< "$info" || echec "bubblewrap manque aux dépendances"
grep -q '^ Depends:.*libc6' <<< "$info" || echec "dépendances des bibliothèques non calculées"
grep -q '^ Recommends:.*default-jdk-headless' <<< "$info" || echec "recommandations absentes"
contenu=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for fichier in ./usr/bin/brevano ./usr/bin/brevano-duel ./usr/bin/brevano-classe \
    ./usr/bin/brevano-revue ./usr/bin/brevano-enregistreur ./usr/share/man/man1/brevano-revue.1.gz \
    ./usr/share/man/man1/brevano.1.gz ./usr/share/man/man1/brevano-duel.1.gz \
    ./usr/share/man/man1/brevano-classe.1.gz \
    ./usr/share/bash-completion/completions/brevano-duel \
    ./usr/share/bash-completion/completions/brevano-classe \
    ./usr/share/doc/brevano/copyright ./usr/share/doc/brevano/exemples/candidat.py \
    ./usr/share/doc/brevano/exemples/candidat.c ./usr/share/doc/brevano/exemples/Candidat.java; do
  grep -qx -- "$fichier" <<< "$contenu" || echec "$fichier manque au paquet"
done

# La page de manuel et --help disent les mêmes options.
extrait=$(mktemp -d)
trap 'rm -rf "$extrait"' EXIT
dpkg-deb -x "$deb" "$extrait"
for programme in brevano-duel brevano-classe brevano-revue; do
  page=$(zcat "$extrait/usr/share/man/man1/$programme.1.gz" | sed 's/\\-/-/g')
  for option in $("$extrait/usr/bin/$programme" --help | grep -oE '^ +(-[a-z], )?--?[a-z-]+' | grep -oE -- '--?[a-z-]+$'); do
    grep -qF -- "$option" <<< "$page" || echec "$option de $programme --help manque à sa page de manuel"
  done
done

# lintian : aucune erreur ; les avertissements sont affichés.
if command -v lintian > /dev/null; then
  rapport=$(lintian --no-tag-display-limit "$deb" 2>&1 || true)
  [ -n "$rapport" ] && echo "$rapport"
  if grep -q '^E:' <<< "$rapport"; then echec "lintian signale des erreurs"; fi
fi

if [ "$(id -u)" -ne 0 ] || dpkg -s brevano > /dev/null 2>&1; then
  echo "paquet : installation sautée (pas root, ou brevano déjà installé)"
  exit 0
fi
retire() { dpkg --purge brevano > /dev/null 2>&1 || true; }
trap 'retire; rm -rf "$extrait"' EXIT
dpkg -i "$deb" > /dev/null
fichiers=$(dpkg -L brevano)
sortie=$(cd /tmp && /usr/bin/brevano-duel 1 -- python3 /usr/share/doc/brevano/exemples/candidat.py 2>&1) ||
  { echo "$sortie" >&2; echec "brevano-duel installé a échoué"; }
grep -q "brevano-duel : SCORE TOTAL 90601" <<< "$sortie" || { echo "$sortie" >&2; echec "score inattendu"; }
[ "$(/usr/bin/brevano-duel --version)" = "brevano-duel $(dpkg-deb -f "$deb" Version)" ] || echec "--version"
man -w brevano-duel > /dev/null || echec "man -w brevano-duel ne trouve pas la page"
dpkg --purge brevano > /dev/null
while read -r f; do
  [ -f "$f" ] && echec "$f reste après le retrait du paquet"
done <<< "$fichiers"
echo "paquet : installé, essayé (90601), retiré sans reste"
