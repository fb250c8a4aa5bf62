// Le réseau du métro : 301 stations numérotées de 0 à 300 et, pour chacune,
// la liste ordonnée des stations à un saut. Construit avant main, jamais
// modifié ensuite.
#pragma once

#include <vector>

constexpr int NB_STATIONS = 301;

extern std::vector<std::vector<int>> graph;
