/*
 * Copies a line byte by byte, spelling control bytes out as hexadecimal text.
 */
#include "echappement.h"

namespace {

void visible(std::string& texte, unsigned char octet) {
  static const char CHIFFRES[] = "0123456789abcdef";
  texte += "\\x";
  texte += CHIFFRES[octet >> 4];
  texte += CHIFFRES[octet & 0xf];
}

}  // namespace

std::string controles_visibles(const std::string& ligne) {
  std::string texte;
  texte.reserve(ligne.size());
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    const auto octet = static_cast<unsigned char>(ligne[i]);
    // C1 controls take two bytes in UTF-8: c2 9b is escaped, while c2 a0, a no-break space,
    // passes. A c2 ending the line has no second byte to read and is copied unchanged.
    const bool c1 = octet == 0xc2 && i + 1 < ligne.size() &&
                    static_cast<unsigned char>(ligne[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(ligne[i + 1]) <= 0x9f;
    if (c1) {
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
