// Une transcription de brevano-duel (--transcription, --revue) relue : les
// lignes du juge (« > ») dans l'ordre, et tout ce que le candidat a écrit
// (« < »), d'un seul tenant, tel que le juge l'a lu.
#pragma once

#include <istream>
#include <string>
#include <vector>

struct TranscriptionLue {
  std::vector<std::string> juge;
  std::string candidat;
  std::string probleme;  // vide si toute la transcription est lisible
};

// S'arrête à la première ligne qui n'est ni « > … » ni « < … », et dit
// laquelle dans probleme ; ce qui précède reste utilisable.
TranscriptionLue lit_transcription(std::istream& entree);
