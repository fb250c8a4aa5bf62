/*
 * Writes a list of integers to a stream, between square brackets.
 */
#include "commun/vecteur.h"

std::ostream& operator<<(std::ostream& flux, const std::vector<int>& valeurs) {
  flux << '[';
  // The space goes before each value, so an empty vector gives "[ ]" with a single space.
  for (int v : valeurs) flux << ' ' << v;
  return flux << " ]";
}
