// Les questionnaires à travers le vrai juge, avec des réponses écrites
// d'avance (le juge lit des nombres, pas des lignes).
#include <gtest/gtest.h>

#include "tests/outils/processus.h"
#include "tests/outils/reference.h"

namespace {

// Les questions attendues : "a b" pour chaque paire, ou "i" par station.
std::string questions_paires(int mode) {
  std::string q = std::to_string(mode) + " 90601\n";
  for (int a = 0; a < 301; ++a)
    for (int b = 0; b < 301; ++b) q += std::to_string(a) + ' ' + std::to_string(b) + '\n';
  return q;
}

std::string questions_stations() {
  std::string q = "3 301\n";
  for (int i = 0; i < 301; ++i) q += std::to_string(i) + '\n';
  return q;
}

class Quiz : public ::testing::Test {
 protected:
  // Vérifie les questions, l'état de sortie, et rend le score.
  int score(const std::string& mode, const std::string& reponses) {
    const Resultat r = execute_juge({mode}, reponses, dossier_.chemin());
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie, mode == "3" ? questions_stations() : questions_paires(std::stoi(mode)));
    EXPECT_EQ(r.erreur.rfind("SCORE TOTAL ", 0), 0u) << r.erreur;
    EXPECT_FALSE(std::filesystem::exists(dossier_ / "trace.html"));
    return std::stoi(r.erreur.substr(12));
  }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Quiz, Adjacence) {
  EXPECT_EQ(score("1", reponses_adjacence()), 90601);
  EXPECT_EQ(score("1", repete("0\n", 90601)), 89879);
  EXPECT_EQ(score("1", repete("2 ", 90601)), 0);
  EXPECT_EQ(score("1", repete("-1\n", 90601)), 0);
  // Entrée vide : la réponse jamais lue n'est juste nulle part.
  EXPECT_EQ(score("1", ""), 0);
  // L'entrée s'arrête après « 0 » : toutes les questions suivantes valent 0.
  EXPECT_EQ(score("1", "0"), 89879);
  // Pas un nombre : l'extraction donne 0 une fois, puis ne lit plus rien.
  EXPECT_EQ(score("1", "x 1 1 1"), 89879);
  // Trop grand pour un int : la borne, juste nulle part.
  EXPECT_EQ(score("1", "99999999999 0 0"), 0);
}

TEST_F(Quiz, DistancesEtStationSuivante) {
  EXPECT_EQ(score("2", reponses_distances()), 90601);
  // Les réponses peuvent être coupées et groupées n'importe comment.
  std::string melange = reponses_distances();
  for (std::size_t i = 0; i < melange.size(); ++i)
    if (melange[i] == '\n' && i % 3 == 0)
      melange[i] = ' ';
    else if (melange[i] == ' ')
      melange[i] = '\n';
  EXPECT_EQ(score("2", melange), 90601);

  // Après la dernière réponse lue, « -5 -5 » : faux partout.
  EXPECT_EQ(score("2", "0 0"), 1);  // la suite est notée sur 0 0 : juste pour 0 0 seulement
  EXPECT_EQ(score("2", "0 0 " + repete("-5 -5 ", 7) + "1 8 -5 -5"), 2);
  EXPECT_EQ(score("2", "5 5  9 4  -5 -5"), 1);
  EXPECT_EQ(score("2", "0 0  9 282  -5 -5"), 2);
  EXPECT_EQ(score("2", "0 0  9 8  -5 -5"), 1);  // voisin hors des plus courts chemins
  EXPECT_EQ(score("2", "0 0  8 4  -5 -5"), 1);  // bonne suivante, mauvaise distance
  // Suivante hors du réseau : réponse fausse, jamais lue hors des tables.
  EXPECT_EQ(score("2", "0 0  9 5000"), 1);
  EXPECT_EQ(score("2", "0 0  9 -7"), 1);
  // Fin avant toute réponse, ou avant la première station suivante.
  EXPECT_EQ(score("2", ""), 0);
  EXPECT_EQ(score("2", "0"), 0);
}

TEST_F(Quiz, Terminaux) {
  EXPECT_EQ(score("3", reponses_terminaux()), 90601);
  EXPECT_EQ(score("3", repete("0\n", 301)), 59297);
  EXPECT_EQ(score("3", repete("1\n", 301)), 31304);
  EXPECT_EQ(score("3", ""), 0);
  EXPECT_EQ(score("3", "0"), 59297);
  EXPECT_EQ(score("3", "\t1\n\n"), 31304);
}
