// brevano-duel à travers les vrais programmes : le juge contre le candidat
// d'exemple, puis contre des candidats qui se conduisent mal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace {

// Runs the real brevano-duel binary as a subprocess and checks three things: its exit status, the
// exact wording on its error stream, and the files it leaves behind. Tests reach it through
// duel(), which puts the binary's path ahead of the arguments, or through contre_shell(), which
// also appends an inline /bin/sh script as the candidate and hands over to duel(). GoogleTest
// builds a fresh fixture for each test, so runs inside one test share a working directory while
// separate tests do not.
class Duel : public ::testing::Test {
 protected:
  // Takes its vector by value because it inserts the program path at the front. The run happens
  // inside dossier_, which is why relative names such as journal.txt or trace.html are later read
  // back from there.
  Resultat duel(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), BREVANO_DUEL_CHEMIN);
    return execute(arguments, "", dossier_.chemin());
  }
  // Un candidat écrit en shell, pour les mauvaises conduites.
  Resultat contre_shell(const std::vector<std::string>& avant, const std::string& script) {
    std::vector<std::string> arguments = avant;
    // The whole script travels as one argument after -c, so its spaces, quotes and semicolons
    // reach the shell untouched.
    arguments.insert(arguments.end(), {"--", "/bin/sh", "-c", script});
    return duel(arguments);
  }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Duel, LeCandidatDExempleReussitLesQuestionnaires) {
  for (std::string mode : {"1", "2", "3"}) {
    const Resultat r = duel({mode, "--", CANDIDAT_CHEMIN});
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    const auto l = lignes(r.erreur);
    // Exactly six lines: any extra remark about a perfect run fails here. ASSERT, because the
    // indexing below would read past a shorter vector.
    ASSERT_EQ(l.size(), 6u) << r.erreur;
    // 90601 is 301 × 301. The unprefixed line comes from the judge, and the next one is
    // brevano-duel's own repetition of it.
    EXPECT_EQ(l[0], "SCORE TOTAL 90601");
    EXPECT_EQ(l[1], "brevano-duel : SCORE TOTAL 90601");
    EXPECT_EQ(l[2], "brevano-duel : juge terminé avec le statut 0");
    EXPECT_EQ(l[3], "brevano-duel : candidat terminé avec le statut 0");
    EXPECT_TRUE(l[4].starts_with("brevano-duel : durée ")) << l[4];
    // Timings and memory vary from run to run, so only the wording around the figures is checked.
    EXPECT_TRUE(contient(l[4], " s de calcul, ") && contient(l[4], " Mio de mémoire au plus"));
    EXPECT_EQ(l[5], "brevano-duel : état de sortie 0");
  }
}

TEST_F(Duel, SeriesCompletesDuCandidatDExemple) {
  for (std::string mode : {"4", "5"}) {
    const Resultat r = duel({"--journal", "journal.txt", mode, "--", CANDIDAT_CHEMIN});
    EXPECT_EQ(r.statut, 0) << r.erreur;
    const auto journal = lignes(lit_fichier(dossier_ / "journal.txt"));
    int perdues = 0;
    // contient yields a bool, so each matching line adds one.
    for (const auto& l : journal) perdues += contient(l, " perdue au bout de 100 rondes");
    EXPECT_LT(perdues, 100) << "le candidat d'exemple gagne presque toujours";
    // Each lost game accounts for one line beyond the 1000, and two lines close the journal: the
    // trace notice, then the summary. With 3 losses that makes 1005. The ASSERT also protects the
    // end()[-2] and back() accesses that follow.
    ASSERT_EQ(journal.size(), 1000u + perdues + 2);
    EXPECT_EQ(journal.end()[-2], "trace de la première partie écrite sur trace.html");
    EXPECT_EQ(lignes(r.erreur)[0], "brevano-duel : " + journal.back());
    // The wording agrees with the count: 0 gives "1000 gagnées, aucune perdue", 1 gives "999
    // gagnées, 1 perdue", 4 gives "996 gagnées, 4 perdues".
    EXPECT_TRUE(contient(r.erreur, "1000 parties jouées sur 1000 : " +
                                       std::to_string(1000 - perdues) + " gagnées, " +
                                       (perdues == 0   ? std::string("aucune perdue")
                                        : perdues == 1 ? std::string("1 perdue")
                                                       : std::to_string(perdues) + " perdues")))
        << r.erreur;
    EXPECT_TRUE(std::filesystem::exists(dossier_ / "trace.html"));
    EXPECT_EQ(lignes(r.erreur).back(),
              "brevano-duel : carte de la première partie dans « trace.html »");
  }
}

