// Entrées hostiles à travers le vrai juge : une ligne par cas, avec le
// message attendu, l'état de sortie, et une page trace.html jamais touchée.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/outils/processus.h"

namespace {

// Une première partie complète et perdue, gendarmes garés en cul-de-sac.
const std::string PREMIERE_PARTIE = repete("8 17\n", 100);

// One run of the judge. The strings in arguments follow the program name, entree is fed to its
// standard input, and message is a fragment looked up in its error output, so a row may leave out
// whatever comes before it.
struct Cas {
  std::vector<std::string> arguments;
  std::string entree;
  std::string message;
  // Rows that give no fourth value expect a failure with status 1.
  int statut = 1;
};

// The upper bound is INT_MAX - 2. The rows with 2147483646 and 2147483647 sit just above it, and
// PlusGrandNumeroDePartieAccepte covers the bound itself.
const std::string NUMERO = "le numéro de partie doit être un nombre entier de 0 à 2147483645\n";
const std::string HORS_RESEAU = ", qui n'est pas une station (de 0 à 300)\n";
const std::string PAS_UN_ENTIER = "était attendue, mais ce qui suit n'est pas un nombre entier\n";
// Only the start of a message: each row adds the gendarme's number and the ending.
const std::string FIN = "l'entrée s'est terminée alors que la station du gendarme ";

// Numbers are read in pairs, one pair per round, so in "8 17 8 -1" the fourth is gendarme 2 in
// round 2. After the 100 pairs of PREMIERE_PARTIE, the next number belongs to game 2. "12abc"
// blames gendarme 2, because 12 is taken for gendarme 1 and reading then stops on "abc". 100000
// fits in an int and is reported as off the network, while 99999999999 does not fit and gets its
// own message. These rows use the strings above, which must stay defined before them.
const Cas CAS[] = {
    {{"4", "-1"}, "", NUMERO},
    {{"4", "-5"}, "", NUMERO},
    {{"5", "2147483646"}, "", NUMERO},
    {{"5", "2147483647"}, "", NUMERO},
    {{"4", "999999999999999999999999999999"}, "", NUMERO},
    {{"4", "1"}, "-1 0\n", "ronde 1 : le gendarme 1 est envoyé sur -1" + HORS_RESEAU},
    {{"4", "1"}, "0 301\n", "ronde 1 : le gendarme 2 est envoyé sur 301" + HORS_RESEAU},
    {{"5", "1"}, "100000 0\n", "ronde 1 : le gendarme 1 est envoyé sur 100000" + HORS_RESEAU},
    {{"4", "1"}, "8 17 8 -1\n", "ronde 2 : le gendarme 2 est envoyé sur -1" + HORS_RESEAU},
    {{"4", "1"}, "8 17 301 17\n", "ronde 2 : le gendarme 1 est envoyé sur 301" + HORS_RESEAU},
    {{"5"},
     PREMIERE_PARTIE + "8 17 8 100000",
     "partie 2, ronde 2 : le gendarme 2 est envoyé sur 100000" + HORS_RESEAU},
    {{"4", "1"}, "a 0\n", "partie 1, ronde 1 : la station du gendarme 1 " + PAS_UN_ENTIER},
    {{"4", "1"}, "- 0\n", "partie 1, ronde 1 : la station du gendarme 1 " + PAS_UN_ENTIER},
    {{"4", "1"}, "12abc\n", "partie 1, ronde 1 : la station du gendarme 2 " + PAS_UN_ENTIER},
    {{"4", "1"}, "", "partie 1, ronde 1 : " + FIN + "1 était attendue\n"},
    {{"4", "1"}, "8 17\n8 x\n", "partie 1, ronde 2 : la station du gendarme 2 " + PAS_UN_ENTIER},
    {{"4", "1"}, "8 17\n+\n", "partie 1, ronde 2 : la station du gendarme 1 " + PAS_UN_ENTIER},
    {{"4", "1"},
     "8 17\n8 17 12abc",
     "partie 1, ronde 3 : la station du gendarme 2 " + PAS_UN_ENTIER},
    {{"4", "1"}, "8 17\n8", "partie 1, ronde 2 : " + FIN + "2 était attendue\n"},
    {{"5"}, PREMIERE_PARTIE + "z", "partie 2, ronde 1 : la station du gendarme 1 " + PAS_UN_ENTIER},
    {{"5"},
     PREMIERE_PARTIE + "8 17 -",
     "partie 2, ronde 2 : la station du gendarme 1 " + PAS_UN_ENTIER},
    {{"5"},
     PREMIERE_PARTIE + "8 17 8 17 12abc",
     "partie 2, ronde 3 : la station du gendarme 2 " + PAS_UN_ENTIER},
    {{"5"}, PREMIERE_PARTIE, "partie 2, ronde 1 : " + FIN + "1 était attendue\n"},
    {{"4", "1"},
     "99999999999 0\n",
     "partie 1, ronde 1 : la station du gendarme 1 reçue dépasse les limites d'un entier\n"},
    {{"4", "1"},
     "8 17 8 -99999999999\n",
     "partie 1, ronde 2 : la station du gendarme 2 reçue dépasse les limites d'un entier\n"},
};

}  // namespace

