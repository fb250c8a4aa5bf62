// Un programme qui calcule sans répondre : plus un octet échangé depuis 5 s,
// aucun blocage (il n'attend pas de lire), et plus de 2 s de calcul dans ce
// temps. Une boucle qui ne finit pas, le plus souvent ; dit une fois.
#pragma once

#include "lecture/evenements.h"

class GuetteurDeCalcul {
 public:
  // Le temps de calcul est-il utile maintenant : immobile depuis 1 s au
  // moins, pas encore dit. Sinon, la mesure repart de zéro.
  bool veut_le_temps_de_calcul(Instant immobile_depuis, Instant maintenant, bool bloque);
  // Le temps de calcul du programme (sous Linux, celui du processeur ; dans
  // la page, le temps passé hors de ses attentes) ; vrai la première fois
  // qu'un calcul sans réponse est constaté.
  bool temps_calcul(Instant immobile_depuis, Instant maintenant, double secondes);

 private:
  double au_debut_ = -1;
  bool dit_ = false;
};
