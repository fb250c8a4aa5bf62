#include "brevano/export_dot.h"

#include "commun/stations.h"

void exporte_graphe(std::ostream& sortie) {
  sortie << "graph G {" << std::endl;
  for (int i = 0; i < NB_STATIONS; ++i) {
    sortie << i << " [label=\"" << i << ':' << nom_station[i] << "\"]" << std::endl;
  }
  // Chaque liaison figure dans les deux listes : on l'écrit depuis son
  // extrémité de plus petit numéro, dans l'ordre de la liste.
  for (int k = 0; k < NB_STATIONS; ++k) {
    for (int b : graph[k]) {
      if (k < b) sortie << k << " -- " << b << std::endl;
    }
  }
  sortie << '}' << std::endl;
}
