#include "duel/fichiers_ecrits.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <fstream>
#include <string>

#include "confinement/boite.h"
#include "confinement/fichiers_tenus.h"

namespace {

// Au-delà, le compte s'arrête en erreur : chaque relevé parcourt tout.
constexpr std::size_t ENTREES_COMPTEES = 1u << 20;

// Le premier processus dans le bac de bubblewrap : son enfant direct.
pid_t dans_le_bac(pid_t bwrap) {
  const std::string t = std::to_string(bwrap);
  std::ifstream enfants("/proc/" + t + "/task/" + t + "/children");
  pid_t enfant = -1;
  return enfants >> enfant ? enfant : -1;
}

// Vrai quand racine (le /proc/<pid>/root d'un processus) n'est plus la
// nôtre. Pendant sa mise en place, le premier processus de bubblewrap voit
// encore la racine de la machine : son « /tmp » serait celui de la machine,
// et tout ce qui l'occupe compterait comme écrit par le programme.
bool racine_a_lui(const std::string& racine) {
  struct stat la_sienne, la_notre;
  return stat(racine.c_str(), &la_sienne) == 0 && stat("/", &la_notre) == 0 &&
         (la_sienne.st_dev != la_notre.st_dev || la_sienne.st_ino != la_notre.st_ino);
}

// Ce qu'occupe un tmpfs : ses pages prises, fichiers creux compris à leur
// vraie taille.
long long occupe(const std::string& point_de_montage) {
  struct statvfs s;
  if (statvfs(point_de_montage.c_str(), &s) != 0) return 0;
  return static_cast<long long>((s.f_blocks - s.f_bfree) * s.f_frsize);
}

}  // namespace

Ecrits octets_en_fichiers(const LieuxEcrits& lieux, long long plafond,
                          const std::vector<pid_t>& processus) {
  Ecrits ecrits;
  const Plafond jusqu_a{static_cast<std::uintmax_t>(plafond) + 1, ENTREES_COMPTEES};
  for (const fs::path& d : lieux.dossiers) {
    const Copie c = mesure_arbre(d, jusqu_a);
    ecrits.octets += static_cast<long long>(c.octets);
    if (!c.erreur.empty())
      ecrits.erreur = c.erreur;
    else if (c.trop_gros && c.octets <= jusqu_a.octets)
      ecrits.erreur = "plus de " + std::to_string(ENTREES_COMPTEES) + " fichiers et dossiers";
    if (!ecrits.erreur.empty()) return ecrits;
  }
  if (lieux.bwrap <= 0) {
    const Tenus tenus = octets_effaces_tenus(lieux.identite, plafond, processus);
    ecrits.octets += tenus.octets;
    ecrits.erreur = tenus.erreur;
    return ecrits;
  }
  if (const pid_t p = dans_le_bac(lieux.bwrap); p > 0) {
    const std::string racine = "/proc/" + std::to_string(p) + "/root";
    if (racine_a_lui(racine))
      ecrits.octets += occupe(racine + "/tmp") + occupe(racine + "/dev/shm");
  }
  return ecrits;
}
