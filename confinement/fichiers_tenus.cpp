#include "confinement/fichiers_tenus.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "confinement/fichiers.h"

namespace {

bool que_des_chiffres(const char* nom) {
  if (*nom == '\0') return false;
  for (; *nom != '\0'; ++nom)
    if (*nom < '0' || *nom > '9') return false;
  return true;
}

// L'uid réel du processus, d'après son status (lisible de tous) : le
// propriétaire de /proc/<pid> devient root quand le processus se dit non
// copiable (prctl PR_SET_DUMPABLE).
bool tourne_sous(int processus, uid_t uid) {
  const int fd = openat(processus, "status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char texte[4096];
  const ssize_t n = read(fd, texte, sizeof texte - 1);
  close(fd);
  if (n <= 0) return false;
  texte[n] = '\0';
  const char* ligne = std::strstr(texte, "\nUid:");
  return ligne != nullptr && std::strtoul(ligne + 5, nullptr, 10) == uid;
}

// Ce qu'un fichier prend vraiment : sa taille, ou ses blocs s'ils la
// dépassent (réservés d'avance).
long long pese(const struct stat& s) {
  return std::max<long long>(s.st_size, static_cast<long long>(s.st_blocks) * 512);
}

using Vus = std::set<std::pair<dev_t, ino_t>>;

// Ajoute les fichiers effacés que le processus garde projetés en mémoire
// (mmap, puis close et unlink : ni descripteur ni nom) ; faux si ses
// projections sont illisibles d'ici. Leur taille se lit par map_files
// (CAP_SYS_ADMIN) ; sans, chacun compte pour par_fichier, ce que
// RLIMIT_FSIZE lui permet au plus.
bool ajoute_ses_projections(int processus, long long par_fichier, Vus& vus, Tenus& t) {
  const int fd = openat(processus, "maps", O_RDONLY | O_CLOEXEC);
  FILE* projections = fd < 0 ? nullptr : fdopen(fd, "r");
  if (projections == nullptr) {
    const int e = errno;
    if (fd >= 0) close(fd);
    errno = e;
    return e == ENOENT || e == ESRCH;
  }
  const int fichiers = openat(processus, "map_files", DOSSIER_SANS_LIEN);
  char* ligne = nullptr;
  std::size_t place = 0;
  ssize_t n;
  constexpr char EFFACE[] = " (deleted)\n";
  while ((n = getline(&ligne, &place, projections)) > 0) {
    const auto longueur = static_cast<std::size_t>(n);
    unsigned long debut, fin, inode;
    unsigned majeur, mineur;
    if (longueur < sizeof EFFACE - 1 ||
        std::strcmp(ligne + longueur - (sizeof EFFACE - 1), EFFACE) != 0 ||
        std::sscanf(ligne, "%lx-%lx %*s %*s %x:%x %lu", &debut, &fin, &majeur, &mineur, &inode) !=
            5 ||
        inode == 0 || !vus.insert({makedev(majeur, mineur), inode}).second)
      continue;
    char nom[64];
    std::snprintf(nom, sizeof nom, "%lx-%lx", debut, fin);
    struct stat s;
    if (fichiers >= 0 && fstatat(fichiers, nom, &s, 0) == 0)
      t.octets += S_ISREG(s.st_mode) && s.st_nlink == 0 ? pese(s) : 0;
    else
      t.octets += par_fichier;
  }
  std::free(ligne);
  if (fichiers >= 0) close(fichiers);
  fclose(projections);
  return true;
}

// Ajoute les fichiers sans nom ouverts par le processus ; faux (errno le
// dit) si ses descripteurs sont illisibles d'ici.
bool ajoute_ses_descripteurs(int processus, Vus& vus, Tenus& t) {
  const int fd = openat(processus, "fd", DOSSIER_SANS_LIEN);
  DIR* d = fd < 0 ? nullptr : fdopendir(fd);
  if (d == nullptr) {
    const int e = errno;
    if (fd >= 0) close(fd);
    errno = e;
    return e == ENOENT || e == ESRCH;  // fini entre-temps
  }
  bool lisible = true;
  while (const dirent* e = readdir(d)) {
    struct stat s;
    if (!que_des_chiffres(e->d_name)) continue;
    // Suit le lien magique jusqu'au fichier ouvert, sans chemin parcouru.
    if (fstatat(fd, e->d_name, &s, 0) != 0) {
      if (errno == EACCES || errno == EPERM) {
        lisible = false;
        break;
      }
      continue;  // refermé entre-temps
    }
    if (S_ISREG(s.st_mode) && s.st_nlink == 0 && vus.insert({s.st_dev, s.st_ino}).second)
      t.octets += pese(s);
  }
  closedir(d);
  if (!lisible) errno = EACCES;
  return lisible;
}

// Le temps de sa vie, ce fil d'exécution touche aux fichiers sous
// l'identité (setfsuid, setfsgid) : root sans CAP_SYS_PTRACE (un
// conteneur) lit ainsi /proc/<pid> de ses processus, ce que le noyau ne
// permet d'un autre uid qu'avec cette capacité.
class RegardDeLIdentite {
 public:
  explicit RegardDeLIdentite(const Identite& identite) {
    setfsgid(identite.gid);
    setfsuid(identite.uid);
  }
  ~RegardDeLIdentite() {
    const int e = errno;
    setfsuid(0);
    setfsgid(0);
    errno = e;
  }
  RegardDeLIdentite(const RegardDeLIdentite&) = delete;
  RegardDeLIdentite& operator=(const RegardDeLIdentite&) = delete;
};

// Root lit les descripteurs d'un autre s'il a CAP_SYS_PTRACE ; sans (un
// conteneur), sous l'identité même, le temps de les lire (setfsuid ne
// change que ce fil d'exécution). Un processus que ni l'un ni l'autre ne
// lit s'est dit non copiable (prctl PR_SET_DUMPABLE) : ce qu'il tient
// échappe au compte, c'est une erreur.
bool ajoute_ceux_de(int processus, long long par_fichier, Vus& vus, Tenus& t) {
  return ajoute_ses_descripteurs(processus, vus, t) &&
         ajoute_ses_projections(processus, par_fichier, vus, t);
}

bool lit_ses_fichiers(int processus, const Identite& identite, long long par_fichier, Vus& vus,
                      Tenus& t) {
  if (ajoute_ceux_de(processus, par_fichier, vus, t)) return true;
  const RegardDeLIdentite sous_elle(identite);
  return ajoute_ceux_de(processus, par_fichier, vus, t);
}

// Ajoute ce que tient le processus nommé, s'il tourne sous l'identité.
void ajoute_si_sous(int proc, const char* pid, const Identite& identite, long long par_fichier,
                    Vus& vus, Tenus& t) {
  const int processus = openat(proc, pid, DOSSIER_SANS_LIEN);
  if (processus < 0) return;  // fini entre-temps
  if (tourne_sous(processus, identite.uid) &&
      !lit_ses_fichiers(processus, identite, par_fichier, vus, t) && t.erreur.empty())
    t.erreur =
        std::string("fichiers ouverts d'un processus illisibles (") + std::strerror(errno) + ")";
  close(processus);
}

}  // namespace

Tenus octets_effaces_tenus(const Identite& identite, long long par_fichier,
                           const std::vector<int>& processus) {
  Tenus t;
  if (!identite.change) return t;
  const int proc = open("/proc", DOSSIER_SANS_LIEN);
  if (proc < 0) {
    t.erreur = "/proc illisible";
    return t;
  }
  Vus vus;
  if (!processus.empty()) {
    for (const int pid : processus)
      ajoute_si_sous(proc, std::to_string(pid).c_str(), identite, par_fichier, vus, t);
    close(proc);
    return t;
  }
  DIR* d = fdopendir(proc);
  if (d == nullptr) {
    close(proc);
    t.erreur = "/proc illisible";
    return t;
  }
  while (const dirent* e = readdir(d))
    if (que_des_chiffres(e->d_name)) ajoute_si_sous(proc, e->d_name, identite, par_fichier, vus, t);
  closedir(d);
  return t;
}
