/*
 * Copies, measures and deletes file trees through open directory descriptors, and builds the
 * private box on top of them. A copy goes from copie_arbre to parcourt, then copie_dossier and
 * copie_entree call each other down the tree, sharing one Parcours that carries the ceiling and
 * the running totals. Measuring and deleting walk through a Descente instead of recursing.
 * Boite::cree makes an envelope with two directories inside, and the Boite object owns that
 * envelope until supprime or its destructor removes it.
 */
#include "confinement/boite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "confinement/descente.h"
#include "confinement/dossiers_de_root.h"
#include "confinement/fichiers.h"

namespace {

// With O_NOFOLLOW the open fails if the last component is a symbolic link, so a link swapped in
// for a file cannot redirect the read.
constexpr int LECTURE_SANS_LIEN = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;

// Sole owner of a descriptor, closed on each return path. A negative value is accepted and means
// "none"; copying is forbidden because two owners would close the same number twice.
class Descripteur {
 public:
  explicit Descripteur(int fd) : fd_(fd) {}
  ~Descripteur() {
    if (fd_ >= 0) close(fd_);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int fd() const { return fd_; }
  bool ouvert() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Un parcours de copie (ou de simple mesure quand il n'y a pas de
// destination) et ses comptes.
struct Parcours {
  Plafond plafond;
  // Null when the copies are to keep the owner who created them.
  const Identite* proprietaire;
  Copie copie;
};

// Les droits d'une copie : lisible, exécutable si l'original l'était pour
// son propriétaire ; jamais setuid, setgid ni sticky.
mode_t droits(const struct stat& s) {
  // Only the owner's execute bit of the source matters: 04750 gives 0755, 0640 gives 0644.
  // Directories get 0755 so that they can be traversed.
  return S_ISDIR(s.st_mode) || (s.st_mode & S_IXUSR) ? 0755 : 0644;
}

void donne(int fd, const Parcours& p) {
  if (p.proprietaire && p.proprietaire->change)
    (void)!fchown(fd, p.proprietaire->uid, p.proprietaire->gid);
}

bool ecrit_tout(int fd, const char* octets, std::size_t taille) {
  while (taille > 0) {
    // write may accept fewer bytes than asked: for 65536 bytes with 40000 taken, the next turn
    // sends the remaining 25536. An interrupted call is simply retried.
    const ssize_t n = write(fd, octets, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    octets += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

bool copie_fichier(int source_dossier, int destination, const char* nom, Parcours& p,
                   const char* nom_de_la_copie) {
  // The entry may have changed since copie_entree examined it. O_NONBLOCK keeps the open from
  // hanging if it has become a pipe without a writer, and the fstat below judges the object really
  // opened, not the name.
  const Descripteur source(openat(source_dossier, nom, LECTURE_SANS_LIEN | O_NONBLOCK));
  struct stat s;
  if (!source.ouvert() || fstat(source.fd(), &s) != 0) return false;
  if (!S_ISREG(s.st_mode)) return true;  // remplacé entre-temps : ignoré
  // La taille annoncée compte, même creuse : un fichier de 1 Go vide est
  // refusé avant d'être lu.
  p.copie.octets += static_cast<std::uintmax_t>(s.st_size);
  // The total covers the whole tree, not this file: under a 64 MiB ceiling, 60 MiB already counted
  // plus a 5 MiB file gives 65 and stops before the copy is created.
  if (p.copie.octets > p.plafond.octets) {
    p.copie.trop_gros = true;
    return false;
  }
  // A negative destination means counting only: the size is already in the total, so no content is
  // read.
  if (destination < 0) return true;
  const Descripteur copie(openat(destination, nom_de_la_copie,
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!copie.ouvert()) return false;
  char bloc[65536];
  std::uintmax_t lus = 0;
  for (;;) {
    const ssize_t n = read(source.fd(), bloc, sizeof bloc);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    lus += static_cast<std::uintmax_t>(n);
    // The ceiling was checked against the announced size, so reading past it would let uncounted
    // bytes in. A file that shrinks is accepted with what was read.
    if (lus > static_cast<std::uintmax_t>(s.st_size)) {  // grossit pendant la copie
      p.copie.trop_gros = true;
      return false;
    }
    if (!ecrit_tout(copie.fd(), bloc, static_cast<std::size_t>(n))) return false;
  }
  // Owner and final mode come last: the copy stays 0600 while its content is incomplete.
  donne(copie.fd(), p);
  return fchmod(copie.fd(), droits(s)) == 0;
}

bool copie_dossier(int source, int destination, Parcours& p);

bool copie_entree(int source, int destination, const char* nom, Parcours& p,
                  const char* nom_de_la_copie) {
  struct stat s;
  if (fstatat(source, nom, &s, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(s.st_mode) && !S_ISREG(s.st_mode)) return true;  // ni lien ni fichier spécial
  // Directories count as well as files, and the limit itself is allowed: with 4096, the 4097th
  // entry stops the copy.
  if (++p.copie.entrees > p.plafond.entrees) {
    p.copie.trop_gros = true;
    return false;
  }
  // The replacement name applies to files only; a directory below keeps its own name.
  if (S_ISREG(s.st_mode)) return copie_fichier(source, destination, nom, p, nom_de_la_copie);
  const Descripteur sous_source(openat(source, nom, DOSSIER_SANS_LIEN));
  if (!sous_source.ouvert()) return false;
  if (destination < 0) return copie_dossier(sous_source.fd(), -1, p);
  // Created 0700 and filled before receiving its owner and final mode. An existing entry of that
  // name makes mkdirat fail, so nothing is merged into it.
  if (mkdirat(destination, nom, 0700) != 0) return false;
  const Descripteur sous_copie(openat(destination, nom, DOSSIER_SANS_LIEN));
  if (!sous_copie.ouvert() || !copie_dossier(sous_source.fd(), sous_copie.fd(), p)) return false;
  donne(sous_copie.fd(), p);
  return fchmod(sous_copie.fd(), droits(s)) == 0;
}

bool copie_dossier(int source, int destination, Parcours& p) {
  // closedir closes the descriptor it was given, while source still belongs to the caller: hence
  // the duplicate.
  DIR* d = fdopendir(dup(source));
  if (d == nullptr) return false;
  bool ok = true;
  while (ok) {
    // readdir returns null both at the end and on error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* e = readdir(d);
    if (e == nullptr) {
      ok = errno == 0;
      break;
    }
    const std::string nom = e->d_name;
    if (nom == "." || nom == "..") continue;
    ok = copie_entree(source, destination, e->d_name, p, e->d_name);
  }
  closedir(d);
  return ok;
}

Copie parcourt(const fs::path& source, const fs::path* destination, const Plafond& plafond,
               const Identite* proprietaire, const std::string& nom_du_fichier) {
  Parcours p{plafond, proprietaire, {}};
  const Descripteur copie(destination ? open(destination->c_str(), DOSSIER_SANS_LIEN) : -1);
  // reussie is false by default, so an early return reports a failure.
  if (destination && !copie.ouvert()) return p.copie;
  struct stat s;
  if (lstat(source.c_str(), &s) != 0) return p.copie;
  // A lone file is opened relative to its parent directory, which lets it go through copie_entree
  // with the same checks and counts as an entry of a tree.
  if (S_ISREG(s.st_mode)) {
    const Descripteur parent(
        open(source.parent_path().empty() ? "." : source.parent_path().c_str(), DOSSIER_SANS_LIEN));
    const std::string nom = source.filename().string();
    const std::string copie_nommee = nom_du_fichier.empty() ? nom : nom_du_fichier;
    p.copie.reussie = parent.ouvert() &&
                      copie_entree(parent.fd(), copie.fd(), nom.c_str(), p, copie_nommee.c_str());
    return p.copie;
  }
  const Descripteur dossier(open(source.c_str(), DOSSIER_SANS_LIEN));
  p.copie.reussie = dossier.ouvert() && copie_dossier(dossier.fd(), copie.fd(), p);
  return p.copie;
}

// Ce que pèse l'arbre ouvert dans la descente.
void mesure_dans(Descente& d, const Plafond& plafond, Copie& c) {
  for (;;) {
    const dirent64* e = d.suivante();
    if (e == nullptr) {
      // End of a directory: resume reading its parent, or finish at the root. If going up fails,
      // mesure_arbre picks up the reason from the Descente.
      if (d.a_la_racine() || !d.remonte()) return;
      continue;
    }
    struct stat s {};
    // The type given by the listing spares a stat for directories. Files need one for their size,
    // and DT_UNKNOWN because some file systems do not fill in the type. Other types leave st_mode
    // at zero and are skipped below.
    if (e->d_type == DT_DIR) {
      s.st_mode = S_IFDIR;
    } else if (e->d_type == DT_REG || e->d_type == DT_UNKNOWN) {
      if (fstatat(d.dossier(), e->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // effacé pendant la mesure : ne pèse plus rien
        c.erreur = std::string("fichier illisible (") + std::strerror(errno) + ")";
        return;
      }
    }
    if (!S_ISDIR(s.st_mode) && !S_ISREG(s.st_mode)) continue;  // ni lien ni fichier spécial
    ++c.entrees;
    if (S_ISREG(s.st_mode)) c.octets += static_cast<std::uintmax_t>(s.st_size);
    if (c.octets > plafond.octets || c.entrees > plafond.entrees) {
      c.trop_gros = true;
      return;
    }
    // A refusal to enter without an error message is not a failure: the walk moves on to the next
    // entry.
    if (S_ISDIR(s.st_mode) && !d.entre(*e) && !d.erreur().empty()) return;
  }
}

// With echec, errno still holds the cause, which callers must read before any other call.
enum class Issue { otee, a_vider, echec };

// Ôte l'entrée nom de dossier ; un dossier non vide est à vider d'abord.
Issue ote(int dossier, const char* nom) {
  if (unlinkat(dossier, nom, 0) == 0 || errno == ENOENT) return Issue::otee;
  // unlink on a directory gives EISDIR on Linux, EPERM under POSIX. A plain file refused with
  // EPERM also fails the directory removal below and ends as echec.
  if (errno != EISDIR && errno != EPERM) return Issue::echec;
  // Un dossier, peut-être rendu illisible ; jamais à travers un lien.
  fchmodat(dossier, nom, 0700, AT_SYMLINK_NOFOLLOW);
  if (unlinkat(dossier, nom, AT_REMOVEDIR) == 0 || errno == ENOENT) return Issue::otee;
  return errno == ENOTEMPTY || errno == EEXIST ? Issue::a_vider : Issue::echec;
}

// Vide le dossier ouvert racine (pris). Un dossier vidé est ôté quand sa
// lecture le retrouve : à la fin de chaque lecture, le dossier est relu
// depuis son début, jusqu'à ce qu'il n'y reste rien.
std::string vide(int racine) {
  Descente d(racine);
  for (;;) {
    const dirent64* e = d.suivante();
    if (e == nullptr && d.erreur().empty()) {
      // Deleting while reading can make a listing skip entries, so only a fresh reading that finds
      // nothing proves the directory empty. For a/b: a is not empty, so it is entered and b
      // removed; back at the root, the rereading finds a again and removes it.
      d.relit();
      e = d.suivante();
      if (e == nullptr && d.erreur().empty()) {
        if (d.a_la_racine()) return "";
        d.remonte();
        continue;
      }
    }
    if (e == nullptr) return d.erreur();
    switch (ote(d.dossier(), e->d_name)) {
      case Issue::otee: break;
      case Issue::a_vider:
        if (!d.entre(*e) && !d.erreur().empty()) return d.erreur();
        break;
      case Issue::echec:
        return std::string("entrée impossible à supprimer (") + std::strerror(errno) + ") à " +
               std::to_string(d.profondeur()) + " niveaux de profondeur";
    }
  }
}

}  // namespace

Copie copie_arbre(const fs::path& source, const fs::path& destination, const Plafond& plafond,
                  const Identite* proprietaire, const std::string& nom_du_fichier) {
  return parcourt(source, &destination, plafond, proprietaire, nom_du_fichier);
}

Copie mesure_arbre(const fs::path& dossier, const Plafond& plafond) {
  Copie c;
  Descente d(open(dossier.c_str(), DOSSIER_SANS_LIEN));
  if (!d.ouverte()) {
    c.erreur = std::string("dossier illisible (") + std::strerror(errno) + ")";
    return c;
  }
  mesure_dans(d, plafond, c);
  if (c.erreur.empty()) c.erreur = d.erreur();
  // Reaching the ceiling is not an error but still denies success, since the totals then cover
  // only part of the tree.
  c.reussie = c.erreur.empty() && !c.trop_gros;
  return c;
}

bool supprime_dans(int dossier, const char* nom, std::string* erreur) {
  std::string raison;
  switch (ote(dossier, nom)) {
    case Issue::otee: return true;
    case Issue::echec: raison = std::strerror(errno); break;
    case Issue::a_vider: {
      const int sous = openat(dossier, nom, DOSSIER_SANS_LIEN);
      // Gone between the two calls: the goal is reached, so this counts as a success.
      if (sous < 0 && errno == ENOENT) return true;
      raison = sous < 0 ? std::strerror(errno) : vide(sous);
      // vide leaves the directory itself in place; it is removed here, and may fail if something
      // was added meanwhile.
      if (raison.empty() && (unlinkat(dossier, nom, AT_REMOVEDIR) == 0 || errno == ENOENT))
        return true;
      if (raison.empty()) raison = std::strerror(errno);
    }
  }
  if (erreur) *erreur = raison;
  return false;
}

bool supprime_arbre(const fs::path& chemin, std::string* erreur) {
  fs::path p = chemin.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // « dossier/ »
  const Descripteur parent(
      open(p.parent_path().empty() ? "." : p.parent_path().c_str(), DOSSIER_SANS_LIEN));
  if (parent.ouvert()) return supprime_dans(parent.fd(), p.filename().c_str(), erreur);
  // Without a parent directory the tree cannot exist, so there is nothing left to delete.
  if (errno == ENOENT) return true;
  if (erreur) *erreur = std::strerror(errno);
  return false;
}

std::string plafond_en_clair(const Plafond& plafond) {
  // Whole division: a ceiling that is not a multiple of MIO is shown rounded down.
  return std::to_string(plafond.octets / MIO) + " Mio ou " + std::to_string(plafond.entrees) +
         " entrées";
}

std::optional<Boite> Boite::cree(const Identite& identite, std::string* erreur) {
  // Les boîtes de root portent l'uid de leur identité : le ménage d'une
  // identité retrouve celles qu'un lanceur tué aurait laissées.
  const std::string nom =
      identite.change ? std::to_string(identite.uid) + "-XXXXXX" : "brevano-XXXXXX";
  std::string modele = dossier_des_boites() + "/" + nom;
  // mkdtemp replaces the X's inside modele itself, which then holds the real path.
  if (mkdtemp(modele.data()) == nullptr) {
    *erreur = "impossible de créer la boîte du programme dans " + dossier_des_boites();
    return std::nullopt;
  }
  // From here the object owns the envelope: its destructor removes what was created if a later
  // step fails.
  Boite boite{fs::path(modele)};
  // When the identity changes, the sandbox uid does not own the envelope and needs the execute bit
  // to reach its directories inside.
  bool ok = chmod(modele.c_str(), identite.change ? 0711 : 0700) == 0;
  for (const fs::path* d : {&boite.chemin_, &boite.travail_}) {
    ok = ok && mkdir(d->c_str(), 0700) == 0 &&
         (!identite.change || chown(d->c_str(), identite.uid, identite.gid) == 0);
  }
  if (!ok) {
    *erreur = "impossible de préparer la boîte du programme pour l'identité du bac à sable";
    return std::nullopt;
  }
  return boite;
}

std::string Boite::supprime() {
  std::string erreur;
  // An empty envelope means nothing is owned, so a second call is harmless. On failure the path is
  // kept, and the destructor tries again.
  if (enveloppe_.empty() || supprime_arbre(enveloppe_, &erreur)) {
    enveloppe_.clear();
    return "";
  }
  return "boîte " + enveloppe_.string() + " impossible à supprimer : " + erreur;
}

Boite::~Boite() {
  if (!enveloppe_.empty()) supprime();
}

Boite::Boite(Boite&& autre) noexcept
    : enveloppe_(std::move(autre.enveloppe_)),
      chemin_(std::move(autre.chemin_)),
      travail_(std::move(autre.travail_)) {
  // A moved-from path has an unspecified value; without this clear, the old object's destructor
  // could delete the box that now belongs to the new one.
  autre.enveloppe_.clear();
}
