/*
 * Turns a byte count into the last question fully written, by searching a table of cumulative end
 * offsets. Each table is filled on first use and then reused; modes 1 and 2 share one.
 */
#include "lecture/questionnaire.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int NB_STATIONS = 301;

int chiffres(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// fins[i] : octets écrits une fois la question i (à partir de 0) posée,
// ligne d'ouverture comprise.
const std::vector<long long>& fins_des_questions(int mode) {
  static std::vector<long long> paires, stations;
  std::vector<long long>& fins = mode == 3 ? stations : paires;
  if (!fins.empty()) return fins;
  const long long ouverture = mode == 3 ? 6 : 8;  // « 3 301\n », « 1 90601\n »
  long long total = ouverture;
  if (mode == 3) {
    for (int a = 0; a < NB_STATIONS; ++a) fins.push_back(total += chiffres(a) + 1);
  } else {
    // The 2 covers the space and the newline: « 0 0 » takes 4 bytes, so the first question ends at
    // 8 + 4 = 12.
    for (int a = 0; a < NB_STATIONS; ++a)
      for (int b = 0; b < NB_STATIONS; ++b) fins.push_back(total += chiffres(a) + chiffres(b) + 2);
  }
  return fins;
}

}  // namespace

std::optional<Question> question_posee(int mode, long long octets_ecrits) {
  if (mode < 1 || mode > 3) return std::nullopt;
  const auto& fins = fins_des_questions(mode);
  // Counts the ends at or below octets_ecrits: in mode 3, 8 bytes give n = 1, while 7 give 0.
  const long long n = std::upper_bound(fins.begin(), fins.end(), octets_ecrits) - fins.begin();
  if (n == 0) return std::nullopt;
  const long long i = n - 1;
  const std::string texte =
      mode == 3 ? std::to_string(i)
                : std::to_string(i / NB_STATIONS) + ' ' + std::to_string(i % NB_STATIONS);
  return Question{n, static_cast<long long>(fins.size()), texte};
}
