// Réponses de référence calculées sans les tables du juge : distances par
// Floyd-Warshall sur les listes de voisins, stations terminales recopiées.
#pragma once

#include <set>
#include <string>
#include <vector>

using Distances = std::vector<std::vector<int>>;

const Distances& distances_reference();

// Les 104 stations terminales du réseau.
const std::set<int>& terminales_reference();

// Réponses parfaites aux questionnaires, une par ligne.
std::string reponses_adjacence();
std::string reponses_distances();
std::string reponses_terminaux();

// Construit dist, suiv, term et bonnes_stations, une seule fois par processus.
void construit_tables_une_fois();
