/*
 * Small helpers for reading a file whole, locating a neighbour of the executable and writing a
 * text completely.
 */
#include "fichiers.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string lit_fichier(const std::string& chemin) {
  std::ifstream f(chemin);
  std::stringstream texte;
  texte << f.rdbuf();
  return texte.str();
}

std::string a_cote_de_moi(const std::string& nom) {
  std::error_code e;
  const auto moi = std::filesystem::read_symlink("/proc/self/exe", e);
  return ((e ? std::filesystem::path(".") : moi.parent_path()) / nom).string();
}

void ecrit_tout(int fd, const std::string& texte) {
  std::size_t fait = 0;
  // write may take only part of the text, so the loop resumes at fait; a negative fd writes
  // nothing.
  while (fd >= 0 && fait < texte.size()) {
    const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    fait += static_cast<std::size_t>(n);
  }
}
