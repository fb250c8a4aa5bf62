// Le lecteur de mots du guet : ce qu'il conclut d'une ligne (les entiers
// comptés, le mot fautif et sa ligne) ne dépend ni du chemin (le rapide,
// mot à mot, ou octet par octet) ni de la façon dont les lectures découpent
// la ligne. Et la borne des lignes sans fin, tenue morceau par morceau.
#include "brevano/lecteur_de_mots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brevano/ligne_sans_fin.h"

namespace {

// Ce qu'on peut observer du lecteur, et s'il a signalé une ligne fautive.
struct Etat {
  long mots = 0;
  bool fautif = false, au_milieu = false, signale = false;
  std::string ligne, dernier;
  bool operator==(const Etat&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Etat& e) {
  return o << "{mots " << e.mots << ", fautif " << e.fautif << ", au milieu " << e.au_milieu
           << ", signalé " << e.signale << ", ligne « " << e.ligne << " », dernier « " << e.dernier
           << " »}";
}

// Lit les morceaux comme le guet : plus rien après la ligne fautive signalée.
Etat lit(LecteurDeMots::Chemin chemin, const std::vector<std::string>& morceaux) {
  LecteurDeMots l(chemin);
  Etat e;
  for (const std::string& m : morceaux)
    if (!e.signale) e.signale = l.lit(m.data(), m.size());
  e.mots = l.mots_lus();
  e.fautif = l.fautif();
  e.au_milieu = l.au_milieu_d_un_mot();
  e.ligne = l.ligne();
  e.dernier = l.dernier_mot();
  return e;
}

struct CasDeLigne {
  std::string texte;
  long mots;
  bool fautif;
  std::string ligne_signalee;  // vide : rien de signalé
};

const std::string LONGUE(300, 'x');

const CasDeLigne CAS_DE_LIGNES[] = {
    {"0\n", 1, false, ""},
    {"12 34\n", 2, false, ""},
    {"1 2\n3 4\n5 6\n", 6, false, ""},
    {"  7\t8\r\n\n\n9\n", 3, false, ""},
    {"+5 -7\n", 2, false, ""},
    {"123456789 1234567890\n", 2, false, ""},
    {"2147483647 -2147483648\n", 2, false, ""},
    {"0000000000000000000042\n", 1, false, ""},
    {"1 2 3 4 5 6 7 8 9 10 11 12\n", 12, false, ""},
    {"5", 0, false, ""},
    {"7 8 ", 2, false, ""},
    {"2147483648\n", 0, true, "2147483648"},
    {"-2147483649 3\n", 0, true, "-2147483649 3"},
    {"1.0\n", 0, true, "1.0"},
    {"debug: question 0 0\n0\n", 0, true, "debug: question 0 0"},
    {"0 x\n1\n", 1, true, "0 x"},
    {"4 5\n6 x7\n", 3, true, "6 x7"},
    {"-\n", 0, true, "-"},
    {"+ 3\n", 0, true, "+ 3"},
    {"3 -+4\n", 1, true, "3 -+4"},
    {"9 abc", 1, true, ""},
    {LONGUE + "\n", 0, true, LONGUE.substr(0, LecteurDeMots::LIGNE_GARDEE)},
};

}  // namespace

TEST(LecteurDeMots, CeQuIlConclutDUneLigne) {
  for (const CasDeLigne& c : CAS_DE_LIGNES) {
    const Etat e = lit(LecteurDeMots::Chemin::rapide, {c.texte});
    EXPECT_EQ(e.mots, c.mots) << c.texte;
    EXPECT_EQ(e.fautif, c.fautif) << c.texte;
    EXPECT_EQ(e.signale, !c.ligne_signalee.empty()) << c.texte;
    if (e.signale) {
      EXPECT_EQ(e.ligne, c.ligne_signalee) << c.texte;
    }
  }
}

// Chaque découpage en deux et en trois lectures, les deux chemins : le même
// état que la ligne lue d'un bloc octet par octet.
TEST(LecteurDeMots, LesDeuxCheminsConcordentPourChaqueDecoupage) {
  for (const CasDeLigne& c : CAS_DE_LIGNES) {
    const std::string& t = c.texte;
    const Etat reference = lit(LecteurDeMots::Chemin::octet_par_octet, {t});
    for (std::size_t i = 0; i <= t.size(); ++i) {
      for (std::size_t j = i; j <= t.size(); ++j) {
        const std::vector<std::string> morceaux = {t.substr(0, i), t.substr(i, j - i), t.substr(j)};
        for (const auto chemin :
             {LecteurDeMots::Chemin::rapide, LecteurDeMots::Chemin::octet_par_octet}) {
          ASSERT_EQ(lit(chemin, morceaux), reference)
              << "« " << t << " » coupé en " << i << " et " << j << ", chemin "
              << (chemin == LecteurDeMots::Chemin::rapide ? "rapide" : "octet par octet");
        }
      }
    }
  }
}

// La borne atteinte juste : la ligne a exactement LIGNE_MAX_DU_CANDIDAT
// octets, quelle que soit la taille des morceaux ; une fin de ligne remet le
// compte à zéro, où qu'elle tombe.
TEST(LigneSansFin, LaBorneEstAtteinteJuste) {
  constexpr std::size_t MAX = LIGNE_MAX_DU_CANDIDAT;
  for (const std::size_t morceau : {std::size_t{1000}, std::size_t{65536}, MAX - 1, MAX, MAX + 7}) {
    CompteDeLigne compte;
    const std::string espaces(morceau, ' ');
    std::size_t passes = 0;
    while (!compte.depassee()) {
      const std::size_t admis = compte.admet(espaces.data(), espaces.size());
      passes += admis;
      ASSERT_TRUE(admis == morceau || compte.depassee());
    }
    EXPECT_EQ(passes, MAX) << "morceaux de " << morceau;
  }
  struct Suite {
    std::vector<std::string> morceaux;
    bool depassee;
  };
  const std::string presque(MAX - 1, '7');
  const Suite suites[] = {
      {{presque, "\n", presque, "\n"}, false},
      {{presque + "\n" + presque, "\n"}, false},
      {{presque, "8"}, true},
      {{"1\n" + presque, "8\n"}, true},
      {{presque.substr(0, 10), "\n", presque, "\n9"}, false},
      {{"3 4\n", presque.substr(0, MAX / 2), presque.substr(0, MAX / 2) + "\n"}, true},
  };
  for (const Suite& s : suites) {
    CompteDeLigne compte;
    for (const std::string& m : s.morceaux) compte.admet(m.data(), m.size());
    EXPECT_EQ(compte.depassee(), s.depassee) << s.morceaux.size() << " morceaux";
  }
}
