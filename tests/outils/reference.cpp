/*
 * Builds the expected answers the tests compare against, one line per station or per ordered pair,
 * the first station varying slowest. Distances are computed from graph on first use and then
 * shared, while the terminal stations come from a fixed list.
 */
#include "tests/outils/reference.h"

#include "commun/reseau.h"

const Distances& distances_reference() {
  static const Distances d = [] {
    // 1 << 20 stands for "no path": two of them add up without overflowing an int, and the sum is
    // never smaller, so unreachable pairs keep it.
    Distances d(NB_STATIONS, std::vector<int>(NB_STATIONS, 1 << 20));
    for (int a = 0; a < NB_STATIONS; ++a) {
      d[a][a] = 0;
      for (int b : graph[a]) d[a][b] = 1;
    }
    // k must stay the outer loop: each pass allows one more intermediate station.
    for (int k = 0; k < NB_STATIONS; ++k)
      for (int i = 0; i < NB_STATIONS; ++i)
        for (int j = 0; j < NB_STATIONS; ++j)
          if (d[i][k] + d[k][j] < d[i][j]) d[i][j] = d[i][k] + d[k][j];
    return d;
  }();
  return d;
}

const std::set<int>& terminales_reference() {
  static const std::set<int> t{
      8,   15,  17,  18,  23,  27,  28,  31,  34,  35,  36,  37,  38,  39,  43,  44,  46,  50,
      52,  53,  56,  61,  62,  63,  64,  70,  97,  98,  103, 105, 107, 108, 109, 112, 113, 117,
      118, 122, 123, 124, 126, 128, 129, 131, 139, 147, 151, 154, 155, 156, 157, 159, 162, 163,
      167, 169, 172, 175, 200, 201, 202, 203, 205, 207, 212, 214, 216, 217, 218, 219, 220, 224,
      225, 229, 230, 231, 238, 241, 242, 243, 246, 254, 255, 256, 257, 258, 260, 261, 262, 263,
      264, 265, 267, 268, 271, 273, 274, 276, 280, 283, 284, 286, 290, 291};
  return t;
}

std::string reponses_adjacence() {
  std::string r;
  for (int a = 0; a < NB_STATIONS; ++a)
    for (int b = 0; b < NB_STATIONS; ++b) r += distances_reference()[a][b] == 1 ? "1\n" : "0\n";
  return r;
}

namespace {

// Le dernier voisin de a sur un plus court chemin vers b : un autre choix
// que le premier, pour vérifier que tout voisin juste est accepté.
int suivante_reference(int a, int b) {
  const auto& d = distances_reference();
  if (a == b) return b;
  int choix = -1;
  // No break, so the last match wins: with d[a][b] = 3 and neighbours at 2, 4, 2, the third is
  // chosen. If b is unreachable, choix stays -1.
  for (int v : graph[a])
    if (d[v][b] == d[a][b] - 1) choix = v;
  return choix;
}

}  // namespace

std::string reponses_distances() {
  std::string r;
  for (int a = 0; a < NB_STATIONS; ++a)
    for (int b = 0; b < NB_STATIONS; ++b)
      r += std::to_string(distances_reference()[a][b]) + ' ' +
           std::to_string(suivante_reference(a, b)) + '\n';
  return r;
}

std::string reponses_terminaux() {
  std::string r;
  for (int s = 0; s < NB_STATIONS; ++s) r += terminales_reference().count(s) ? "1\n" : "0\n";
  return r;
}

#include "commun/tables.h"

void construit_tables_une_fois() {
  // The static initialiser runs both calls once, in this order, however often the function is
  // called.
  static const bool fait = (compute_distances(), determine_terminals(), true);
  (void)fait;
}
