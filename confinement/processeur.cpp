#include "processeur.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int OUVERTURE = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Un verrou n'est qu'un fichier ordinaire : un tube ou un périphérique
// posé là par un autre n'est pas ouvert en attendant, il est écarté.
int garde_si_ordinaire(int fd) {
  struct stat s;
  if (fd >= 0 && (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

// Le fichier est partagé entre utilisateurs : on l'ouvre en lecture s'il
// existe (flock n'en demande pas plus, et un dossier à sticky bit refuse
// O_CREAT sur le fichier d'un autre), et jamais à travers un lien.
int ouvre_verrou(const std::string& dossier, int cpu) {
  const std::string chemin = dossier + "/brevano-processeur-" + std::to_string(cpu);
  int fd = open(chemin.c_str(), OUVERTURE);
  if (fd >= 0 || errno != ENOENT) return garde_si_ordinaire(fd);
  fd = open(chemin.c_str(), OUVERTURE | O_CREAT | O_EXCL, 0444);
  if (fd < 0 && errno == EEXIST) fd = open(chemin.c_str(), OUVERTURE);
  if (fd >= 0) fchmod(fd, 0444);  // malgré le umask, que les autres puissent l'ouvrir
  return garde_si_ordinaire(fd);
}

// Le dossier des verrous de root : à root seul (0755), pour que nul
// utilisateur ne puisse y poser ou y tenir un verrou.
std::string dossier_de_root() {
  const std::string dossier = "/run/lock/brevano";
  mkdir(dossier.c_str(), 0755);
  struct stat s;
  if (lstat(dossier.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != 0 ||
      (s.st_mode & (S_IWGRP | S_IWOTH)))
    return "";
  return dossier;
}

}  // namespace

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
  if (geteuid() == 0) {
    if (std::string dossier = dossier_de_root(); !dossier.empty()) return dossier;
  }
  struct stat s;
  if (stat("/run/lock", &s) == 0 && S_ISDIR(s.st_mode) && access("/run/lock", W_OK) == 0)
    return "/run/lock";
  return "/tmp";
}

std::optional<Processeur> Processeur::reserve(void (*patiente)(), void (*abandonne)()) {
  const std::vector<int> permis = processeurs_permis();
  if (permis.empty()) return std::nullopt;
  const std::string dossier = dossier_des_verrous();
  std::vector<int> verrous;
  for (int cpu : permis) verrous.push_back(ouvre_verrou(dossier, cpu));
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
  autre.verrou_ = -1;
}
