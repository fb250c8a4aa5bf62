/*
 * Updates a Suivi from the judge's log by recognising fixed phrases in each line. The branches
 * exclude one another, so the first match decides which fields change, while derniere_ligne is
 * replaced every time.
 */
#include "lecture/suivi.h"

#include <climits>

namespace {

bool commence_par(std::string_view texte, std::string_view debut) {
  return texte.substr(0, debut.size()) == debut;
}

bool contient(std::string_view texte, std::string_view morceau) {
  return texte.find(morceau) != std::string_view::npos;
}

// Le nombre au début du texte, comme atoi : blancs, signe, chiffres ; borné.
int nombre_au_debut(std::string_view texte) {
  std::size_t i = 0;
  while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
  const bool negatif = i < texte.size() && texte[i] == '-';
  if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) ++i;
  long long n = 0;
  // Stopping as soon as n passes INT_MAX keeps a long run of digits from overflowing the long
  // long; the excess is then clamped.
  for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9' && n <= INT_MAX; ++i)
    n = n * 10 + (texte[i] - '0');
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(negatif ? -n : n);
}

}  // namespace

void suit_ligne(Suivi& suivi, std::string_view ligne) {
  suivi.derniere_ligne.assign(ligne);
  if (commence_par(ligne, "SCORE TOTAL ")) {
    suivi.ligne_score = std::string(ligne);
  } else if (est_ligne_de_partie(ligne)) {
    // In « Partie 12/1000 », substr(7) begins at 12 and parsing stops at the slash; the next call
    // starts after it and reads 1000.
    suivi.parties_jouees = nombre_au_debut(ligne.substr(7));
    suivi.parties_prevues = nombre_au_debut(ligne.substr(ligne.find('/') + 1));
    // Rounds are counted per game, so a new game starts again from zero.
    suivi.rondes_jouees = 0;
  } else if (commence_par(ligne, "voleur à ")) {
    ++suivi.rondes_jouees;
  } else if (commence_par(ligne, "partie ") && contient(ligne, " perdue au bout de ")) {
    ++suivi.parties_perdues;
  } else if (contient(ligne, "l'entrée s'est terminée")) {
    suivi.entree_epuisee = true;
  } else if (commence_par(ligne, "trace de la première partie écrite sur trace.html")) {
    suivi.trace_ecrite = true;
  }
}

bool est_ligne_de_partie(std::string_view ligne) {
  return commence_par(ligne, "Partie ") && contient(ligne, "/");
}
