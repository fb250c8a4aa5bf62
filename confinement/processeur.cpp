#include "processeur.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Le fichier est partagé entre utilisateurs : on l'ouvre en lecture s'il
// existe (flock n'en demande pas plus, et un dossier à sticky bit refuse
// O_CREAT sur le fichier d'un autre), et jamais à travers un lien.
int ouvre_verrou(int cpu) {
  const std::string chemin =
      dossier_des_verrous() + "/brevano-processeur-" + std::to_string(cpu);
  int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  fd = open(chemin.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444);
  if (fd < 0 && errno == EEXIST) fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) fchmod(fd, 0444);  // malgré le umask, que les autres puissent l'ouvrir
  return fd;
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
  struct stat s;
  if (stat("/run/lock", &s) == 0 && S_ISDIR(s.st_mode) && access("/run/lock", W_OK) == 0)
    return "/run/lock";
  return "/tmp";
}

std::optional<Processeur> Processeur::reserve(void (*patiente)()) {
  const std::vector<int> permis = processeurs_permis();
  if (permis.empty()) return std::nullopt;
  std::vector<int> verrous;
  for (int cpu : permis) verrous.push_back(ouvre_verrou(cpu));
  auto garde = [&](std::size_t i) {
    for (std::size_t j = 0; j < verrous.size(); ++j)
      if (j != i && verrous[j] >= 0) close(verrous[j]);
    return Processeur(permis[i], verrous[i]);
  };
  bool averti = false;
  for (;;) {
    bool un_verrou = false;
    for (std::size_t i = 0; i < permis.size(); ++i) {
      if (verrous[i] < 0) continue;
      un_verrou = true;
      if (flock(verrous[i], LOCK_EX | LOCK_NB) == 0) return garde(i);
    }
    if (!un_verrou) return garde(0);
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
