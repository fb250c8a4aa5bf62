// Les modes joués en mémoire, sur des flux fournis : ce que font aussi les
// cibles de fuzzing. Une partie courte et un questionnaire suffisent ; les
// détails se vérifient à travers le vrai juge.
#include "brevano/modes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "brevano/arbitre.h"
#include "brevano/rapport.h"
#include "commun/aleatoire.h"
#include "commun/voleur.h"
#include "tests/outils/processus.h"
#include "tests/outils/reference.h"

namespace {

struct Execution {
  int statut;
  int score;
  std::string sortie, journal;
};

// Comme main avec un numéro de partie, dans un répertoire à part pour trace.html.
Execution execute_en_memoire(int mode, int no_partie, const std::string& entree) {
  construit_tables_une_fois();
  DossierTemporaire dossier;
  const auto ici = std::filesystem::current_path();
  std::filesystem::current_path(dossier.chemin());
  graine_aleatoire(75010);
  voleur = dernier_voleur = 0;
  partie = no_partie - 1;
  nb_parties = 1;
  for (auto& piece : trace) piece.clear();
  std::istringstream in(entree);
  std::ostringstream out, log;
  Execution e{0, 0, "", ""};
  e.statut = execute_mode(mode, in, out, log, e.score);
  std::filesystem::current_path(ici);
  e.sortie = out.str();
  e.journal = log.str();
  return e;
}

}  // namespace

TEST(Modes, PartieEnMemoire) {
  const Execution e = execute_en_memoire(4, 1, "294 0\n1 0\n");
  EXPECT_EQ(e.statut, 0);
  EXPECT_EQ(e.score, 990);
  EXPECT_EQ(e.sortie, "4 1\n1\n-1\n");
  EXPECT_EQ(lignes(e.journal).at(2), "partie 1 gagnée au bout de 2 rondes");

  const Execution arret = execute_en_memoire(4, 1, "3 17\n5 17\n");
  EXPECT_EQ(arret.statut, 1);
  EXPECT_EQ(lignes(arret.journal).back(),
            "déplacement non autorisé (hors voisinage) [ 3 17 ] vers [ 5 17 ]");
}

TEST(Modes, QuestionnaireEnMemoire) {
  const Execution e = execute_en_memoire(3, 1, reponses_terminaux());
  EXPECT_EQ(e.statut, 0);
  EXPECT_EQ(e.score, 90601);
  EXPECT_EQ(lignes(e.sortie).size(), 302u);
}
