/*
 * Copies a line byte by byte, replacing control characters with printable escapes. Bidirectional
 * marks are tried first, then two-byte C1 controls, then single bytes; multi-byte matches also
 * move the index past the bytes they used. A sequence cut off at the end matches no multi-byte
 * case, as the length is checked before looking ahead.
 */
#include "terminal/echappement.h"

namespace {

void visible(std::string& texte, unsigned char octet) {
  static const char CHIFFRES[] = "0123456789abcdef";
  texte += "\\x";
  texte += CHIFFRES[octet >> 4];
  texte += CHIFFRES[octet & 0xf];
}

// Le point de code d'un contrôle bidirectionnel qui commence en i, ou 0.
unsigned bidirectionnel(const std::string& t, std::size_t i) {
  if (i + 1 < t.size() && static_cast<unsigned char>(t[i]) == 0xd8 &&
      static_cast<unsigned char>(t[i + 1]) == 0x9c)
    return 0x61c;
  if (i + 2 >= t.size() || static_cast<unsigned char>(t[i]) != 0xe2) return 0;
  const unsigned b1 = static_cast<unsigned char>(t[i + 1]),
                 b2 = static_cast<unsigned char>(t[i + 2]);
  // Rebuilds the code point of a three-byte sequence: e2 80 ae gives 0x2000 | 0 | 0x2e = 0x202e.
  const unsigned point = 0x2000 | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
  const bool bidi = point == 0x200e || point == 0x200f || (point >= 0x202a && point <= 0x202e) ||
                    (point >= 0x2066 && point <= 0x2069);
  // The masks above drop the top two bits, so both bytes must be checked as real continuation
  // bytes.
  return (b1 & 0xc0) == 0x80 && (b2 & 0xc0) == 0x80 && bidi ? point : 0;
}

}  // namespace

std::string controles_visibles(const std::string& ligne) {
  std::string texte;
  texte.reserve(ligne.size());
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    const auto octet = static_cast<unsigned char>(ligne[i]);
    const bool c1 = octet == 0xc2 && i + 1 < ligne.size() &&
                    static_cast<unsigned char>(ligne[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(ligne[i + 1]) <= 0x9f;
    if (const unsigned point = bidirectionnel(ligne, i); point != 0) {
      static const char CHIFFRES[] = "0123456789abcdef";
      texte += "\\u";
      for (int decalage = 12; decalage >= 0; decalage -= 4)
        texte += CHIFFRES[(point >> decalage) & 0xf];
      // The loop adds the last step: two bytes for U+061C, three for the others.
      i += point == 0x61c ? 1 : 2;
    } else if (c1) {
      visible(texte, octet);
      visible(texte, static_cast<unsigned char>(ligne[++i]));
    } else if ((octet < 0x20 && octet != '\t') || octet == 0x7f) {
      visible(texte, octet);
    } else {
      texte += ligne[i];
    }
  }
  return texte;
}
