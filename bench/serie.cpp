// Médiane et étendue d'une série de mesures.
#include "bench/serie.h"

#include <algorithm>
#include <cstdio>

Serie resume(std::vector<double> mesures) {
  // front() and back() need at least one element.
  if (mesures.empty()) return {0, 0, 0};
  std::sort(mesures.begin(), mesures.end());
  const std::size_t n = mesures.size();
  // Sorted 1, 2, 4, 9 gives (2 + 4) / 2 = 3; with three values, index 1 is the median.
  const double mediane = n % 2 ? mesures[n / 2] : (mesures[n / 2 - 1] + mesures[n / 2]) / 2;
  return {mediane, mesures.front(), mesures.back()};
}

std::string en_texte(const Serie& s, const char* format) {
  char mediane[32], min[32], max[32];
  std::snprintf(mediane, sizeof mediane, format, s.mediane);
  std::snprintf(min, sizeof min, format, s.min);
  std::snprintf(max, sizeof max, format, s.max);
  return std::string(mediane) + " (" + min + "–" + max + ")";
}
