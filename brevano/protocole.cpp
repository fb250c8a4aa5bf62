#include "brevano/protocole.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstring>

namespace {

using Traits = std::istream::traits_type;

// Les blancs de la locale « C », la seule que le juge utilise : l'espace,
// et de '\t' à '\r' (tabulations, fin de ligne, saut de page, retour).
bool est_blanc(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

// Au-delà, la valeur est de toute façon ramenée à une borne des int.
constexpr long long PLAFOND = 1LL << 32;

// Les zones de lecture et d'écriture d'un streambuf : ses pointeurs sont
// protégés, mais un pointeur vers membre nommé depuis une classe dérivée les
// atteint, c'est l'accès que le langage donne aux classes dérivées. Le juge
// lit et écrit ainsi en place, sans un appel virtuel par caractère ou par
// morceau. Jamais instanciée.
struct Zone : std::streambuf {
  static char* debut(std::streambuf& b) { return (b.*&Zone::gptr)(); }
  static char* fin(std::streambuf& b) { return (b.*&Zone::egptr)(); }
  static void avance(std::streambuf& b, const char* jusqu_a) {
    (b.*&Zone::gbump)(static_cast<int>(jusqu_a - debut(b)));
  }
  static char* place(std::streambuf& b) { return (b.*&Zone::pptr)(); }
  static std::ptrdiff_t place_libre(std::streambuf& b) { return (b.*&Zone::epptr)() - place(b); }
  static void remplit(std::streambuf& b, const char* jusqu_a) {
    (b.*&Zone::pbump)(static_cast<int>(jusqu_a - place(b)));
  }
};

// Un curseur sur la zone de lecture d'un streambuf quelconque (celui du
// juge, un std::stringbuf dans les tests) : les caractères déjà reçus sont
// lus en place, sans un appel de snextc() chacun ; il ne demande au tampon
// de se remplir (underflow) que lorsqu'il les a tous vus, et lui rend en
// partant la position atteinte.
class Curseur {
 public:
  explicit Curseur(std::streambuf& tampon)
      : tampon_(tampon), p_(Zone::debut(tampon)), fin_(Zone::fin(tampon)) {}
  ~Curseur() { Zone::avance(tampon_, p_); }
  Curseur(const Curseur&) = delete;
  Curseur& operator=(const Curseur&) = delete;

  // Le caractère courant ; faux à la fin de l'entrée.
  bool regarde(char& c) {
    if (p_ == fin_ && !recharge()) return false;
    c = *p_;
    return true;
  }
  void avance() { ++p_; }

 private:
  bool recharge() {
    Zone::avance(tampon_, p_);
    if (Traits::eq_int_type(tampon_.sgetc(), Traits::eof())) return false;
    p_ = Zone::debut(tampon_);
    fin_ = Zone::fin(tampon_);
    return true;
  }

  std::streambuf& tampon_;
  char* p_;
  char* fin_;
};

// Ce que l'extraction conclut d'un nombre lu : sa valeur, ramenée à une
// borne des int s'il en sort, et l'échec s'il n'avait aucun chiffre ou
// sortait des int. absolu est |valeur|, plafonné au-delà de PLAFOND.
std::ios::iostate conclut(bool chiffres, bool negatif, long long absolu, int& valeur) {
  if (!chiffres) {
    valeur = 0;
    return std::ios::failbit;
  }
  const long long lu = negatif ? -absolu : absolu;
  if (lu > INT_MAX || lu < INT_MIN) {
    valeur = negatif ? INT_MIN : INT_MAX;
    return std::ios::failbit;
  }
  valeur = static_cast<int>(lu);
  return std::ios::goodbit;
}

// Le cas de presque chaque réponse : des blancs (le tampon se remplit
// autant qu'il le faut pour les passer), puis le nombre (neuf chiffres au
// plus, il tient alors dans un int) et le caractère qui le suit, déjà tous
// dans la zone de lecture : lus d'un trait. Faux sinon, les blancs seuls
// consommés : la lecture pas à pas prend le relais.
bool extrait_en_place(std::streambuf& tampon, int& valeur) {
  const char* p = Zone::debut(tampon);
  const char* fin = Zone::fin(tampon);
  while (true) {
    while (p < fin && est_blanc(*p)) ++p;
    if (p < fin) break;
    Zone::avance(tampon, p);
    if (Traits::eq_int_type(tampon.sgetc(), Traits::eof())) return false;
    p = Zone::debut(tampon);
    fin = Zone::fin(tampon);
  }
  const char* const mot = p;
  const bool negatif = *p == '-';
  if (negatif || *p == '+') ++p;
  const char* const limite = fin - p > 9 ? p + 9 : fin;
  unsigned chiffre = 0;
  bool complet = p < limite && (chiffre = static_cast<unsigned char>(*p) - '0') <= 9;
  int absolu = static_cast<int>(chiffre);
  while (complet && ++p < limite && (chiffre = static_cast<unsigned char>(*p) - '0') <= 9)
    absolu = absolu * 10 + static_cast<int>(chiffre);
  complet = complet && p < fin && !est_chiffre(*p);
  Zone::avance(tampon, complet ? p : mot);
  if (complet) valeur = negatif ? -absolu : absolu;
  return complet;
}

// La lecture générale, caractère par caractère, à travers les remplissages
// du tampon ; faux (« fin ») dans l'état si l'entrée s'est terminée.
std::ios::iostate extrait(Curseur& curseur, int& valeur) {
  char c;
  do {
    if (!curseur.regarde(c)) return std::ios::eofbit | std::ios::failbit;
    if (!est_blanc(c)) break;
    curseur.avance();
  } while (true);
  const bool negatif = c == '-';
  bool encore = true;
  if (c == '-' || c == '+') {
    curseur.avance();
    encore = curseur.regarde(c);
  }
  bool chiffres = false;
  long long absolu = 0;
  while (encore && est_chiffre(c)) {
    chiffres = true;
    if (absolu <= PLAFOND) absolu = absolu * 10 + (c - '0');
    curseur.avance();
    encore = curseur.regarde(c);
  }
  return conclut(chiffres, negatif, absolu, valeur) |
         (encore ? std::ios::goodbit : std::ios::eofbit);
}

// Tous les autres cas : fin de l'entrée, nombre à cheval sur deux
// remplissages, trop long, absent ; et le flux déjà en échec. Hors du
// chemin de chaque réponse, qu'il alourdirait de registres à sauver.
[[gnu::noinline]] std::istream& lit_entier_pas_a_pas(std::istream& entree, int& valeur) {
  if (!entree.good()) {
    entree.setstate(std::ios::failbit);
    return entree;
  }
  std::ios::iostate etat;
  {
    Curseur curseur(*entree.rdbuf());
    etat = extrait(curseur, valeur);
  }
  if (etat != std::ios::goodbit) entree.setstate(etat);
  return entree;
}

}  // namespace

std::istream& lit_entier(std::istream& entree, int& valeur) {
  if (entree.rdstate() == std::ios::goodbit && extrait_en_place(*entree.rdbuf(), valeur))
    return entree;
  return lit_entier_pas_a_pas(entree, valeur);
}

namespace {

// L'écriture décimale de 0 à 999, calée à gauche, et sa longueur.
struct Decimal {
  char chiffres[3];
  unsigned char longueur;
};

constexpr std::array<Decimal, 1000> DECIMAUX = [] {
  std::array<Decimal, 1000> table{};
  for (int n = 0; n < 1000; ++n) {
    Decimal& d = table[static_cast<std::size_t>(n)];
    if (n >= 100) d.chiffres[d.longueur++] = static_cast<char>('0' + n / 100);
    if (n >= 10) d.chiffres[d.longueur++] = static_cast<char>('0' + n / 10 % 10);
    d.chiffres[d.longueur++] = static_cast<char>('0' + n % 10);
  }
  return table;
}();

// Presque tous les nombres écrits sont des stations (0 à 300) : lus dans la
// table, trois octets copiés d'un coup ; les autres (scores, -1, -2) passent
// par to_chars. Il faut au moins 11 caractères de place.
inline char* ecrit_nombre(char* p, int n) {
  if (n < 0 || n > 999) return std::to_chars(p, p + 11, n).ptr;
  const Decimal& d = DECIMAUX[static_cast<std::size_t>(n)];
  std::memcpy(p, d.chiffres, 3);
  return p + d.longueur;
}

// Une ligne du protocole, écrite en place dans la zone d'écriture du flux
// quand elle y tient (toujours pour le juge, dont le tampon se vide à chaque
// ligne), dans une ligne à part sinon ; puis vidée. Sans les sentinelles de
// write() et flush() : c'est le chemin de chaque question.
class LigneDeSortie {
 public:
  static constexpr std::ptrdiff_t LONGUEUR_MAX = 24;  // deux int, un blanc, la fin de ligne

