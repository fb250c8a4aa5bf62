/*
 * Prepares the descriptor table a child carries into exec, using system calls and a fixed array
 * rather than the heap.
 */
#include "confinement/descripteurs.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

void ferme_les_descripteurs_a_partir_de(int premier) {
#ifdef SYS_close_range
  if (syscall(SYS_close_range, static_cast<unsigned>(premier), ~0U, 0U) == 0) return;
#endif
  const long max = std::min(sysconf(_SC_OPEN_MAX), 65536L);
  for (int fd = premier; fd < max; ++fd) close(fd);
}

bool place_les_descripteurs(const int* sources, const int* cibles, int nombre) {
  // D'abord au-dessus de toutes les cibles, pour qu'aucune copie n'en
  // écrase une autre encore à placer.
  const int au_dessus = *std::max_element(cibles, cibles + nombre) + 1;
  int copies[MAX_DESCRIPTEURS_PLACES];
  if (nombre > MAX_DESCRIPTEURS_PLACES) return false;
  // With sources {4, 3} and targets {3, 4}, the copies land at 5 or above, so filling 3 cannot
  // destroy the source meant for 4; the copies close at exec.
  for (int i = 0; i < nombre; ++i)
    if ((copies[i] = fcntl(sources[i], F_DUPFD_CLOEXEC, au_dessus)) < 0) return false;
  for (int i = 0; i < nombre; ++i)
    if (dup2(copies[i], cibles[i]) < 0) return false;
  return true;
}
