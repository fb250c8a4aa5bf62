#include "brevano/lecteur_de_mots.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool LecteurDeMots::lit(const char* s, std::size_t n) {
  if (rapide_) {
    const std::size_t simples = lignes_simples(s, n);
    s += simples;
    n -= simples;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (c == '\n') {
      termine_le_mot();
      if (fautif_) return true;
      ligne_.clear();
      continue;
    }
    if (ligne_.size() < LIGNE_GARDEE) ligne_ += c;
    if (est_blanc(c)) {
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

// Le cas de presque toutes les réponses : des lignes entières de nombres
// d'au plus neuf chiffres, séparés d'une espace, au début d'une ligne. Le
// chemin octet par octet n'y trouverait rien à dire ; on compte leurs mots
// d'un coup. Rend le nombre d'octets de ces lignes, au début de s.
std::size_t LecteurDeMots::lignes_simples(const char* s, std::size_t n) {
  if (!mot_.empty() || !ligne_.empty() || fautif_) return 0;
  std::size_t faites = 0, mots = 0, chiffres = 0, mots_de_la_ligne = 0;
  std::size_t debut_du_mot = 0, debut_du_dernier = 0, fin_du_dernier = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9' && chiffres < 9) {
      if (chiffres++ == 0) debut_du_mot = i;
      continue;
    }
    if (chiffres == 0 || (c != ' ' && c != '\n')) break;
    chiffres = 0;
    ++mots_de_la_ligne;
    if (c == '\n') {
      mots += mots_de_la_ligne;
      mots_de_la_ligne = 0;
      faites = i + 1;
      debut_du_dernier = debut_du_mot;
      fin_du_dernier = i;
    }
  }
  if (faites == 0) return 0;
  mots_lus_ += static_cast<long>(mots);
  if (garde_le_dernier_) {
    longueur_du_dernier_court_ = fin_du_dernier - debut_du_dernier;
    std::memcpy(dernier_court_, s + debut_du_dernier, longueur_du_dernier_court_);
  }
  return faites;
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