  explicit LigneDeSortie(std::ostream& sortie)
      : sortie_(sortie),
        tampon_(sortie.rdbuf()),
        debut_(tampon_ && Zone::place_libre(*tampon_) >= LONGUEUR_MAX ? Zone::place(*tampon_)
                                                                      : a_part_) {}

  char* debut() { return debut_; }

  void termine(char* fin) {
    *fin++ = '\n';
    if (tampon_ == nullptr || !sortie_.good()) {
      sortie_.setstate(std::ios::badbit);
      return;
    }
    bool ecrite = true;
    if (debut_ == a_part_) {
      ecrite = tampon_->sputn(a_part_, fin - a_part_) == fin - a_part_;
    } else {
      Zone::remplit(*tampon_, fin);
    }
    if (!ecrite || tampon_->pubsync() != 0) sortie_.setstate(std::ios::badbit);
  }

 private:
  std::ostream& sortie_;
  std::streambuf* tampon_;
  char a_part_[LONGUEUR_MAX];
  char* debut_;
};

}  // namespace

void ecrit_ligne_nombres(std::ostream& sortie, int a) {
  LigneDeSortie ligne(sortie);
  ligne.termine(ecrit_nombre(ligne.debut(), a));
}

void ecrit_ligne_nombres(std::ostream& sortie, int a, int b) {
  LigneDeSortie ligne(sortie);
  char* fin = ecrit_nombre(ligne.debut(), a);
  *fin++ = ' ';
  ligne.termine(ecrit_nombre(fin, b));
}
