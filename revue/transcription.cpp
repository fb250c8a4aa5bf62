/*
 * Sorts lines by their two-character prefix into the judge's lines and the candidate's text, up to
 * the first line with neither.
 */
#include "revue/transcription.h"

namespace {

constexpr std::size_t EXTRAIT = 60;

std::string extrait(const std::string& ligne) {
  std::string e = ligne.substr(0, EXTRAIT);
  for (char& c : e)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return ligne.size() > EXTRAIT ? e + "…" : e;
}

}  // namespace

TranscriptionLue lit_transcription(std::istream& entree) {
  TranscriptionLue t;
  std::string ligne;
  for (long numero = 1; std::getline(entree, ligne); ++numero) {
    if (ligne.rfind("> ", 0) == 0) {
      t.juge.push_back(ligne.substr(2));
    } else if (ligne.rfind("< ", 0) == 0) {
      t.candidat.append(ligne, 2);
      // getline dropped the line break; without it, "12" then "7" would read as 127.
      t.candidat += '\n';
    } else {
      t.probleme = "ligne " + std::to_string(numero) + " illisible (ni « > » ni « < ») : « " +
                   extrait(ligne) + " »";
      break;
    }
  }
  return t;
}
