/*
 * Small file helpers that read a whole regular file, locate a sibling program and write a complete
 * text.
 */
#include "confinement/fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

std::string lit_fichier(const std::string& chemin) {
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; fstat then filters out
  // anything but regular files.
  const int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  std::string texte;
  struct stat s;
  if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
    char bloc[65536];
    for (ssize_t n; (n = read(fd, bloc, sizeof bloc)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      texte.append(bloc, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return texte;
}

std::string a_cote_de_moi(const std::string& nom) {
  std::error_code e;
  const auto moi = std::filesystem::read_symlink("/proc/self/exe", e);
  // If the link cannot be read, the name is taken relative to the current directory.
  return ((e ? std::filesystem::path(".") : moi.parent_path()) / nom).string();
}

void ecrit_tout(int fd, const std::string& texte) {
  std::size_t fait = 0;
  while (fd >= 0 && fait < texte.size()) {
    const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may be partial, so the next pass resumes at fait.
    fait += static_cast<std::size_t>(n);
  }
}
