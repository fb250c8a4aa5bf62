// Le vrai juge : ligne de commande, mode d'emploi, ouverture et export DOT.
#include <gtest/gtest.h>

#include <set>

#include "commun/reseau.h"
#include "tests/outils/processus.h"

namespace {

// Compared whole with the judge's error output, so spacing, accents and the final newline all
// count. NumeroDePartieRefuse expects this same text right after its own message.
const std::string MODE_EMPLOI =
    "Usage: ./brevano <mode> <no_partie>\n"
    "mode est un entier de  1 à 5\n"
    "et no_partie est optionel. Dans ce cas seulement cette partie est jouée.\n";

class LigneDeCommande : public ::testing::Test {
 protected:
  Resultat juge(const std::vector<std::string>& arguments, const std::string& entree = "") {
    return execute_juge(arguments, entree, dossier_.chemin());
  }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(LigneDeCommande, MauvaisNombreDArguments) {
  // No argument, then three: one too few and one too many. Only the first element names its type,
  // since the loop could not deduce one from bare braces.
  for (const auto& arguments : {std::vector<std::string>{}, {"1", "2", "3"}}) {
    const Resultat r = juge(arguments);
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, MODE_EMPLOI);
  }
}

TEST_F(LigneDeCommande, NumeroDePartieRefuse) {
  // Two negatives, the first number above the accepted maximum, the one after it, and one too long
  // for 64 bits. LignesDOuverture plays 2147483645, the accepted side of the limit.
  for (std::string no : {"-1", "-5", "2147483646", "2147483647", "99999999999999999999"}) {
    const Resultat r = juge({"4", no});
    EXPECT_EQ(r.statut, 1) << no;
    EXPECT_EQ(r.sortie, "") << no;
    EXPECT_EQ(r.erreur,
              "le numéro de partie doit être un nombre entier de 0 à 2147483645\n" + MODE_EMPLOI)
        << no;
  }
}

TEST_F(LigneDeCommande, LignesDOuverture) {
  struct Cas {
    std::vector<std::string> arguments;
    std::string ouverture;
  };
  // A mode is read from its leading digits (3abc opens as 3), and one too large becomes
  // 2147483647. Modes 7 and -3 still open 1000 games; a game number brings the count down to 1.
  for (const Cas& c : {Cas{{"1"}, "1 90601\n"}, Cas{{"2"}, "2 90601\n"}, Cas{{"3abc"}, "3 301\n"},
                       Cas{{"4"}, "4 1000\n"}, Cas{{"4", "7"}, "4 1\n"}, Cas{{"7"}, "7 1000\n"},
                       Cas{{"-3"}, "-3 1000\n"}, Cas{{"5", "2147483645"}, "5 1\n"},
                       Cas{{"99999999999999999999"}, "2147483647 1000\n"}}) {
    const Resultat r = juge(c.arguments);
    EXPECT_EQ(r.sortie.substr(0, c.ouverture.size()), c.ouverture) << c.ouverture;
  }
}

TEST_F(LigneDeCommande, ExportDot) {
  const Resultat r = juge({"0"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur, "SCORE TOTAL 0\n");
  const auto l = lignes(r.sortie);
  // 1 opening line + 301 stations + 361 links + 1 closing brace = 664. Station k is therefore at
  // l[k + 1], and the links start at l[302].
  ASSERT_EQ(l.size(), 664u);
  const std::string debut =
      "graph G {\n0 [label=\"0:Boulogne-Jean-Jaurès\"]\n1 [label=\"1:Duroc\"]\n"
      "2 [label=\"2:Cluny-La Sorbonne\"]\n";
  EXPECT_EQ(r.sortie.substr(0, debut.size()), debut);
  const std::string transition =
      "300 [label=\"300:Javel-André-Citroen\"]\n0 -- 8\n0 -- 4\n0 -- 282\n"
      "1 -- 294\n1 -- 297\n1 -- 89\n1 -- 54\n";
  EXPECT_NE(r.sortie.find(transition), std::string::npos);
  EXPECT_EQ(l[11], "10 [label=\"10:Jourdain\"]");
  EXPECT_EQ(l[12], "11 [label=\"11:Goncourt (Hôpital Saint-Louis)\"]");
  EXPECT_EQ(l[662], "299 -- 300");
  EXPECT_EQ(l[663], "}");

  // Chaque liaison une fois, depuis sa plus petite extrémité, dans l'ordre des listes.
  std::vector<std::string> aretes;
  for (int k = 0; k < NB_STATIONS; ++k)
    for (int b : graph[k])
      if (k < b) aretes.push_back(std::to_string(k) + " -- " + std::to_string(b));
  ASSERT_EQ(aretes.size(), 361u);
  EXPECT_EQ(std::vector<std::string>(l.begin() + 302, l.end() - 1), aretes);

  // Le numéro de partie ne change rien hors du jeu.
  EXPECT_EQ(juge({"0", "12"}).sortie, r.sortie);
  // A mode that is not a number gives the same export as 0.
  EXPECT_EQ(juge({"x"}).sortie, r.sortie);
}
