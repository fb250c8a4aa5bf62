/*
 * Picks the zero, singular or plural wording by count; negatives take the plural.
 */
#include "terminal/accords.h"

std::string accorde(long long n, const std::string& singulier, const std::string& pluriel,
                    const std::string& aucun) {
  if (n == 0) return aucun;
  return std::to_string(n) + ' ' + (n == 1 ? singulier : pluriel);
}
