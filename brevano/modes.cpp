/*
 * Runs one mode: first an opening line, giving the number of questions or, for the game,
 * nb_parties, then the quiz or the game on the same streams. Mode 0 skips that line and goes
 * straight to the export.
 */
#include "brevano/modes.h"

#include "brevano/arbitre.h"
#include "brevano/export_dot.h"
#include "brevano/protocole.h"
#include "brevano/quiz.h"
#include "commun/reseau.h"

namespace {

constexpr int NB_PAIRES = NB_STATIONS * NB_STATIONS;

}  // namespace

int execute_mode(int mode, std::istream& entree, std::ostream& sortie, std::ostream& journal,
                 int& score) {
  switch (mode) {
    case 0: exporte_graphe(sortie); return 0;
    case 1:
      ecrit_ligne_nombres(sortie, mode, NB_PAIRES);
      score += quiz_adjacence(entree, sortie);
      return 0;
    case 2:
      ecrit_ligne_nombres(sortie, mode, NB_PAIRES);
      score += quiz_distances(entree, sortie);
      return 0;
    case 3:
      ecrit_ligne_nombres(sortie, mode, NB_STATIONS);
      score += quiz_terminaux(entree, sortie);
      return 0;
    default:
      // Negative modes and those above 3 all land here; only this branch can return a status other
      // than 0.
      ecrit_ligne_nombres(sortie, mode, nb_parties);
      return joue_parties(mode, entree, sortie, journal, score);
  }
}