TEST(EntreesHostiles, MessageStatutEtPageIntacte) {
  for (const Cas& c : CAS) {
    for (bool page_ancienne : {false, true}) {
      DossierTemporaire dossier;
      // The temporary stream is destroyed at the end of this statement, so the old page is on disk
      // before the judge starts.
      if (page_ancienne) std::ofstream(dossier / "trace.html") << "ancienne";
      const Resultat r = execute_juge(c.arguments, c.entree, dossier.chemin());
      // Inputs built on PREMIERE_PARTIE exceed 500 characters, so the label keeps the last 20,
      // where the faulty part is. The subtraction runs only above 40 characters and cannot wrap
      // around.
      const std::string cas =
          c.arguments[0] + " | " + c.entree.substr(c.entree.size() > 40 ? c.entree.size() - 20 : 0);
      EXPECT_EQ(r.statut, c.statut) << cas;
      EXPECT_NE(r.erreur.find(c.message), std::string::npos) << cas << "\n" << r.erreur;
      if (c.statut != 0) {
        EXPECT_EQ(r.erreur.find("SCORE TOTAL"), std::string::npos) << cas;
      }
      if (page_ancienne) {
        EXPECT_EQ(lit_fichier(dossier / "trace.html"), "ancienne") << cas;
      } else {
        EXPECT_FALSE(std::filesystem::exists(dossier / "trace.html")) << cas;
      }
    }
  }
}

TEST(EntreesHostiles, PlusGrandNumeroDePartieAccepte) {
  DossierTemporaire dossier;
  // With a game number, one game of 100 rounds is enough to finish with status 0. The table shows
  // that "5" alone goes on to ask for game 2 after the same input.
  const Resultat r = execute_juge({"5", "2147483645"}, repete("8 17\n", 100), dossier.chemin());
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(lignes(r.sortie).size(), 101u);
  EXPECT_NE(r.erreur.find("SCORE TOTAL 0\n"), std::string::npos);
}

TEST(EntreesHostiles, RepertoireEnLectureSeule) {
  DossierTemporaire dossier;
  namespace fs = std::filesystem;
  // This replaces the whole mode and leaves no write bit for anyone. The bits for others let
  // nobody enter the directory when the test runs as root.
  fs::permissions(dossier.chemin(), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  // root écrit partout : le juge tourne alors sous l'utilisateur nobody.
  std::vector<std::string> commande{BREVANO_CHEMIN, "4", "1"};
  if (geteuid() == 0) {
    commande.insert(commande.begin(),
                    {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const Resultat r = execute(commande, "294 0\n1 0\n", dossier.chemin());
  // setpriv returns 126 or 127 when it cannot execute the judge, which says nothing about the
  // judge's behaviour, so this check comes before the expectations.
  if (r.statut >= 126) GTEST_SKIP() << "le juge n'est pas accessible à nobody ici : " << r.erreur;
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // A page that cannot be written does not fail the game: the status stays 0, and searching both
  // lines as one string also requires the score to follow the warning directly.
  EXPECT_NE(r.erreur.find("impossible d'écrire trace.html : permission refusée\nSCORE TOTAL 990\n"),
            std::string::npos)
      << r.erreur;
}
