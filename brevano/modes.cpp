#include "modes.h"

#include "arbitre.h"
#include "export_dot.h"
#include "quiz.h"
#include "reseau.h"

namespace {

constexpr int NB_PAIRES = NB_STATIONS * NB_STATIONS;

void ouvre(std::ostream& sortie, int mode, int nombre) {
  sortie << mode << ' ' << nombre << '\n';
  sortie.flush();
}

}  // namespace

int execute_mode(int mode, std::istream& entree, std::ostream& sortie, std::ostream& journal,
                 int& score) {
  switch (mode) {
    case 0:
      exporte_graphe(sortie);
      return 0;
    case 1:
      ouvre(sortie, mode, NB_PAIRES);
      score += quiz_adjacence(entree, sortie);
      return 0;
    case 2:
      ouvre(sortie, mode, NB_PAIRES);
      score += quiz_distances(entree, sortie);
      return 0;
    case 3:
      ouvre(sortie, mode, NB_STATIONS);
      score += quiz_terminaux(entree, sortie);
      return 0;
    default:
      ouvre(sortie, mode, nb_parties);
      return joue_parties(mode, entree, sortie, journal, score);
  }
}
