/*
 * Chooses, once per process, the directory where boxes are created. For root, a fixed path is
 * created level by level if absent, then checked; if either level fails, a randomly named
 * temporary directory replaces it. Other users get the plain temporary directory.
 */
#include "confinement/dossiers_de_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

DossierDeRoot prepare_dossier_de_root(const char* chemin, mode_t mode) {
  const mode_t masque = umask(0);
  mkdir(chemin, mode);
  umask(masque);
  struct stat s;
  // The result of mkdir is ignored because lstat decides: a directory that already exists passes
  // if its owner and mode match, while a symbolic link is examined as itself and yields piege.
  if (lstat(chemin, &s) != 0) return DossierDeRoot::impossible;
  return S_ISDIR(s.st_mode) && s.st_uid == 0 && (s.st_mode & 07777) == mode ? DossierDeRoot::pret
                                                                            : DossierDeRoot::piege;
}

namespace {

constexpr const char* PARENT_DES_BOITES = "/var/lib/brevano";
constexpr const char* DOSSIER_DES_BOITES = "/var/lib/brevano/boites";

std::string dossier_temporaire() {
  std::error_code e;
  const auto d = std::filesystem::temp_directory_path(e);
  return e ? "/tmp" : d.string();
}

// Un dossier neuf au nom tiré au hasard, que root seul peut lister.
std::string dossier_prive_des_boites() {
  std::string modele = dossier_temporaire() + "/brevano-boites-XXXXXX";
  if (mkdtemp(modele.data()) == nullptr) return dossier_temporaire();
  chmod(modele.c_str(), 0711);
  return modele;
}

// Le dossier privé, vide une fois chaque boîte supprimée, part avec le
// processus.
struct DossierPrive {
  std::string chemin;
  ~DossierPrive() {
    // rmdir only removes an empty directory, so a box still inside keeps it in place.
    if (!chemin.empty()) rmdir(chemin.c_str());
  }
};
DossierPrive prive;

std::string dossier_des_boites_de_root() {
  DossierDeRoot etat = prepare_dossier_de_root(PARENT_DES_BOITES, 0755);
  // The child is tried only once the parent is pret, since whoever controls the parent could
  // replace what lies below it.
  if (etat == DossierDeRoot::pret) etat = prepare_dossier_de_root(DOSSIER_DES_BOITES, 0711);
  if (etat == DossierDeRoot::pret) return DOSSIER_DES_BOITES;
  const std::string le_sien = dossier_prive_des_boites();
  prive.chemin = le_sien;
  if (etat == DossierDeRoot::piege)
    std::cerr
        << "brevano : " << DOSSIER_DES_BOITES
        << " (ou son parent) n'est pas un dossier de root seul : quelqu'un l'a préparé ; boîtes "
           "créées dans "
        << le_sien << " ; supprimez-le\n";
  return le_sien;
}

}  // namespace

const std::string& dossier_des_boites() {
  static const std::string dossier =
      geteuid() == 0 ? dossier_des_boites_de_root() : dossier_temporaire();
  return dossier;
}
