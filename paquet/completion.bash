# Complétion bash de brevano, brevano-duel, brevano-classe et brevano-revue : les modes, les
# sous-commandes, les options, et des fichiers là où une option en attend.
# Installé sous le nom de chaque programme, que bash-completion le charge à
# la demande pour l'un ou l'autre.

_brevano() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  [ "$COMP_CWORD" -eq 1 ] && mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5" -- "$cur")
}

_brevano_duel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
  # Après « -- » : le programme à faire jouer, puis ses arguments.
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [ "${COMP_WORDS[i]}" = -- ]; then
      mapfile -t COMPREPLY < <(compgen -c -f -- "$cur")
      return
    fi
  done
  case $prev in
    --juge | --journal | --transcription | --rapport)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    --delai | --temps-calcul | --memoire | --processus | --sortie-max) return ;;
    --accepte-palier) mapfile -t COMPREPLY < <(compgen -W "sans_espaces_de_noms" -- "$cur"); return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--juge --journal --transcription --rapport --isole --accepte-palier
      --arret-au-blocage --delai --temps-calcul --memoire --processus --sortie-max --sans-epinglage --version
      --help --" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 --" -- "$cur")
  fi
}

_brevano_classe() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "note bilan taches tache moodle gradescope gradescope-note prairielearn similitude
      --help --version" -- "$cur")
    return
  fi
  case $prev in
    --modes) mapfile -t COMPREPLY < <(compgen -W "1,2,3,4,5 1,2,4" -- "$cur"); return ;;
    -j | --delai | --temps-calcul | --memoire | --processus | --sortie-max | --bareme | --plein | --sur | \
    --visibilite | --colonne-identifiant | --colonne-note | --colonne-commentaire) return ;;
    --modele | --archive) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --accepte-palier) mapfile -t COMPREPLY < <(compgen -W "sans_espaces_de_noms" -- "$cur"); return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "-j --modes --refaire --refaire= --delai --temps-calcul --memoire
      --processus --sortie-max --bareme --plein --sur --retours --colonne-identifiant --colonne-note
      --colonne-commentaire --visibilite --classement-des-caches --modele --archive --sans-similitude
      --accepte-palier --help" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -F _brevano brevano
complete -o filenames -F _brevano_duel brevano-duel
complete -o filenames -F _brevano_classe brevano-classe
complete -f brevano-revue
