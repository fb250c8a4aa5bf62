#include "brevano/lecteur_de_mots.h"

#include <algorithm>
#include <climits>

namespace {

bool blanc_dans_la_ligne(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool LecteurDeMots::lit_octet_par_octet(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (c == '\n') {
      termine_le_mot();
      if (fautif_) return true;
      ligne_.clear();
      continue;
    }
    if (ligne_.size() < LIGNE_GARDEE) ligne_ += c;
    if (blanc_dans_la_ligne(c)) {
      termine_le_mot();
    } else if (!fautif_) {
      if (mot_.size() < LIGNE_GARDEE) mot_ += c;
      // « 1.0 » est fautif dès le point : le juge, lui, ne lira plus la
      // suite, qui n'arrivera peut-être jamais ici.
      if (!prolonge_l_entier(c)) fautif_ = true;
    }
  }
  return false;
}

// Le dernier mot lu : d'une ligne simple (au plus neuf chiffres), gardé
// sans allocation dans dernier_court_ ; sinon dans dernier_mot_.
std::string LecteurDeMots::dernier_mot() const {
  return longueur_du_dernier_court_ > 0 ? std::string(dernier_court_, longueur_du_dernier_court_)
                                        : dernier_mot_;
}

void LecteurDeMots::termine_le_mot() {
  if (mot_.empty() || fautif_) return;
  if (mot_ == "+" || mot_ == "-") {
    fautif_ = true;
  } else {
    ++mots_lus_;
    if (garde_le_dernier_) {
      dernier_mot_ = mot_;
      longueur_du_dernier_court_ = 0;
    }
  }
  mot_.clear();
  valeur_ = 0;
  negatif_ = false;
}

// Le mot, prolongé de c (déjà ajouté), peut-il encore être un entier :
// signe facultatif, chiffres, dans les bornes d'un int ? Sa valeur se tient
// au fil des chiffres : le chemin de chaque réponse ne refait pas le mot
// entier à chaque octet.
bool LecteurDeMots::prolonge_l_entier(char c) {
  if (mot_.size() == 1 && (c == '+' || c == '-')) {
    negatif_ = c == '-';
    return true;
  }
  if (c < '0' || c > '9') return false;
  constexpr long long AU_DELA = static_cast<long long>(INT_MAX) + 2;  // plus rien ne tient
  valeur_ = valeur_ >= AU_DELA ? AU_DELA : std::min(AU_DELA, valeur_ * 10 + (c - '0'));
  return valeur_ <= static_cast<long long>(INT_MAX) + (negatif_ ? 1 : 0);
}
