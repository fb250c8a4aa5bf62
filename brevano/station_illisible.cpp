/*
 * Recognises one journal line by its ending, then takes the game, round and gendarme numbers from
 * its beginning.
 */
#include "brevano/station_illisible.h"

#include <cstdio>

#include "brevano/lecteur_de_mots.h"

std::optional<guet::Illisible> station_illisible(const std::string& ligne,
                                                 std::string_view ce_qui_suit) {
  constexpr std::string_view PAS_UN_ENTIER =
      " était attendue, mais ce qui suit n'est pas un nombre entier";
  // The size test comes first: on a shorter line the subtraction would wrap around.
  if (ligne.size() < PAS_UN_ENTIER.size() ||
      ligne.compare(ligne.size() - PAS_UN_ENTIER.size(), PAS_UN_ENTIER.size(), PAS_UN_ENTIER) != 0)
    return std::nullopt;
  long partie = 0, ronde = 0;
  int gendarme = 0;
  // All three conversions must succeed; "partie 0" is still refused, as games and rounds count
  // from 1.
  if (std::sscanf(ligne.c_str(), "partie %ld, ronde %ld : la station du gendarme %d ", &partie,
                  &ronde, &gendarme) != 3 ||
      partie < 1 || ronde < 1 || (gendarme != 1 && gendarme != 2))
    return std::nullopt;
  return guet::Illisible{partie, ronde, gendarme,
                         std::string(ce_qui_suit.substr(0, LecteurDeMots::LIGNE_GARDEE))};
}