// La carte que le juge écrit est nommée par le bilan, comme la revue ; pas
// quand il n'a pas pu l'écrire.
TEST_F(Duel, LeBilanNommeLaCarteQuandElleEstEcrite) {
  // A one-game win: read the header, place the gendarmes on 294 and 0, read the thief's station
  // (1), move the first gendarme onto it, then read the closing -1.
  const std::string joueur = "read l; echo '294 0'; read l; echo '1 0'; read l";
  Resultat r = contre_shell({"4", "1"}, joueur);
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(lignes(r.erreur).back(),
            "brevano-duel : carte de la première partie dans « trace.html »");
  // The first run's map must go, or the directory could not take its name. A directory there
  // blocks writing whatever the user's privileges.
  std::filesystem::remove(dossier_ / "trace.html");
  std::filesystem::create_directory(dossier_ / "trace.html");
  r = contre_shell({"4", "1"}, joueur);
  // A map that cannot be written leaves the exit status of the game unchanged.
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "impossible d'écrire trace.html : c'est un répertoire"))
      << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "carte de la première partie")) << r.erreur;
}

TEST_F(Duel, TranscriptionDUnePartieCourte) {
  const Resultat r =
      contre_shell({"--transcription", "echange.txt", "4", "1"},
                   "read l; echo '294 0'; read l; echo '1 0'; read l; echo fini >&2");
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // ">" marks what the judge sent and "<" what the candidate answered. The script's "fini" goes to
  // stderr, so it must not show up here.
  EXPECT_EQ(lit_fichier(dossier_ / "echange.txt"), "> 4 1\n< 294 0\n> 1\n< 1 0\n> -1\n");
  EXPECT_TRUE(contient(r.erreur, "[candidat] fini\n"));
  EXPECT_TRUE(contient(r.erreur, "Partie 1/1\nvoleur à 1:Duroc\t"));
}

TEST_F(Duel, LEtatDuJugePasseTelQuel) {
  // Both rounds are sent at once: placement on 3 and 17, then a move from 3 to 5, which are not
  // neighbours. cat keeps draining the input so that the judge ends on its own refusal, not on a
  // broken pipe.
  const Resultat r = contre_shell({"4", "1"}, "echo '3 17 5 17'; cat > /dev/null");
  EXPECT_EQ(r.statut, 1);
  EXPECT_TRUE(
      contient(r.erreur, "déplacement non autorisé (hors voisinage) [ 3 17 ] vers [ 5 17 ]\n"));
  EXPECT_TRUE(
      contient(r.erreur, "brevano-duel : pas de score : le juge n'a pas fini l'exercice\n"));
  EXPECT_TRUE(contient(r.erreur, "brevano-duel : état de sortie 1\n"));
}

TEST_F(Duel, CandidatsFautifs) {
  struct Cas {
    std::vector<std::string> options;
    std::string script;
    // Expected immediately after the "brevano-duel : " prefix, so it must match the start of a
    // message.
    std::string explication;
    int statut;
  };
  // Statuses separate the causes: 4 when the candidate stops, crashes or fails, 5 when time runs
  // out. A delay given as 0.3 is reported as "0,30 s", with a decimal comma and two digits.
  const Cas cas[] = {
      {{"4"},
       "read l; echo '8 17'; read l",
       "le candidat s'est arrêté avant la fin de l'échange",
       4},
      {{"1"}, "read l; read l; echo 0", "le candidat a cessé de lire les questions du juge", 4},
      // Il ferme son entrée et répond à l'aveugle : le juge, bloqué sur un
      // tube plein, voit qu'il n'a plus de lecteur.
      {{"--delai", "20", "1"},
       "read l; exec 0<&-; while true; do echo 0; done",
       "juge tué par le signal 13 (SIGPIPE)",
       4},
      {{"2"}, "read l; kill -SEGV $$", "le candidat a planté : tué par le signal 11 (SIGSEGV)", 4},
      {{"3"}, "exit 3", "le candidat s'est terminé en erreur : terminé avec le statut 3", 4},
      {{"--delai", "0.3", "5"},
       "sleep 30",
       "délai dépassé (0,30 s d'horloge) : le candidat n'avait pas fini ; les deux programmes ont "
       "été arrêtés",
       5},
      // Ce qu'il laisse derrière lui finit avec lui : le juge voit la fin de
      // son entrée au lieu de rester bloqué.
      {{"--delai", "5", "5"},
       "read l; sleep 30 & exit 0",
       "le candidat s'est arrêté avant la fin de l'échange (terminé avec le statut 0)",
       4},
  };
  for (const Cas& c : cas) {
    const Resultat r = contre_shell(c.options, c.script);
    EXPECT_EQ(r.statut, c.statut) << c.script << '\n' << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "brevano-duel : " + c.explication)) << r.erreur;
  }
}

