#include "confinement/verrous.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <iostream>

#include "confinement/dossiers_de_root.h"

namespace {

constexpr int OUVERTURE = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr const char* DOSSIER_DE_ROOT = "/run/lock/brevano";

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

// Un dossier que personne d'autre ne peut avoir préparé : son nom est tiré
// au hasard, il est créé 0700.
std::string dossier_prive() {
  std::string modele = "/run/lock/brevano-XXXXXX";
  if (mkdtemp(modele.data()) != nullptr) return modele;
  modele = "/tmp/brevano-verrous-XXXXXX";
  return mkdtemp(modele.data()) != nullptr ? modele : "";
}

bool prive = false;

// Le premier de ces dossiers que root peut créer ou trouver à lui seul
// (/run/lock manque dans certains conteneurs). Un dossier préparé par un
// autre n'est jamais pris : un dossier privé le remplace, et c'est dit.
std::string dossier_de_root() {
  for (const char* dossier : {DOSSIER_DE_ROOT, "/tmp/brevano-verrous-root"}) {
    const DossierDeRoot etat = prepare_dossier_de_root(dossier, 0755);
    if (etat == DossierDeRoot::pret) return dossier;
    if (etat == DossierDeRoot::impossible) continue;
    prive = true;
    const std::string le_sien = dossier_prive();
    std::cerr << "brevano : " << dossier
              << " n'est pas un dossier de root seul (0755) : quelqu'un l'a préparé ; verrous "
                 "pris dans un dossier privé ("
              << le_sien << "), qui ne protège pas des autres exécutions ; supprimez-le\n";
    return le_sien;
  }
  prive = true;
  return dossier_prive();
}

}  // namespace

bool verrous_prives() {
  dossier_des_verrous_de_la_machine();
  return prive;
}

std::string dossier_des_verrous_de_la_machine() {
  if (geteuid() == 0) {
    static const std::string dossier = dossier_de_root();
    return dossier;
  }
  struct stat s;
  if (stat("/run/lock", &s) == 0 && S_ISDIR(s.st_mode) && access("/run/lock", W_OK) == 0)
    return "/run/lock";
  return "/tmp";
}

// Le fichier est partagé entre utilisateurs : on l'ouvre en lecture s'il
// existe (flock n'en demande pas plus, et un dossier à sticky bit refuse
// O_CREAT sur le fichier d'un autre), et jamais à travers un lien.
int ouvre_verrou(const std::string& dossier, const std::string& nom) {
  const std::string chemin = dossier + "/" + nom;
  int fd = open(chemin.c_str(), OUVERTURE);
  if (fd >= 0 || errno != ENOENT) return garde_si_ordinaire(fd);
  fd = open(chemin.c_str(), OUVERTURE | O_CREAT | O_EXCL, 0444);
  if (fd < 0 && errno == EEXIST) fd = open(chemin.c_str(), OUVERTURE);
  if (fd >= 0) fchmod(fd, 0444);  // malgré le umask, que les autres puissent l'ouvrir
  return garde_si_ordinaire(fd);
}
