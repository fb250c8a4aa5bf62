#include "commun/tables.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

int dist[NB_STATIONS][NB_STATIONS];
int suiv[NB_STATIONS][NB_STATIONS];
bool term[NB_STATIONS];
std::vector<int> bonnes_stations;

namespace {

// File premier entré, premier sorti : chaque station y entre au plus une
// fois par parcours, une seule allocation suffit donc.
class FileDAttente {
 public:
  FileDAttente() { stations_.reserve(NB_STATIONS); }
  bool empty() const { return tete_ == stations_.size(); }
  int front() const { return stations_[tete_]; }
  void pop_front() { ++tete_; }
  void push_back(int s) { stations_.push_back(s); }

 private:
  std::vector<int> stations_;
  std::size_t tete_ = 0;
};

// Le parcours part de la destination : suiv[a][cible] est donc la première
// station sortie de la file qui a a pour voisin, ce qui fixe le départage.
// Il travaille sur une colonne contiguë, recopiée à la fin : les tables
// sont lues et écrites en colonne, une ligne de cache par station sinon.
void parcours_vers(int cible) {
  int distance[NB_STATIONS], suivante[NB_STATIONS], file[NB_STATIONS];
  std::fill_n(distance, NB_STATIONS, DISTANCE_INFINIE);
  distance[cible] = 0;
  suivante[cible] = cible;
  int tete = 0, queue = 0;
  file[queue++] = cible;
  while (tete < queue) {
    const int u = file[tete++];
    const int d = distance[u] + 1;
    for (int a : graph[u]) {
      if (d < distance[a]) {
        distance[a] = d;
        suivante[a] = u;
        file[queue++] = a;
      }
    }
  }
  for (int j = 0; j < NB_STATIONS; ++j) {
    dist[j][cible] = distance[j];
    if (distance[j] != DISTANCE_INFINIE) suiv[j][cible] = suivante[j];
  }
}

// Les deux tables font 700 Kio : une page à la fois, c'est 177 défauts de
// page, chacun une interruption (une sortie de la machine virtuelle, sur
// une machine virtuelle). Linux les prépare toutes d'un seul appel.
void prepare_les_pages(void* debut, std::size_t taille) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
  const std::uintptr_t premiere = (adresse + page - 1) & ~(page - 1);
  const std::uintptr_t fin = (adresse + taille) & ~(page - 1);
  if (fin > premiere)
    madvise(reinterpret_cast<void*>(premiere), fin - premiere, MADV_POPULATE_WRITE);
#else
  (void)debut;
  (void)taille;
#endif
}

}  // namespace

void compute_distances() {
  prepare_les_pages(dist, sizeof dist);
  prepare_les_pages(suiv, sizeof suiv);
  for (int cible = 0; cible < NB_STATIONS; ++cible) parcours_vers(cible);
}

void determine_terminals() {
  int restants[NB_STATIONS];
  FileDAttente file;
  for (int s = 0; s < NB_STATIONS; ++s) {
    restants[s] = static_cast<int>(graph[s].size());
    if (restants[s] == 1) file.push_back(s);
  }
  while (!file.empty()) {
    const int u = file.front();
    file.pop_front();
    term[u] = true;
    for (int p : graph[u]) {
      if (!term[p] && --restants[p] == 1) file.push_back(p);
    }
  }
  for (int s = 0; s < NB_STATIONS; ++s) {
    if (!term[s]) bonnes_stations.push_back(s);
  }
}
