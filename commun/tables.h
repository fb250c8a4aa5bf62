// Tables dérivées du réseau, calculées une fois au démarrage :
// dist[a][b] (sauts de a vers b, 10000 si b est inaccessible), suiv[a][b]
// (voisin de a par lequel continue un plus court chemin vers b), term
// (stations des branches en cul-de-sac) et bonnes_stations (les autres).
#pragma once

#include <vector>

#include "commun/reseau.h"

constexpr int DISTANCE_INFINIE = 10000;

extern int dist[NB_STATIONS][NB_STATIONS];
extern int suiv[NB_STATIONS][NB_STATIONS];
extern bool term[NB_STATIONS];
extern std::vector<int> bonnes_stations;

// Un parcours en largeur par destination ; remplit dist et suiv.
void compute_distances();

// Élague les branches mortes depuis leurs extrémités ; remplit term et
// bonnes_stations. N'est appelée qu'une fois : rien n'est remis à zéro.
void determine_terminals();
