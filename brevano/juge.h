// Une exécution entière du juge, sur les flux donnés : ligne de commande,
// tables, graine, un mode, ligne de score. brevano la lance sur ses flux
// standard ; brevano-enregistreur sur des flux qui enregistrent l'échange.
#pragma once

#include <istream>
#include <ostream>

// Renvoie l'état de sortie du juge.
int lance_le_juge(int argc, const char* const argv[], std::istream& entree, std::ostream& sortie,
                  std::ostream& journal);
