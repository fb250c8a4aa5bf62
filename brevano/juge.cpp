/*
 * Prepares the shared tables and the seed before one mode runs on the given streams; a refused
 * command line gives 1, and a mode's non-zero status is returned without any score line.
 */
#include "brevano/juge.h"

#include <string>

#include "brevano/arbitre.h"
#include "brevano/arguments.h"
#include "brevano/ligne.h"
#include "brevano/modes.h"
#include "commun/aleatoire.h"
#include "commun/tables.h"
#include "commun/voleur.h"

int lance_le_juge(int argc, const char* const argv[], std::istream& entree, std::ostream& sortie,
                  std::ostream& journal) {
  const auto arguments = lit_arguments(argc, argv, journal);
  if (!arguments) return 1;

  compute_distances();
  determine_terminals();
  graine_aleatoire(75010);
  if (arguments->no_partie) {
    // partie counts from 0: argument 3 becomes index 2.
    partie = *arguments->no_partie - 1;
    nb_parties = 1;
  }

  int score = 0;
  const int statut = execute_mode(arguments->mode, entree, sortie, journal, score);
  if (statut != 0) return statut;
  ecrit_ligne(journal, "SCORE TOTAL " + std::to_string(score));
  return 0;
}
