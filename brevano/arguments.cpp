/*
 * Turns the command line into a mode and an optional game number, with numbers clamped to the int
 * range. A wrong argument count or a game number out of bounds yields nullopt after the usage
 * text.
 */
#include "brevano/arguments.h"

#include <cctype>
#include <climits>

#include "brevano/ligne.h"

int entier_argument(const char* texte) {
  while (std::isspace(static_cast<unsigned char>(*texte))) ++texte;
  const bool negatif = *texte == '-';
  if (*texte == '-' || *texte == '+') ++texte;
  long long valeur = 0;
  for (; std::isdigit(static_cast<unsigned char>(*texte)); ++texte) {
    valeur = valeur * 10 + (*texte - '0');
    // Stopping just past 2147483648 keeps valeur far from overflowing and still lets -2147483648
    // through exactly; the same digits without a sign are clamped to INT_MAX below.
    if (valeur > static_cast<long long>(INT_MAX) + 1) break;  // déjà hors des int
  }
  if (negatif) valeur = -valeur;
  if (valeur > INT_MAX) return INT_MAX;
  if (valeur < INT_MIN) return INT_MIN;
  return static_cast<int>(valeur);
}

namespace {

void mode_emploi(std::ostream& journal) {
  ecrit_ligne(journal, "Usage: ./brevano <mode> <no_partie>");
  ecrit_ligne(journal, "mode est un entier de  1 à 5");
  ecrit_ligne(journal, "et no_partie est optionel. Dans ce cas seulement cette partie est jouée.");
}

}  // namespace

std::optional<Arguments> lit_arguments(int argc, const char* const argv[], std::ostream& journal) {
  if (argc != 2 && argc != 3) {
    mode_emploi(journal);
    return std::nullopt;
  }
  Arguments arguments{entier_argument(argv[1]), std::nullopt};
  if (argc == 3) {
    const int no_partie = entier_argument(argv[2]);
    // An oversized number arrives here clamped to 2147483647, above the limit, so it is refused;
    // text without digits counts as game 0.
    if (no_partie < 0 || no_partie > PLUS_GRAND_NO_PARTIE) {
      ecrit_ligne(journal, "le numéro de partie doit être un nombre entier de 0 à 2147483645");
      mode_emploi(journal);
      return std::nullopt;
    }
    arguments.no_partie = no_partie;
  }
  return arguments;
}
