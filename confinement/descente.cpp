#include "confinement/descente.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "confinement/fichiers.h"

namespace {

bool point_ou_point_point(const char* nom) {
  return nom[0] == '.' && (nom[1] == '\0' || (nom[1] == '.' && nom[2] == '\0'));
}

}  // namespace

Descente::Descente(int racine) : courant_(racine) {
  struct stat s;
  if (courant_ >= 0 && fstat(courant_, &s) == 0) {
    dev_ = s.st_dev;
    ino_ = s.st_ino;
  } else if (courant_ >= 0) {
    echoue("dossier illisible");
  }
}

Descente::~Descente() {
  if (courant_ >= 0) close(courant_);
  for (const Niveau& n : ancetres_)
    if (n.fd >= 0) close(n.fd);
}

bool Descente::echoue(const std::string& quoi) {
  if (erreur_.empty()) {
    erreur_ = quoi;
    if (errno != 0) erreur_ += std::string(" (") + std::strerror(errno) + ")";
    erreur_ += " à " + std::to_string(ancetres_.size()) + " niveaux de profondeur";
  }
  return false;
}

const dirent64* Descente::suivante() {
  if (!erreur_.empty() || courant_ < 0) return nullptr;
  for (;;) {
    while (place_ < lus_) {
      const auto* e = reinterpret_cast<const dirent64*>(tampon_ + place_);
      place_ += e->d_reclen;
      if (!point_ou_point_point(e->d_name)) return e;
    }
    const ssize_t n = getdents64(courant_, tampon_, sizeof tampon_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) echoue("dossier illisible");
      oublie_le_tampon();
      return nullptr;
    }
    lus_ = static_cast<std::size_t>(n);
    place_ = 0;
  }
}

void Descente::relit() {
  oublie_le_tampon();
  if (lseek(courant_, 0, SEEK_SET) != 0) echoue("dossier illisible");
}

bool Descente::entre(const dirent64& entree) {
  const int sous = openat(courant_, entree.d_name, DOSSIER_SANS_LIEN);
  struct stat s;
  if (sous < 0 || fstat(sous, &s) != 0) {
    const int e = errno;
    if (sous >= 0) close(sous);
    errno = e;
    if (e != ENOENT && e != ENOTDIR && e != ELOOP) echoue("dossier impossible à ouvrir");
    errno = e;
    return false;
  }
  ancetres_.push_back({courant_, dev_, ino_, static_cast<off_t>(entree.d_off)});
  // Au-delà de la fenêtre, le plus ancien ouvert est fermé : le nombre de
  // descripteurs ne dépend pas de la profondeur.
  if (ancetres_.size() - premier_ouvert_ > ANCETRES_OUVERTS) {
    close(ancetres_[premier_ouvert_].fd);
    ancetres_[premier_ouvert_++].fd = -1;
  }
  courant_ = sous;
  dev_ = s.st_dev;
  ino_ = s.st_ino;
  oublie_le_tampon();
  return true;
}

bool Descente::remonte() {
  if (ancetres_.empty() || !erreur_.empty()) return false;
  Niveau parent = ancetres_.back();
  const bool rouvert = parent.fd < 0;
  if (rouvert) {
    // Fermé pour borner les descripteurs : retrouvé par « .. », qui doit
    // être le même dossier. Sinon l'élève a déplacé un dossier pendant le
    // parcours : continuer compterait (ou effacerait) ailleurs.
    parent.fd = openat(courant_, "..", DOSSIER_SANS_LIEN);
    struct stat s;
    if (parent.fd < 0 || fstat(parent.fd, &s) != 0) return echoue("dossier parent introuvable");
    if (s.st_dev != parent.dev || s.st_ino != parent.ino) {
      close(parent.fd);
      errno = 0;
      return echoue("un dossier a été déplacé pendant le parcours");
    }
    premier_ouvert_ = ancetres_.size() - 1;
  }
  ancetres_.pop_back();
  if (premier_ouvert_ > ancetres_.size()) premier_ouvert_ = ancetres_.size();
  close(courant_);
  courant_ = parent.fd;
  dev_ = parent.dev;
  ino_ = parent.ino;
  oublie_le_tampon();
  // Un dossier rouvert est lu une fois avant d'y reprendre : ext4 ne
  // relirait plus jamais depuis le début un dossier ouvert puis placé
  // d'emblée à sa fin (sa position de lecture précédente vaut alors 0).
  if ((rouvert && getdents64(courant_, tampon_, sizeof tampon_) < 0) ||
      lseek(courant_, parent.reprise, SEEK_SET) < 0)
    return echoue("dossier illisible");
  return true;
}
