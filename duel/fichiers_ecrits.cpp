#include "fichiers_ecrits.h"

#include <sys/statvfs.h>

#include <fstream>
#include <string>

#include "boite.h"

namespace {

// Le premier processus dans le bac de bubblewrap : son enfant direct.
pid_t dans_le_bac(pid_t bwrap) {
  const std::string t = std::to_string(bwrap);
  std::ifstream enfants("/proc/" + t + "/task/" + t + "/children");
  pid_t enfant = -1;
  return enfants >> enfant ? enfant : -1;
}

// Ce qu'occupe un tmpfs : ses pages prises, fichiers creux compris à leur
// vraie taille.
long long occupe(const std::string& point_de_montage) {
  struct statvfs s;
  if (statvfs(point_de_montage.c_str(), &s) != 0) return 0;
  return static_cast<long long>((s.f_blocks - s.f_bfree) * s.f_frsize);
}

}  // namespace

long long octets_en_fichiers(const LieuxEcrits& lieux, long long plafond) {
  long long total = 0;
  const Plafond jusqu_a{static_cast<std::uintmax_t>(plafond) + 1, 1u << 20};
  for (const fs::path& d : lieux.dossiers)
    total += static_cast<long long>(mesure_arbre(d, jusqu_a).octets);
  if (lieux.bwrap > 0) {
    if (const pid_t p = dans_le_bac(lieux.bwrap); p > 0) {
      const std::string racine = "/proc/" + std::to_string(p) + "/root";
      total += occupe(racine + "/tmp") + occupe(racine + "/dev/shm");
    }
  }
  return total;
}
