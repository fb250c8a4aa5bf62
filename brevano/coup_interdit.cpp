/*
 * Turns the journal line of a refused move into a note naming the station wrongly reached, the one
 * left and its neighbours; a line with another prefix, fewer than four numbers or a number out of
 * range gives nullopt.
 */
#include "brevano/coup_interdit.h"

#include <cstdio>
#include <cstring>

#include "commun/reseau.h"
#include "commun/stations.h"

namespace {

constexpr const char* COUP_INTERDIT = "déplacement non autorisé (hors voisinage) ";

bool voisines(int de, int a) {
  if (de == a) return true;
  for (int v : graph[de])
    if (v == a) return true;
  return false;
}

std::string voisines_de(int s) {
  std::string texte;
  for (int v : graph[s]) texte += (texte.empty() ? "" : ", ") + station_en_clair(v);
  return texte;
}

}  // namespace

std::optional<guet::Interdit> note_du_coup_interdit(const std::string& ligne) {
  if (ligne.rfind(COUP_INTERDIT, 0) != 0) return std::nullopt;
  int avant[2], apres[2];
  if (std::sscanf(ligne.c_str() + std::strlen(COUP_INTERDIT), "[ %d %d ] vers [ %d %d ]", &avant[0],
                  &avant[1], &apres[0], &apres[1]) != 4)
    return std::nullopt;
  // Must come before the lookups below, which index graph with these numbers.
  for (int s : {avant[0], avant[1], apres[0], apres[1]})
    if (s < 0 || s >= NB_STATIONS) return std::nullopt;
  // For [ 3 5 ] vers [ 3 9 ], staying on 3 is allowed, so index 1 is blamed and the note carries
  // 2, then stations 9 and 5.
  const int fautif = voisines(avant[0], apres[0]) ? 1 : 0;
  return guet::Interdit{fautif + 1, station_en_clair(apres[fautif]),
                        station_en_clair(avant[fautif]), voisines_de(avant[fautif])};
}
