// Une seule partie : le mode (fuite ou hasard) et le numéro de partie sont
// pris dans les cinq premiers octets, le reste est l'entrée du candidat.
#include <cstring>

#include "brevano/arguments.h"
#include "fuzz/harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  if (taille < 5) return 0;
  std::uint32_t brut;
  std::memcpy(&brut, octets + 1, sizeof brut);
  const int mode = octets[0] % 2 == 0 ? 4 : 5;
  const int no_partie =
      static_cast<int>(brut % (static_cast<std::uint32_t>(PLUS_GRAND_NO_PARTIE) + 1));
  joue_mode(mode, no_partie, octets + 5, taille - 5);
  return 0;
}
