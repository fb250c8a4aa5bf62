/*
 * Walks through the stations, or their ordered pairs, writing one question, reading its answer and
 * checking it against dist or term, which must be filled beforehand.
 */
#include "brevano/quiz.h"

#include "brevano/protocole.h"
#include "commun/tables.h"

namespace {

constexpr int NB_PAIRES_DE_STATIONS = NB_STATIONS * NB_STATIONS;
constexpr int REPONSE_ABSENTE = -1;

bool est_station(int s) { return s >= 0 && s < NB_STATIONS; }

bool suivante_juste(int a, int b, int h) {
  // At distance 0 or 1 the only right next station is b itself. Farther away, h must touch a and
  // be one step nearer: from distance 5, dist[h][b] must be 4. The range test comes first because
  // h, read from the candidate, indexes the table.
  if (dist[a][b] <= 1) return h == b;
  return est_station(h) && dist[a][h] == 1 && dist[a][b] == dist[h][b] + 1;
}

}  // namespace

int quiz_adjacence(std::istream& entree, std::ostream& sortie) {
  int points = 0;
  int x = REPONSE_ABSENTE;
  for (int i = 0; i < NB_PAIRES_DE_STATIONS; ++i) {
    const int a = i / NB_STATIONS, b = i % NB_STATIONS;
    ecrit_ligne_nombres(sortie, a, b);
    lit_entier(entree, x);
    if (x == (dist[a][b] == 1 ? 1 : 0)) ++points;
  }
  return points;
}

int quiz_distances(std::istream& entree, std::ostream& sortie) {
  int points = 0;
  int d = REPONSE_ABSENTE, h = REPONSE_ABSENTE;
  for (int i = 0; i < NB_PAIRES_DE_STATIONS; ++i) {
    const int a = i / NB_STATIONS, b = i % NB_STATIONS;
    ecrit_ligne_nombres(sortie, a, b);
    lit_entier(lit_entier(entree, d), h);
    if (d == dist[a][b] && suivante_juste(a, b, h)) ++points;
  }
  return points;
}

int quiz_terminaux(std::istream& entree, std::ostream& sortie) {
  int points = 0;
  int x = REPONSE_ABSENTE;
  for (int i = 0; i < NB_STATIONS; ++i) {
    ecrit_ligne_nombres(sortie, i);
    lit_entier(entree, x);
    // Each answer weighs NB_STATIONS points, so a perfect run earns as much as in the pair
    // quizzes.
    if (x == static_cast<int>(term[i])) points += NB_STATIONS;
  }
  return points;
}
