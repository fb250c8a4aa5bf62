// Le voleur : sa station de départ (init_voleur) et ses déplacements
// (deplace_voleur), en fuite devant le gendarme le plus proche en mode 4,
// au hasard dans tout autre mode de jeu. Ni voleur, ni dernier_voleur, ni
// partie ne sont remis à zéro d'une partie à l'autre.
#pragma once

#include <vector>

extern int voleur;
extern int dernier_voleur;
// Compteur qui choisit la station de départ ; chaque essai l'augmente de 1.
extern int partie;
// Stations des deux gendarmes (indices 0 et 1), écrites par l'arbitre.
extern std::vector<int> gendarme;

// Place le voleur sur la prochaine bonne station qu'aucun gendarme n'occupe.
void init_voleur();

// Nombre de sauts de station au gendarme le plus proche.
int distance_gendarme(int station, std::vector<int> cops);

// Un saut du voleur, sauf si un gendarme vient de le rejoindre.
void deplace_voleur(int mode);
