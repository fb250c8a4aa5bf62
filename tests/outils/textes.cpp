// Petites fonctions de texte et de fichiers communes aux tests.
#include "tests/outils/textes.h"

#include <fstream>

bool contient(const std::string& texte, const std::string& morceau) {
  return texte.find(morceau) != std::string::npos;
}

void ecrit(const std::filesystem::path& chemin, const std::string& texte) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}
