#include "confinement/landlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Le format du noyau (include/uapi/linux/landlock.h), à l'identique.
struct AttributsDuJeu {
  std::uint64_t acces_fichiers;
  std::uint64_t acces_reseau;
  std::uint64_t portees;
};

struct __attribute__((packed)) SousLeChemin {
  std::uint64_t permis;
  std::int32_t dossier;
};

constexpr unsigned VERSION_DEMANDEE = 1U << 0;  // LANDLOCK_CREATE_RULESET_VERSION
constexpr int REGLE_CHEMIN = 1;                 // LANDLOCK_RULE_PATH_BENEATH

// Les droits sur les fichiers, par version de l'API.
// Les bits 6, 11 et 12 (périphériques, liens symboliques) ne sont jamais permis.
constexpr std::uint64_t EXECUTE = 1ULL << 0, ECRIT_FICHIER = 1ULL << 1, LIT_FICHIER = 1ULL << 2,
                        LIT_DOSSIER = 1ULL << 3, OTE_DOSSIER = 1ULL << 4, OTE_FICHIER = 1ULL << 5,
                        FAIT_DOSSIER = 1ULL << 7, FAIT_FICHIER = 1ULL << 8, FAIT_SOCKET = 1ULL << 9,
                        FAIT_TUBE = 1ULL << 10, DEPLACE = 1ULL << 13, TRONQUE = 1ULL << 14,
                        IOCTL_PERIPHERIQUE = 1ULL << 15;
constexpr std::uint64_t TCP_BIND = 1ULL << 0, TCP_CONNECT = 1ULL << 1;
constexpr std::uint64_t SOCKET_ABSTRAITE = 1ULL << 0, SIGNAUX = 1ULL << 1;

// Ce que cette version de l'API sait tenir.
std::uint64_t fichiers_tenus(int abi) {
  std::uint64_t tenus = (1ULL << 13) - 1;  // ABI 1
  if (abi >= 2) tenus |= DEPLACE;
  if (abi >= 3) tenus |= TRONQUE;
  if (abi >= 5) tenus |= IOCTL_PERIPHERIQUE;
  return tenus;
}

constexpr std::uint64_t LECTURE = EXECUTE | LIT_FICHIER | LIT_DOSSIER;
constexpr std::uint64_t ECRITURE = ECRIT_FICHIER | OTE_DOSSIER | OTE_FICHIER | FAIT_DOSSIER |
                                   FAIT_FICHIER | FAIT_TUBE | FAIT_SOCKET | DEPLACE | TRONQUE;
// Sur un fichier seul, seuls ces droits ont un sens pour le noyau.
constexpr std::uint64_t DROITS_D_UN_FICHIER =
    EXECUTE | ECRIT_FICHIER | LIT_FICHIER | TRONQUE | IOCTL_PERIPHERIQUE;

// Les dossiers du système, en lecture seule ; /proc et /sys aussi, dont
// Java lit ses propres limites (les processus des autres y restent
// protégés par leurs droits : autre identité).
const char* const SYSTEME[] = {"/usr",   "/bin",    "/sbin", "/lib",  "/lib32",
                               "/lib64", "/libx32", "/etc",  "/proc", "/sys"};
// Les périphériques sans danger, en lecture et écriture.
const char* const PERIPHERIQUES[] = {"/dev/null", "/dev/zero", "/dev/full", "/dev/random",
                                     "/dev/urandom"};

bool ajoute(int jeu, const char* chemin, std::uint64_t permis, std::uint64_t tenus,
            bool facultatif) {
  const int fd = open(chemin, O_PATH | O_CLOEXEC);
  if (fd < 0) return facultatif && errno == ENOENT;
  struct stat s;
  const bool dossier = fstat(fd, &s) == 0 && S_ISDIR(s.st_mode);
  SousLeChemin regle{permis & tenus & (dossier ? ~0ULL : DROITS_D_UN_FICHIER), fd};
  const bool ok = syscall(SYS_landlock_add_rule, jeu, REGLE_CHEMIN, &regle, 0) == 0;
  close(fd);
  return ok;
}

}  // namespace

int abi_landlock() {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, VERSION_DEMANDEE);
  return abi > 0 ? static_cast<int>(abi) : 0;
}

int prepare_landlock(const ReglesLandlock& regles, std::string* raison) {
  const int abi = abi_landlock();
  if (abi == 0) {
    *raison = "Landlock est absent ou refusé ici";
    return -1;
  }
  const std::uint64_t tenus = fichiers_tenus(abi);
  AttributsDuJeu attributs{tenus, abi >= 4 ? TCP_BIND | TCP_CONNECT : 0,
                           abi >= 6 ? SOCKET_ABSTRAITE | SIGNAUX : 0};
  // La taille dit au noyau quels champs il doit lire.
  const std::size_t taille = abi >= 6   ? sizeof attributs
                             : abi >= 4 ? offsetof(AttributsDuJeu, portees)
                                        : offsetof(AttributsDuJeu, acces_reseau);
  const int jeu = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributs, taille, 0));
  if (jeu < 0) {
    *raison = std::string("Landlock refuse le jeu de règles : ") + std::strerror(errno);
    return -1;
  }
  fcntl(jeu, F_SETFD, FD_CLOEXEC);
  bool ok = true;
  for (const char* d : SYSTEME) ok = ok && ajoute(jeu, d, LECTURE, tenus, true);
  for (const char* p : PERIPHERIQUES)
    ok = ok && ajoute(jeu, p, LIT_FICHIER | ECRIT_FICHIER | IOCTL_PERIPHERIQUE, tenus, true);
  ok = ok && ajoute(jeu, regles.boite.c_str(), LECTURE | (regles.inscriptible ? ECRITURE : 0),
                    tenus, false);
  ok = ok && ajoute(jeu, regles.travail.c_str(), LECTURE | ECRITURE, tenus, false);
  if (!ok) {
    *raison = std::string("Landlock refuse une règle : ") + std::strerror(errno);
    close(jeu);
    return -1;
  }
  return jeu;
}

bool pose_landlock(int jeu_de_regles) {
  return syscall(SYS_landlock_restrict_self, jeu_de_regles, 0) == 0;
}
