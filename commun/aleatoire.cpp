#include "commun/aleatoire.h"

namespace {

// Les 31 mots de la table glibc de type 3 ; les trois premiers mots de la
// suite (34 en tout) ne servent qu'à l'amorçage.
constexpr int DEGRE = 31;
constexpr int SEPARATION = 3;

std::uint32_t etat[DEGRE];
int avant = SEPARATION;
int arriere = 0;

}  // namespace

void graine_aleatoire(std::uint32_t graine) {
  std::int32_t mot = graine == 0 ? 1 : static_cast<std::int32_t>(graine);
  etat[0] = static_cast<std::uint32_t>(mot);
  for (int i = 1; i < DEGRE; ++i) {
    // 16807 * mot mod (2^31 - 1), sans débordement (méthode de Schrage).
    const std::int32_t haut = mot / 127773;
    const std::int32_t bas = mot % 127773;
    mot = 16807 * bas - 2836 * haut;
    if (mot < 0) mot += 2147483647;
    etat[i] = static_cast<std::uint32_t>(mot);
  }
  avant = SEPARATION;
  arriere = 0;
  for (int i = 0; i < 10 * DEGRE; ++i) tirage_aleatoire();
}

int tirage_aleatoire() {
  etat[avant] += etat[arriere];
  const int resultat = static_cast<int>(etat[avant] >> 1);
  if (++avant == DEGRE) avant = 0;
  if (++arriere == DEGRE) arriere = 0;
  return resultat;
}
