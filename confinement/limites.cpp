#include "confinement/limites.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace {

void limite(int ressource, rlim_t valeur) {
  const rlimit r{valeur, valeur};
  setrlimit(ressource, &r);
}

}  // namespace

Memoire partage_de_la_memoire(const Limites& l) {
  if (!l.memoire) return {256 * MIO, 64 * MIO, 0};
  // Un huitième chacun, au moins 1 Mio : le programme garde les trois quarts.
  const long long total = *l.memoire * MIO;
  const long long huitieme = std::max(MIO, total / 8);
  return {huitieme, huitieme, std::max(MIO, total - 2 * huitieme)};
}

void pose_les_limites(const Limites& l, long long espace_adresse) {
  limite(RLIMIT_CORE, 0);
  limite(RLIMIT_NOFILE, 1024);
  // Le temps de calcul de tout l'arbre est surveillé de l'extérieur ; par
  // processus, RLIMIT_CPU en est le filet.
  if (l.temps_calcul) limite(RLIMIT_CPU, static_cast<rlim_t>(std::ceil(*l.temps_calcul)) + 1);
  if (l.sortie) limite(RLIMIT_FSIZE, static_cast<rlim_t>(*l.sortie * MIO));
  if (espace_adresse > 0) limite(RLIMIT_AS, static_cast<rlim_t>(espace_adresse));
}
