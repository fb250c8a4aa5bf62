// Le voleur : station de départ, fuite (mode 4) et marche au hasard.
#include "commun/voleur.h"

#include <gtest/gtest.h>

#include "commun/aleatoire.h"
#include "tests/outils/reference.h"

class Voleur : public ::testing::Test {
 protected:
  void SetUp() override {
    construit_tables_une_fois();
    voleur = dernier_voleur = partie = 0;
    graine_aleatoire(75010);
  }
  // Nombre de tirages consommés depuis la graine (au plus 10).
  static int tirages_consommes() {
    const int suivant = tirage_aleatoire();
    graine_aleatoire(75010);
    int n = 0;
    while (n < 10 && tirage_aleatoire() != suivant) ++n;
    return n;
  }
};

TEST_F(Voleur, DepartSautantLesStationsOccupees) {
  struct Cas {
    int partie_avant;
    std::vector<int> gendarmes;
    int voleur_attendu;
    int partie_apres;
  };
  const Cas cas[] = {
      {0, {100, 100}, 1, 1},  // série complète : position 1 de la réserve, Duroc
      {0, {1, 100}, 2, 2},    // un gendarme sur la première essayée
      {0, {2, 1}, 3, 3},      // deux positions de suite occupées : trois essais
      {196, {8, 8}, 0, 197},  // partie numéro 197 : retour à la position 0
      {-1, {8, 8}, 0, 0},     // partie numéro 0
      {195, {8, 8}, 300, 196},
  };
  for (const Cas& c : cas) {
    partie = c.partie_avant;
    gendarme = c.gendarmes;
    init_voleur();
    EXPECT_EQ(voleur, c.voleur_attendu) << "partie " << c.partie_avant;
    EXPECT_EQ(partie, c.partie_apres) << "partie " << c.partie_avant;
  }
}

TEST_F(Voleur, FuiteVersLePlusLoinPuisLePlusPetitNumero) {
  struct Cas {
    int depart;
    std::vector<int> gendarmes;
    int arrivee;
  };
  const Cas cas[] = {
      {1, {0, 2}, 54},   // 294 et 54 à 6 sauts : 54, bien que 294 vienne en tête de liste
      {0, {282, 4}, 4},  // voisins non terminaux tous occupés ; 8, terminal, jamais pris
      {3, {8, 8}, 300},
  };
  for (const Cas& c : cas) {
    voleur = c.depart;
    gendarme = c.gendarmes;
    deplace_voleur(4);
    EXPECT_EQ(voleur, c.arrivee) << "depuis " << c.depart;
    EXPECT_EQ(dernier_voleur, c.depart);
  }
  EXPECT_EQ(tirages_consommes(), 0) << "la fuite ne tire aucun nombre";
}

TEST_F(Voleur, RejointParUnGendarmeIlNeBougePlus) {
  voleur = 5;
  dernier_voleur = 7;
  gendarme = {100, 5};
  deplace_voleur(5);
  EXPECT_EQ(voleur, 5);
  EXPECT_EQ(dernier_voleur, 7);
  EXPECT_EQ(tirages_consommes(), 0);
}

TEST_F(Voleur, HasardSansRetourEnArriere) {
  // Mirabeau n'a que deux voisins : venant de 9, il va en 300, et le tirage
  // est consommé quand même.
  voleur = 3;
  dernier_voleur = 9;
  gendarme = {8, 8};
  deplace_voleur(5);
  EXPECT_EQ(voleur, 300);
  EXPECT_EQ(dernier_voleur, 3);
  EXPECT_EQ(tirages_consommes(), 1);

  // Premier coup d'une série : dernier_voleur vaut encore 0, donc depuis la
  // Porte d'Auteuil (voisins 285 et 0) le voleur ne peut aller qu'en 285.
  voleur = 4;
  dernier_voleur = 0;
  deplace_voleur(7);
  EXPECT_EQ(voleur, 285);
}

TEST_F(Voleur, AuHasardIlPeutMarcherSurUnGendarme) {
  voleur = 3;
  dernier_voleur = 9;
  gendarme = {300, 300};
  deplace_voleur(-3);
  EXPECT_EQ(voleur, 300);
}
