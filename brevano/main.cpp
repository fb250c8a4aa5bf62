// brevano : juge local de l'exercice du métro parisien.
//   brevano <mode> [<no_partie>]
// Questions et positions du voleur sur la sortie standard, réponses et
// coups du candidat sur l'entrée standard, journal et score sur l'erreur.
#include <iostream>
#include <string>

#include "aleatoire.h"
#include "arbitre.h"
#include "arguments.h"
#include "ligne.h"
#include "modes.h"
#include "tables.h"
#include "voleur.h"

int main(int argc, char* argv[]) {
  // Sans synchronisation avec stdio, chaque ligne vidée part en un seul write().
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  const auto arguments = lit_arguments(argc, argv, std::cerr);
  if (!arguments) return 1;

  compute_distances();
  determine_terminals();
  graine_aleatoire(75010);
  if (arguments->no_partie) {
    partie = *arguments->no_partie - 1;
    nb_parties = 1;
  }

  int score = 0;
  const int statut = execute_mode(arguments->mode, std::cin, std::cout, std::cerr, score);
  if (statut != 0) return statut;
  ecrit_ligne(std::cerr, "SCORE TOTAL " + std::to_string(score));
  return 0;
}
