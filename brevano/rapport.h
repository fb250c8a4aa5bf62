// Carte de la première partie : trace garde, ronde par ronde, les stations
// du voleur (0) et des deux gendarmes (1 et 2) ; dump_log les dessine sur une
// carte de Paris dans trace.html, suivie du tableau des rondes.
#pragma once

#include <ostream>
#include <vector>

extern std::vector<int> trace[3];

// Morceaux de la page : osm_A (en-tête, texte brut), osm_B0/B1/B2 (formats
// printf d'un tracé), osm_C (fin de page).
extern const char* const osm_A;
extern const char* const osm_B0;
extern const char* const osm_B1;
extern const char* const osm_B2;
extern const char* const osm_C;

// Écrit trace.html dans le répertoire courant, puis une ligne dans le
// journal : la confirmation, ou la raison de l'échec.
void dump_log(std::ostream& journal);
