// Noms (UTF-8, imprimés octet pour octet) et coordonnées des stations.
#pragma once

#include "reseau.h"

extern const char* const nom_station[NB_STATIONS];
extern const double latitude[NB_STATIONS];
extern const double longitude[NB_STATIONS];
