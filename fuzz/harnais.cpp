#include "fuzz/harnais.h"

#include <sstream>
#include <string>

#include "brevano/arbitre.h"
#include "brevano/modes.h"
#include "brevano/rapport.h"
#include "commun/aleatoire.h"
#include "commun/tables.h"
#include "commun/voleur.h"

namespace {

// Une seule fois par processus, comme dans main.
bool prepare() {
  compute_distances();
  determine_terminals();
  return true;
}

}  // namespace

void joue_mode(int mode, std::optional<int> no_partie, const std::uint8_t* octets,
               std::size_t taille) {
  static const bool pret = prepare();
  (void)pret;
  voleur = dernier_voleur = 0;
  partie = no_partie ? *no_partie - 1 : 0;
  nb_parties = no_partie ? 1 : MAX_PARTIES;
  gendarme.clear();
  for (auto& piece : trace) piece.clear();
  graine_aleatoire(75010);

  std::istringstream entree(std::string(reinterpret_cast<const char*>(octets), taille));
  std::ostream nulle(nullptr);  // sorties jetées : seul compte ce que le juge lit
  int score = 0;
  execute_mode(mode, entree, nulle, nulle, score);
}
