/*
 * Derives result paths and puts folders and files in place through a temporary sibling and a
 * rename. Temporary names carry the machine and pid, which lets nettoie_les_restes recognise those
 * whose process has died. Verrou separately holds an exclusive lock for its lifetime.
 */
#include "classe/depot/disposition.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

const std::string EN_COURS = ".en-cours-";

std::string machine() {
  char nom[256] = {};
  // A truncated name may come back unterminated; the zeroed buffer's reserved last byte ends it.
  gethostname(nom, sizeof nom - 1);
  return nom;
}

}  // namespace

fs::path dossier_eleve(const fs::path& resultats, const std::string& identifiant) {
  return resultats / identifiant;
}

fs::path dossier_construction(const fs::path& resultats, const std::string& identifiant) {
  return dossier_eleve(resultats, identifiant) / "construction";
}

fs::path dossier_mode(const fs::path& resultats, const std::string& identifiant, int mode) {
  return dossier_eleve(resultats, identifiant) / ("mode" + std::to_string(mode));
}

fs::path dossier_en_cours(const fs::path& destination) {
  // Being a sibling keeps it on the destination's filesystem, which rename requires.
  return destination.parent_path() / (EN_COURS + destination.filename().string() + "-" + machine() +
                                      "-" + std::to_string(getpid()));
}

bool installe(const fs::path& prepare, const fs::path& destination) {
  std::error_code e;
  // Succeeds if the destination is absent or an empty folder; a filled one makes it fail, so the
  // first process to install wins.
  fs::rename(prepare, destination, e);
  if (!e) return true;
  fs::remove_all(prepare, e);
  return fs::exists(destination, e);
}

void nettoie_les_restes(const fs::path& dossier) {
  std::string ici = "-";
  ici += machine();
  ici += '-';
  std::error_code e;
  for (const auto& entree : fs::directory_iterator(dossier, e)) {
    const std::string nom = entree.path().filename().string();
    // Searching from the end skips a look-alike inside the destination's name. In «
    // .en-cours-x-host-123-AbCdEf », atoi reads 123 and stops at the dash.
    const auto apres_machine = nom.rfind(ici);
    if (nom.rfind(EN_COURS, 0) != 0 || apres_machine == std::string::npos) continue;
    const pid_t pid = std::atoi(nom.c_str() + apres_machine + ici.size());
    // Signal 0 only probes. EPERM would mean a live process of another user, so only ESRCH allows
    // removal.
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entree.path(), e);
  }
}

// fsync avant rename : après une coupure de courant, l'ancien fichier ou le
// nouveau, entier, jamais un fichier vide. Le fichier temporaire a un nom
// imprévisible, créé avec O_EXCL et sans suivre de lien : rien de ce qu'un
// rendu aurait posé d'avance dans le dossier n'est ouvert à sa place.
bool ecrit_atomiquement(const fs::path& chemin, const std::string& contenu) {
  std::string temporaire =
      (chemin.parent_path() / (EN_COURS + chemin.filename().string() + "-" + machine() + "-" +
                               std::to_string(getpid()) + "-XXXXXX"))
          .string();
  const int fd = mkostemp(temporaire.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file as 0600; this lets others read it.
  fchmod(fd, 0644);
  bool ok = true;
  for (std::size_t fait = 0; ok && fait < contenu.size();) {
    const ssize_t n = write(fd, contenu.data() + fait, contenu.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    // A short write continues from fait; zero counts as failure, or the loop could spin forever.
    ok = n > 0;
    if (ok) fait += static_cast<std::size_t>(n);
  }
  ok = fsync(fd) == 0 && ok;
  close(fd);
  ok = ok && std::rename(temporaire.c_str(), chemin.c_str()) == 0;
  if (!ok) unlink(temporaire.c_str());
  return ok;
}

Verrou::Verrou(const fs::path& fichier)
    : fd_(open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644)) {
  if (fd_ >= 0)
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

Verrou::~Verrou() {
  // Closing the descriptor releases the flock.
  if (fd_ >= 0) close(fd_);
}
