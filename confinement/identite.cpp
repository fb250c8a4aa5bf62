#include "identite.h"

#include <grp.h>
#include <unistd.h>

Identite identite_du_bac(int case_du_bac) {
  if (geteuid() != 0) return {geteuid(), getegid(), false};
  const unsigned n = PREMIER_UID_DU_BAC + static_cast<unsigned>(case_du_bac < 0 ? 0 : case_du_bac) % CASES_DU_BAC;
  return {static_cast<uid_t>(n), static_cast<gid_t>(n), true};
}

bool prend_identite(const Identite& identite) {
  if (!identite.change) return true;
  if (setgroups(0, nullptr) != 0) return false;
  if (setresgid(identite.gid, identite.gid, identite.gid) != 0) return false;
  if (setresuid(identite.uid, identite.uid, identite.uid) != 0) return false;
  // Vérifié : un retour en arrière doit être impossible.
  return setuid(0) != 0 && geteuid() == identite.uid;
}
