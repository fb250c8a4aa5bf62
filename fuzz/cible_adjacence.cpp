// Mode 1 sur une entrée quelconque du candidat.
#include "fuzz/harnais.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  joue_mode(1, std::nullopt, octets, taille);
  return 0;
}
