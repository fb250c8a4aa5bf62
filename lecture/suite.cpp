/*
 * Merges two requests so that neither loses anything: flags are or-ed, and of two instants the
 * earlier wins, an absent one never replacing a known one.
 */
#include "lecture/suite.h"

#include <algorithm>

namespace {

void plus_tot(std::optional<Instant>& a, const std::optional<Instant>& b) {
  if (b) a = a ? std::min(*a, *b) : *b;
}

}  // namespace

Suite& Suite::operator|=(const Suite& autre) {
  tout_arreter |= autre.tout_arreter;
  attentes |= autre.attentes;
  temps_calcul |= autre.temps_calcul;
  position |= autre.position;
  octets |= autre.octets;
  plus_tot(sortie_fermee_a, autre.sortie_fermee_a);
  plus_tot(arret_du_programme_a, autre.arret_du_programme_a);
  return *this;
}
