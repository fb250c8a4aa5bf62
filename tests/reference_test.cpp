// Les données du réseau gardées par des fichiers de référence tenus hors du
// code (tests/donnees) : l'export complet du mode 0 (noms, liaisons), et la
// sortie et le journal d'une série complète du mode 5 contre deux gendarmes
// immobiles, qui laissent le voleur parcourir le réseau 100 000 rondes
// durant. Deux voisins échangés dans une seule liste suffisent à changer
// l'une ou l'autre, alors que les tests qui bâtissent leurs attentes à partir
// du réseau lui-même n'y voient rien.
#include <gtest/gtest.h>

#include "tests/outils/processus.h"

namespace {

const std::string DONNEES = TESTS_DONNEES;

}  // namespace

TEST(Reference, LExportDuMode0EstCeluiDeReference) {
  DossierTemporaire d;
  const Resultat r = execute_juge({"0"}, "", d.chemin());
  EXPECT_EQ(r.statut, 0);
  EXPECT_TRUE(r.sortie == lit_fichier(DONNEES + "/export-mode0.txt"))
      << "l'export du réseau a changé";
}

TEST(Reference, UneSerieDuMode5EstCelleDeReference) {
  DossierTemporaire d;
  const Resultat r = execute_juge({"5"}, repete("17 8\n", 100000), d.chemin());
  EXPECT_EQ(r.statut, 0);
  const Resultat attendue =
      execute({"/bin/gzip", "-dc", DONNEES + "/mode5-gendarmes-17-8.sortie.gz"}, "", d.chemin());
  ASSERT_EQ(attendue.statut, 0);
  EXPECT_TRUE(r.sortie == attendue.sortie) << "les positions du voleur ont changé";
  EXPECT_TRUE(r.erreur == lit_fichier(DONNEES + "/mode5-gendarmes-17-8.journal.txt"))
      << "le journal de la série a changé";
}
