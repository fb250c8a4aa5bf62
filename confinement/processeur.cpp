/*
 * Takes one CPU for a run by trying a non-blocking exclusive flock on each permitted CPU's file,
 * again every 50 ms until one is free or the wait runs out. The object returned owns the
 * descriptor, and closing it in the destructor is what gives the CPU back.
 */
#include "confinement/processeur.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "confinement/verrous.h"

std::vector<int> processeurs_permis() {
  cpu_set_t permis;
  std::vector<int> liste;
  if (sched_getaffinity(0, sizeof permis, &permis) != 0) return liste;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &permis)) liste.push_back(cpu);
  return liste;
}

std::string dossier_des_verrous() {
  if (const char* choisi = std::getenv(VARIABLE_DES_VERROUS); choisi && *choisi) return choisi;
  return dossier_des_verrous_de_la_machine();
}

std::optional<Processeur> Processeur::reserve(void (*patiente)(), void (*abandonne)()) {
  const std::vector<int> permis = processeurs_permis();
  if (permis.empty()) return std::nullopt;
  const std::string dossier = dossier_des_verrous();
  std::vector<int> verrous;
  for (int cpu : permis)
    verrous.push_back(ouvre_verrou(dossier, "brevano-processeur-" + std::to_string(cpu)));
  auto garde = [&](std::size_t i) {
    for (std::size_t j = 0; j < verrous.size(); ++j)
      if (j != i && verrous[j] >= 0) close(verrous[j]);
    return Processeur(permis[i], verrous[i]);
  };
  bool averti = false;
  const auto limite = std::chrono::steady_clock::now() + ATTENTE_MAX;
  for (;;) {
    bool un_verrou = false;
    for (std::size_t i = 0; i < permis.size(); ++i) {
      if (verrous[i] < 0) continue;
      un_verrou = true;
      if (flock(verrous[i], LOCK_EX | LOCK_NB) == 0) return garde(i);
    }
    // No lock file could be opened, so waiting would never end: the first permitted CPU is
    // returned with verrou_ at -1.
    if (!un_verrou) return garde(0);
    if (std::chrono::steady_clock::now() >= limite) {
      for (int fd : verrous)
        if (fd >= 0) close(fd);
      if (abandonne) abandonne();
      return std::nullopt;
    }
    if (!averti && patiente) patiente();
    averti = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

Processeur::~Processeur() {
  if (verrou_ >= 0) close(verrou_);
}

Processeur::Processeur(Processeur&& autre) noexcept
    : numero_(autre.numero_), verrou_(autre.verrou_) {
  // reserve fills its optional through this move; without the -1, the dying temporary would close
  // the descriptor and drop the lock.
  autre.verrou_ = -1;
}
