#include "lecture/suivi.h"

#include <cstdlib>

namespace {

bool commence_par(const std::string& texte, const char* debut) {
  return texte.rfind(debut, 0) == 0;
}

}  // namespace

void suit_ligne(Suivi& suivi, const std::string& ligne) {
  suivi.derniere_ligne = ligne;
  if (commence_par(ligne, "SCORE TOTAL ")) {
    suivi.ligne_score = ligne;
  } else if (est_ligne_de_partie(ligne)) {
    const auto barre = ligne.find('/');
    suivi.parties_jouees = std::atoi(ligne.c_str() + 7);
    suivi.parties_prevues = std::atoi(ligne.c_str() + barre + 1);
    suivi.rondes_jouees = 0;
  } else if (commence_par(ligne, "voleur à ")) {
    ++suivi.rondes_jouees;
  } else if (commence_par(ligne, "partie ") &&
             ligne.find(" perdue au bout de ") != std::string::npos) {
    ++suivi.parties_perdues;
  } else if (ligne.find("l'entrée s'est terminée") != std::string::npos) {
    suivi.entree_epuisee = true;
  } else if (commence_par(ligne, "trace de la première partie écrite sur trace.html")) {
    suivi.trace_ecrite = true;
  }
}

bool est_ligne_de_partie(const std::string& ligne) {
  return commence_par(ligne, "Partie ") && ligne.find('/') != std::string::npos;
}
