// Mode 0 : le réseau comme graphe non orienté au format DOT de Graphviz.
#pragma once

#include <ostream>

void exporte_graphe(std::ostream& sortie);
