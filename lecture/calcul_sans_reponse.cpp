#include "lecture/calcul_sans_reponse.h"

namespace {

// Immobile depuis ce temps, le calcul se mesure ; depuis le second, et avec
// tant de calcul, il est dit.
constexpr double DEBUT_DE_LA_MESURE = 1, IMMOBILITE = 5, CALCUL = 2;

}  // namespace

bool GuetteurDeCalcul::veut_le_temps_de_calcul(Instant immobile_depuis, Instant maintenant,
                                               bool bloque) {
  if (maintenant - immobile_depuis < DEBUT_DE_LA_MESURE || bloque) au_debut_ = -1;
  return !dit_ && !bloque && maintenant - immobile_depuis >= DEBUT_DE_LA_MESURE;
}

bool GuetteurDeCalcul::temps_calcul(Instant immobile_depuis, Instant maintenant, double secondes) {
  if (au_debut_ < 0) au_debut_ = secondes;
  if (dit_ || maintenant - immobile_depuis < IMMOBILITE || secondes - au_debut_ < CALCUL)
    return false;
  dit_ = true;
  return true;
}
