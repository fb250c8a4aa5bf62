/*
 * Unpacks zip and tar archives into an existing directory and writes zip files. deballe makes a
 * single pass: each entry name is split into checked components, refused entries are noted in
 * ignorees, and accepted ones are created through directory descriptors opened one level at a time
 * from the destination. The ceilings on bytes and entries cover the archive as a whole, and files
 * already written stay in place when the pass stops early. ecrit_zip builds a temporary file and
 * renames it once it is complete.
 */
#include "classe/depot/archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Le bit 11 des drapeaux d'une entrée de zip : son nom est en UTF-8.
constexpr uLong NOMS_EN_UTF8 = 1 << 11;

// Lets unique_ptr release the reader on every return. The descriptor given to archive_read_open_fd
// is not closed by it, hence the separate close calls in deballe.
struct FermeLecture {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Un chemin d'archive sûr : relatif et sans « .. ». Renvoie ses composants
// (vides et « . » ôtés ; aucun pour la racine elle-même), ou rien.
std::optional<std::vector<std::string>> composants_surs(const std::string& chemin) {
  // « a/./b//c » gives a, b, c, and « ./ » gives an empty list, which differs from a refusal. «
  // a/../b » is refused even though it would stay inside.
  std::vector<std::string> parties;
  if (chemin.empty() || chemin[0] == '/') return std::nullopt;
  std::size_t debut = 0;
  while (debut < chemin.size()) {
    std::size_t fin = chemin.find('/', debut);
    if (fin == std::string::npos) fin = chemin.size();
    const std::string partie = chemin.substr(debut, fin - debut);
    if (partie == "..") return std::nullopt;
    if (!partie.empty() && partie != ".") parties.push_back(partie);
    debut = fin + 1;
  }
  return parties;
}

// Ouvre (en créant au besoin) le dossier parties[0..n) sous racine, sans
// suivre de lien ; -1 si impossible.
int ouvre_dossier(int racine, const std::vector<std::string>& parties, std::size_t n) {
  // Working on a duplicate lets the loop close each level without closing the caller's racine. The
  // caller owns the descriptor returned, even when n is 0.
  int fd = dup(racine);
  for (std::size_t i = 0; i < n && fd >= 0; ++i) {
    // The result is ignored because the directory may already exist. The openat that follows
    // decides: it fails if the name is a file or a link.
    mkdirat(fd, parties[i].c_str(), 0755);
    const int suivant =
        openat(fd, parties[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = suivant;
  }
  return fd;
}

bool ecrit_tout(int fd, const char* octets, std::size_t taille) {
  while (taille > 0) {
    // write may accept fewer bytes than asked, so the pointer and the size advance by what was
    // really written.
    const ssize_t n = write(fd, octets, taille);
    if (n <= 0) return false;
    octets += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copie les données de l'entrée courante dans fd, sans dépasser ce qui
// reste du plafond ; faux si le plafond est atteint ou l'archive abîmée.
bool copie_les_donnees(archive* a, int fd, std::uintmax_t& reste, bool& trop_gros) {
  char bloc[65536];
  for (;;) {
    const la_ssize_t n = archive_read_data(a, bloc, sizeof bloc);
    if (n == 0) return true;
    if (n < 0) return false;
    // Tested before writing, so a block that would exceed the ceiling leaves no bytes behind. With
    // 100 bytes left, a block of 100 passes and one of 101 sets trop_gros.
    if (static_cast<std::uintmax_t>(n) > reste) {
      trop_gros = true;
      return false;
    }
    // reste is a reference shared by successive entries, which makes the limit apply to their
    // total.
    reste -= static_cast<std::uintmax_t>(n);
    if (!ecrit_tout(fd, bloc, static_cast<std::size_t>(n))) return false;
  }
}

// Le nom d'une entrée en UTF-8, quelle que soit la langue du processus.
std::string nom_de(archive_entry* e) {
  if (const char* utf8 = archive_entry_pathname_utf8(e)) return utf8;
  return archive_entry_pathname(e) ? archive_entry_pathname(e) : "";
}

std::string pourquoi_ignoree(archive_entry* e,
                             const std::optional<std::vector<std::string>>& parties) {
  const std::string nom = nom_de(e);
  // composants_surs gives no reason for a refusal, so it is worked out again here: an empty name
  // or a leading slash, otherwise a « .. » component.
  if (!parties)
    return (nom.empty() || nom[0] == '/' ? "chemin absolu " : "chemin hors du dossier ") + nom;
  // Hard links are tested separately because such an entry can carry the type of a regular file.
  if (archive_entry_hardlink(e) || archive_entry_filetype(e) == AE_IFLNK) return "lien " + nom;
  const auto type = archive_entry_filetype(e);
  if (type != AE_IFREG && type != AE_IFDIR) return "fichier spécial " + nom;
  return "";
}

}  // namespace

bool est_une_archive(const fs::path& chemin) {
  const std::string nom = chemin.filename().string();
  for (const char* fin : {".zip", ".tar", ".tar.gz", ".tgz", ".tar.xz", ".tar.bz2"}) {
    const std::string f = fin;
    // The strict comparison requires something before the suffix: « a.zip » matches, « .zip »
    // alone does not. Case matters too.
    if (nom.size() > f.size() && nom.compare(nom.size() - f.size(), f.size(), f) == 0) return true;
  }
  return false;
}

namespace {

// Le temps d'un déballage, ce fil parle UTF-8 : libarchive convertit les
// noms vers la langue du processus, et la langue « C » n'a pas d'accents.
class EnUtf8 {
 public:
  EnUtf8() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (utf8_) avant_ = uselocale(utf8_);
  }
  ~EnUtf8() {
    if (!utf8_) return;
    // The previous locale must be back in use before utf8_ is freed, since freeing a locale still
    // in use is undefined.
    uselocale(avant_);
    freelocale(utf8_);
  }
  EnUtf8(const EnUtf8&) = delete;
  EnUtf8& operator=(const EnUtf8&) = delete;

 private:
  locale_t utf8_;
  locale_t avant_ = nullptr;
};

}  // namespace

Deballage deballe(const fs::path& chemin, const fs::path& destination, const Plafond& plafond) {
  // Declared before the reader, so destroyed after it: the UTF-8 locale covers the whole life of
  // the archive.
  const EnUtf8 en_utf8;
  Deballage d;
  std::unique_ptr<archive, FermeLecture> a(archive_read_new());
  archive_read_support_format_zip(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_gnutar(a.get());
  archive_read_support_filter_gzip(a.get());
  archive_read_support_filter_xz(a.get());
  archive_read_support_filter_bzip2(a.get());
  // O_NONBLOCK keeps open from waiting on a named pipe. fstat then examines this same descriptor,
  // so the file checked is the file read.
  const int source = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat s {};
  if (source < 0 || fstat(source, &s) != 0 || !S_ISREG(s.st_mode) ||
      archive_read_open_fd(a.get(), source, 65536) != ARCHIVE_OK) {
    if (source >= 0) close(source);
    d.probleme = "archive illisible : " + chemin.filename().string();
    return d;
  }
  const int racine = open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  std::uintmax_t reste = plafond.octets;
  std::size_t entrees = 0;
  bool abimee = racine < 0;
  archive_entry* e = nullptr;
  while (!abimee) {
    const int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) {
      abimee = true;
      break;
    }
    // Counted before any filtering, so ignored entries use up the ceiling as well. With a ceiling
    // of 2, the third header stops the pass.
    if (++entrees > plafond.entrees) {
      d.trop_gros = true;
      break;
    }
    const auto sur = composants_surs(nom_de(e));
    if (const std::string raison = pourquoi_ignoree(e, sur); !raison.empty()) {
      d.ignorees.push_back(raison);
      continue;
    }
    const auto& parties = *sur;
    const bool dossier = archive_entry_filetype(e) == AE_IFDIR;
    if (parties.empty()) continue;  // « ./ » : la destination elle-même
    // A directory entry is created in full; for a file, only its parents are. « a/b.txt » has two
    // components, so only « a » is opened here.
    const int parent =
        ouvre_dossier(racine, parties, dossier ? parties.size() : parties.size() - 1);
    if (parent < 0) {
      d.ignorees.push_back("chemin impossible " + nom_de(e));
      continue;
    }
    if (!dossier) {
      // Only the owner's execute bit is kept: 0700 becomes 0755, 0070 becomes 0644, and setuid
      // bits disappear.
      const mode_t droits = (archive_entry_perm(e) & 0100) ? 0755 : 0644;
      // O_EXCL makes the first entry win: a later one with the same name is noted as a duplicate
      // and never overwrites it.
      const int fd = openat(parent, parties.back().c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, droits);
      if (fd < 0) {
        d.ignorees.push_back("fichier en double " + nom_de(e));
      } else {
        abimee = !copie_les_donnees(a.get(), fd, reste, d.trop_gros);
        close(fd);
      }
    }
    close(parent);
  }
  if (racine >= 0) close(racine);
  close(source);
  // Tested before abimee, because exceeding the byte ceiling sets both and should be reported as a
  // size problem.
  if (d.trop_gros) return d;
  if (abimee) {
    d.probleme = "archive abîmée ou illisible : " + chemin.filename().string();
    return d;
  }
  d.reussi = true;
  return d;
}

bool ecrit_zip(const fs::path& zip, const std::vector<EntreeZip>& entrees, std::string* erreur) {
  // Placed beside the target, so the rename stays within one directory and replaces an older zip
  // in a single step.
  const fs::path temporaire = zip.string() + ".en-cours";
  zipFile z = zipOpen64(temporaire.c_str(), APPEND_STATUS_CREATE);
  bool ok = z != nullptr;
  for (const auto& f : entrees) {
    if (!ok) break;
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 0, 1, 0, 1980};  // une date fixe : le même zip pour les mêmes entrées
    // The Unix mode sits in the upper 16 bits: an executable has mode 0100755, or 0x81ED, stored
    // as 0x81ED0000.
    info.external_fa = static_cast<uLong>(S_IFREG | (f.executable ? 0755 : 0644)) << 16;
    // « fait par » Unix (3) : les droits ci-dessus sont ceux d'Unix.
    ok = zipOpenNewFileInZip4_64(z, f.nom.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, NOMS_EN_UTF8,
                                 0) == ZIP_OK &&
         zipWriteInFileInZip(z, f.contenu.data(), static_cast<unsigned>(f.contenu.size())) ==
             ZIP_OK &&
         zipCloseFileInZip(z) == ZIP_OK;
  }
  // zipClose stands on the left of && so that the handle is closed even after a failed entry.
  if (z) ok = zipClose(z, nullptr) == ZIP_OK && ok;
  std::error_code e;
  if (ok) fs::rename(temporaire, zip, e);
  if (!ok || e) {
    fs::remove(temporaire, e);
    *erreur = "impossible d'écrire « " + zip.string() + " »";
    return false;
  }
  return true;
}
