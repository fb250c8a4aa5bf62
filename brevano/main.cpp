// brevano : juge local de l'exercice du métro parisien.
//   brevano <mode> [<no_partie>]
// Questions et positions du voleur sur la sortie standard, réponses et
// coups du candidat sur l'entrée standard, journal et score sur l'erreur.
#include <iostream>

#include "juge.h"

int main(int argc, char* argv[]) {
  // Sans synchronisation avec stdio, chaque ligne vidée part en un seul write().
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return lance_le_juge(argc, argv, std::cin, std::cout, std::cerr);
}
