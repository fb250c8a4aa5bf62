// brevano : juge local de l'exercice du métro parisien.
//   brevano <mode> [<no_partie>]
// Questions et positions du voleur sur la sortie standard, réponses et
// coups du candidat sur l'entrée standard, journal et score sur l'erreur.
#include <iostream>

#include "brevano/descripteurs.h"
#include "brevano/juge.h"

int main(int argc, char* argv[]) {
  // Le journal : sans synchronisation avec stdio, chaque ligne part en un write().
  std::ios::sync_with_stdio(false);
  EntreeDescripteur tampon_entree(0);
  SortieDescripteur tampon_sortie(1);
  std::istream entree(&tampon_entree);
  std::ostream sortie(&tampon_sortie);
  return lance_le_juge(argc, argv, entree, sortie, std::cerr);
}