// Un programme qui s'arrête en erreur au milieu d'un questionnaire : le
// juge continue de poser ses questions, et selon qu'il les écrit avant ou
// après la fin du programme, il finirait avec un score (les réponses
// manquantes comptées comme la dernière lue) ou mourrait de SIGPIPE. Ni la
// note ni la transcription ne dépendent de cette course.
TEST_F(Duel, UnArretAuMilieuDUnQuestionnaireDonneToujoursLaMemeIssue) {
  // Reads the header, then answers questions 0 to 39, so question 40 is the first left unanswered
  // when the script exits with status 1.
  const std::string quarante_reponses =
      "read l; i=0; while [ $i -lt 40 ]; do read q; echo 0; i=$((i+1)); done; exit 1";
  std::string premiere;
  // Repeated because a race may pass once by luck; each transcript must equal the first one byte
  // for byte.
  for (int essai = 0; essai < 5; ++essai) {
    const Resultat r = contre_shell({"--transcription", "t.txt", "3"}, quarante_reponses);
    EXPECT_EQ(r.statut, 4) << r.erreur;
    EXPECT_TRUE(
        contient(r.erreur, "brevano-duel : pas de score : le juge n'a pas fini l'exercice\n"))
        << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "brevano-duel : juge tué par le signal 13 (SIGPIPE)\n"))
        << r.erreur;
    const std::string transcription = lit_fichier(dossier_ / "t.txt");
    // Elle finit sur la question restée sans réponse.
    EXPECT_TRUE(transcription.ends_with("> 39\n< 0\n> 40\n")) << transcription;
    if (essai == 0) premiere = transcription;
    EXPECT_EQ(transcription, premiere);
  }
}

TEST_F(Duel, ProgrammesImpossiblesALancer) {
  // A file created this way has no execute permission, which gives the "non exécutable" case. The
  // temporary stream closes at the end of the statement, before any launch.
  std::ofstream(dossier_ / "texte") << "pas un programme";
  const std::string texte = (dossier_ / "texte").string();
  struct Cas {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The last case pairs a valid candidate with a missing judge: either program failing to start
  // gives status 3.
  const Cas cas[] = {
      {{"1", "--", "/nulle/part/candidat"},
       "impossible de lancer « /nulle/part/candidat » : introuvable"},
      {{"1", "--", "candidat-qui-n-existe-pas"},
       "impossible de lancer « candidat-qui-n-existe-pas » : introuvable"},
      {{"1", "--", texte}, "impossible de lancer « " + texte + " » : non exécutable"},
      {{"--juge", "/nulle/part/brevano", "1", "--", CANDIDAT_CHEMIN},
       "impossible de lancer « /nulle/part/brevano » : introuvable"},
  };
  for (const Cas& c : cas) {
    const Resultat r = duel(c.arguments);
    EXPECT_EQ(r.statut, 3) << c.message;
    EXPECT_TRUE(contient(r.erreur, c.message)) << r.erreur;
  }
}

TEST_F(Duel, LigneDeCommandeIncorrecte) {
  // In order: nothing at all, no separator, no candidate, no mode, too many words before the
  // separator, an unknown option, a delay that is not a number, and a delay without its value.
  const std::vector<std::string> mauvaises[] = {{},
                                                {"1"},
                                                {"1", "--"},
                                                {"--", "candidat"},
                                                {"1", "2", "3", "--", "candidat"},
                                                {"--inconnue", "1", "--", "candidat"},
                                                {"--delai", "zero", "1", "--", "candidat"},
                                                {"--delai"}};
  for (const auto& arguments : mauvaises) {
    const Resultat r = duel(arguments);
    EXPECT_EQ(r.statut, 2);
    EXPECT_TRUE(contient(r.erreur, "Usage : brevano-duel [options] <mode>")) << r.erreur;
  }
  // Help that was asked for goes to standard output with status 0, whereas the usage shown after a
  // mistake goes to the error stream with status 2.
  const Resultat aide = duel({"--help"});
  EXPECT_EQ(aide.statut, 0);
  EXPECT_TRUE(contient(aide.sortie, "États de sortie :"));
}
