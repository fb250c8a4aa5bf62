#include "protocole.h"

#include <charconv>
#include <climits>

namespace {

using Traits = std::istream::traits_type;

// Les blancs de la locale « C », la seule que le juge utilise.
bool est_blanc(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool est_chiffre(int c) { return c >= '0' && c <= '9'; }

// Au-delà, la valeur est de toute façon ramenée à une borne des int.
constexpr long long PLAFOND = 1LL << 32;

}  // namespace

std::istream& lit_entier(std::istream& entree, int& valeur) {
  if (!entree.good()) {
    entree.setstate(std::ios::failbit);
    return entree;
  }
  std::streambuf* tampon = entree.rdbuf();
  int c = tampon->sgetc();
  while (c != Traits::eof() && est_blanc(c)) c = tampon->snextc();
  if (c == Traits::eof()) {
    entree.setstate(std::ios::eofbit | std::ios::failbit);
    return entree;
  }
  const bool negatif = c == '-';
  if (c == '-' || c == '+') c = tampon->snextc();
  bool chiffres = false;
  bool deborde = false;
  long long absolu = 0;  // |valeur lue|, tant qu'elle ne dépasse pas PLAFOND
  while (c != Traits::eof() && est_chiffre(c)) {
    chiffres = true;
    if (!deborde) {
      absolu = absolu * 10 + (c - '0');
      if (absolu > PLAFOND) deborde = true;
    }
    c = tampon->snextc();
  }
  std::ios::iostate etat = c == Traits::eof() ? std::ios::eofbit : std::ios::goodbit;
  if (!chiffres) {
    valeur = 0;
    etat |= std::ios::failbit;
  } else {
    const long long lu = negatif ? -absolu : absolu;
    if (deborde || lu > INT_MAX || lu < INT_MIN) {
      valeur = negatif ? INT_MIN : INT_MAX;
      etat |= std::ios::failbit;
    } else {
      valeur = static_cast<int>(lu);
    }
  }
  if (etat != std::ios::goodbit) entree.setstate(etat);
  return entree;
}

namespace {

// Droit au tampon du flux, sans les sentinelles de write() et flush() :
// c'est le chemin de chaque question.
void ecrit(std::ostream& sortie, const char* debut, char* fin) {
  *fin++ = '\n';
  std::streambuf* tampon = sortie.rdbuf();
  if (tampon == nullptr || !sortie.good()) {
    sortie.setstate(std::ios::badbit);
    return;
  }
  if (tampon->sputn(debut, fin - debut) != fin - debut || tampon->pubsync() != 0) {
    sortie.setstate(std::ios::badbit);
  }
}

}  // namespace

void ecrit_ligne_nombres(std::ostream& sortie, int a) {
  char ligne[16];
  ecrit(sortie, ligne, std::to_chars(ligne, ligne + 15, a).ptr);
}

void ecrit_ligne_nombres(std::ostream& sortie, int a, int b) {
  char ligne[32];
  char* fin = std::to_chars(ligne, ligne + 31, a).ptr;
  *fin++ = ' ';
  ecrit(sortie, ligne, std::to_chars(fin, ligne + 31, b).ptr);
}
