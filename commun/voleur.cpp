#include "commun/voleur.h"

#include <algorithm>
#include <cstdint>

#include "commun/aleatoire.h"
#include "commun/tables.h"

int voleur = 0;
int dernier_voleur = 0;
int partie = 0;
std::vector<int> gendarme;

void init_voleur() {
  const int n = static_cast<int>(bonnes_stations.size());
  do {
    ++partie;
    voleur = bonnes_stations[partie % n];
  } while (voleur == gendarme[0] || voleur == gendarme[1]);
}

int distance_gendarme(int station, std::vector<int> cops) {
  return std::min(dist[station][cops[0]], dist[station][cops[1]]);
}

namespace {

// Le voisin non terminal le plus loin du gendarme le plus proche ; à
// distance égale, le plus petit numéro, quel que soit l'ordre de la liste.
int station_de_fuite() {
  int meilleure_distance = -1;
  int meilleure_station = 0;
  for (int v : graph[voleur]) {
    if (term[v]) continue;
    const int d = distance_gendarme(v, gendarme);
    if (d > meilleure_distance || (d == meilleure_distance && v < meilleure_station)) {
      meilleure_distance = d;
      meilleure_station = v;
    }
  }
  return meilleure_station;
}

// Un voisin non terminal tiré au hasard, hors de la station qu'il vient de
// quitter ; un tirage est consommé même quand le choix est forcé.
int station_au_hasard() {
  int candidats[NB_STATIONS];
  std::size_t nombre = 0;
  for (int v : graph[voleur]) {
    if (!term[v] && v != dernier_voleur) candidats[nombre++] = v;
  }
  const auto r = static_cast<std::uint64_t>(tirage_aleatoire());
  return candidats[r % nombre];
}

}  // namespace

void deplace_voleur(int mode) {
  const int precedente = voleur;
  if (gendarme[0] == voleur || gendarme[1] == voleur) return;
  voleur = mode == 4 ? station_de_fuite() : station_au_hasard();
  dernier_voleur = precedente;
}
