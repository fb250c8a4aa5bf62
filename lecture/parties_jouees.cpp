/*
 * Reads a transcript line by line and mixes the numbers of its '<' lines into a running hash. A
 * '>' line that starts with a negative number closes the game: the hash is stored and restarted. A
 * game still open at the end of the file leaves no fingerprint.
 */
#include "lecture/parties_jouees.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// FNV-1a sur 64 bits, nombre par nombre : les blancs ne comptent pas.
constexpr std::uint64_t DEPART = 14695981039346656037ull;
constexpr std::uint64_t FACTEUR = 1099511628211ull;

std::uint64_t melange(std::uint64_t h, long long nombre) {
  for (int octet = 0; octet < 8; ++octet) {
    // Bytes go in lowest first, whatever the machine's own byte order.
    h ^= static_cast<std::uint64_t>(nombre >> (8 * octet)) & 0xff;
    h *= FACTEUR;
  }
  return h;
}

std::string en_hexadecimal(std::uint64_t h) {
  char texte[17];
  std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(h));
  return texte;
}

}  // namespace

std::vector<std::string> empreintes_des_parties(const std::string& transcription) {
  std::vector<std::string> empreintes;
  std::ifstream f(transcription);
  std::uint64_t h = DEPART;
  bool ouverture = true;
  for (std::string ligne; std::getline(f, ligne);) {
    // Leaves out lines too short to hold the two characters that substr(2) skips.
    if (ligne.size() < 2) continue;
    std::istringstream nombres(ligne.substr(2));
    if (ligne[0] == '<') {
      for (long long n; nombres >> n;) h = melange(h, n);
    } else if (ligne[0] == '>') {
      // Après la ligne d'ouverture, -1 ou -2 finit une partie.
      long long n = 0;
      if (!ouverture && (nombres >> n) && n < 0) {
        empreintes.push_back(en_hexadecimal(h));
        h = DEPART;
      }
      ouverture = false;
    }
  }
  return empreintes;
}
