// Noms (UTF-8, imprimés octet pour octet) et coordonnées des stations.
#pragma once

#include <string>

#include "commun/reseau.h"

extern const char* const nom_station[NB_STATIONS];
extern const double latitude[NB_STATIONS];
extern const double longitude[NB_STATIONS];

// « 105 (Nation) » : une station par son numéro et son nom, pour les
// explications données à l'élève (bilan, résumé de revue).
std::string station_en_clair(int s);
