#include "confinement/menage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

#include "confinement/boite.h"
#include "confinement/dossiers_de_root.h"
#include "confinement/fichiers.h"

namespace {

// Les dossiers où une identité sans rien à elle peut écrire.
constexpr const char* OUVERTS_A_TOUS[] = {"/tmp", "/var/tmp", "/dev/shm", "/run/lock"};

bool ouvert_a_tous(const struct stat& s) { return S_ISDIR(s.st_mode) && (s.st_mode & S_IWOTH); }

// Dans dossier, efface ce qui est à uid ; descend dans les sous-dossiers
// ouverts à tous (/tmp/.X11-unix…) jusqu'à la profondeur dite.
void efface_dans(int dossier, uid_t uid, int profondeur) {
  DIR* d = fdopendir(dup(dossier));
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    const std::string nom = e->d_name;
    if (nom == "." || nom == "..") continue;
    struct stat s;
    if (fstatat(dossier, e->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (s.st_uid == uid) {
      supprime_dans(dossier, e->d_name);
    } else if (profondeur > 0 && ouvert_a_tous(s)) {
      const int sous = openat(dossier, e->d_name, DOSSIER_SANS_LIEN);
      if (sous < 0) continue;
      efface_dans(sous, uid, profondeur - 1);
      close(sous);
    }
  }
  closedir(d);
}

// Les boîtes de root portent l'uid de leur identité en tête de leur nom.
void efface_ses_boites(uid_t uid) {
  const int dossier = open(dossier_des_boites().c_str(), DOSSIER_SANS_LIEN);
  if (dossier < 0) return;
  const std::string prefixe = std::to_string(uid) + "-";
  if (DIR* d = fdopendir(dup(dossier))) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name).rfind(prefixe, 0) == 0) supprime_dans(dossier, e->d_name);
    closedir(d);
  }
  close(dossier);
}

}  // namespace

void efface_ce_que_laisse(uid_t uid) {
  for (const char* chemin : OUVERTS_A_TOUS) {
    const int dossier = open(chemin, DOSSIER_SANS_LIEN);
    if (dossier < 0) continue;
    efface_dans(dossier, uid, 1);
    close(dossier);
  }
  efface_ses_boites(uid);
}
