// brevano-revue sur une transcription quelconque : relue, rejouée, mise en
// page, sans jamais planter ni lire hors des tables.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "commun/tables.h"
#include "revue/page_revue.h"
#include "revue/rejeu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const bool tables = [] {
    compute_distances();
    determine_terminals();
    return true;
  }();
  (void)tables;
  std::istringstream entree(std::string(reinterpret_cast<const char*>(octets), taille));
  const Rejeu r = rejoue(lit_transcription(entree));
  const std::string page = page_revue(r);
  return page.empty();
}
