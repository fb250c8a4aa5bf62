// Ce que brevano-classe reconnaît dans un dossier de rendus, et les champs
// de notes.csv à la RFC 4180.
#include "classe/depot/rendu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "classe/sorties/notes_csv.h"
#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

// Lays out small trees of submissions in a temporary folder and checks what the classifier makes
// of them: the kind and refusal reason of each entry, the files it sets aside, and the fingerprint
// of the contents. Most files are empty, because their names, places and permissions are enough to
// decide these cases. The last test stands apart and feeds texts straight to the CSV field writer.
TEST(Rendu, ChaqueEntreeEstReconnueOuRefuseeAvecSaRaison) {
  DossierTemporaire d;
  const fs::path r = d / "rendus";
  ecrit(r / "alice.cpp", "");
  ecrit(r / "bob" / "src" / "main.c", "");
  ecrit(r / "bob" / "essai.py", "");  // le C l'emporte sur un script d'essai
  ecrit(r / "carole" / "outil.py", "");
  // With several scripts, main.py settles which one is launched.
  ecrit(r / "carole" / "main.py", "");
  ecrit(r / "david" / "a.py", "");
  // Two empty scripts: neither is named main.py nor holds the __main__ line, so nothing tells
  // which one to launch.
  ecrit(r / "david" / "b.py", "");
  ecrit(r / "eve" / "commande", "./go\n");
  ecrit(r / "eve" / "x.cpp", "");      // « commande » l'emporte
  ecrit(r / "fred" / "candidat", "");  // pas exécutable
  ecrit(r / "gus" / "Jeu.java", "");
  ecrit(r / "notes.pdf", "");
  ecrit(r / ".cache" / "x.c", "");     // caché : ignoré
  ecrit(r / "alice" / "main.py", "");  // même identifiant qu'alice.cpp
  fs::create_directories(r / "vide");
  // Passed below as the second argument of liste_des_rendus, and expected to be absent from the
  // list, whereas the equally empty « vide » is listed with a refusal.
  fs::create_directories(r / "resultats");

  struct Attendu {
    const char* identifiant;
    Genre genre;
    const char* refus;
  };
  // Compared position by position, hence sorted by identifier. The file alice.cpp keeps its
  // extension because the folder alice already bears the short name; notes.pdf, without a rival,
  // becomes notes. An empty refusal goes with a recognised kind.
  const Attendu attendus[] = {
      {"alice", Genre::python, ""},
      {"alice.cpp", Genre::cpp, ""},
      {"bob", Genre::c, ""},
      {"carole", Genre::python, ""},
      {"david", Genre::inconnu,
       "rendu non reconnu : plusieurs fichiers .py et pas de main.py ; appelez main.py celui qui "
       "se "
       "lance, ou terminez-le par if __name__ == \"__main__\":"},
      {"eve", Genre::commande, ""},
      {"fred", Genre::inconnu,
       "rendu non reconnu : « candidat » n'est pas exécutable (chmod +x candidat)"},
      {"gus", Genre::java, ""},
      {"notes", Genre::inconnu,
       "rendu non reconnu : « notes.pdf » n'est ni un dossier ni une source C, C++, Python ou "
       "Java"},
      {"vide", Genre::inconnu, "rendu non reconnu : dossier vide"},
  };
  const auto rendus = liste_des_rendus(r, r / "resultats");
  // Must stop the test on a mismatch: the loop uses one index for both lists, and rendus[2] is
  // read after it.
  ASSERT_EQ(rendus.size(), std::size(attendus));
  for (std::size_t i = 0; i < rendus.size(); ++i) {
    EXPECT_EQ(rendus[i].identifiant, attendus[i].identifiant);
    EXPECT_EQ(rendus[i].genre, attendus[i].genre) << attendus[i].identifiant;
    EXPECT_EQ(rendus[i].refus, attendus[i].refus) << attendus[i].identifiant;
  }
  // Entry 2 is bob; paths are relative to the submission, and essai.py is left out by the
  // extension.
  EXPECT_EQ(sources(rendus[2], {".c"}), std::vector<std::string>{"src/main.c"});
}

// Ce qui n'est pas du programme est dit à toute profondeur, même hors du
// dossier remonté (le __MACOSX/ d'un zip fait sous macOS), une ligne par
// sorte avec son compte.
TEST(Rendu, CeQuiNEstPasDuProgrammeEstDitParSorteATouteProfondeur) {
  DossierTemporaire d;
  const fs::path r = d / "rendus" / "alice";
  ecrit(r / "tp-metro" / "main.py", "");
  ecrit(r / "tp-metro" / "Main.class", "");
  ecrit(r / "tp-metro" / "sous" / "B.class", "");
  ecrit(r / "tp-metro" / "._x.py", "");
  for (const char* f : {"a", "b", "c", "objets/d", "objets/e"})
    ecrit(r / "tp-metro" / ".git" / f, "");
  ecrit(r / "__MACOSX" / "._tp-metro", "");
  ecrit(r / "__MACOSX" / "tp-metro" / "._main.py", "");
  const Rendu rendu = reconnait(r);
  EXPECT_EQ(rendu.genre, Genre::python);
  // The useful folder is found one level down, even though __MACOSX sits beside it.
  EXPECT_EQ(rendu.chemin, r / "tp-metro");
  // Paths start from alice, not from tp-metro. At most three are quoted, then an ellipsis: five
  // files under .git/ show a, b and c. The two ._ files inside __MACOSX/ count there only, so the
  // ._* line says 1 and not 3.
  EXPECT_EQ(rendu.ignores,
            (std::vector<std::string>{
                "2 fichiers *.class (tp-metro/Main.class, tp-metro/sous/B.class)",
                "1 fichier ._* (tp-metro/._x.py)",
                "5 fichiers .git/ (tp-metro/.git/a, tp-metro/.git/b, tp-metro/.git/c, …)",
                "2 fichiers __MACOSX/ (__MACOSX/._tp-metro, __MACOSX/tp-metro/._main.py)"}));
}

TEST(Rendu, LEmpreinteSuitLeContenu) {
  DossierTemporaire d;
  ecrit(d / "r" / "a.c", "int x;");
  const std::string avant = empreinte(d / "r");
  // Same length as before, so a fingerprint made of sizes alone would not change.
  ecrit(d / "r" / "a.c", "int y;");
  EXPECT_NE(empreinte(d / "r"), avant);
  ecrit(d / "r" / "a.c", "int x;");
  // The file has been rewritten since, so the fingerprint must not depend on its modification
  // time.
  EXPECT_EQ(empreinte(d / "r"), avant);
  // The contents are back to the first version; only the name can make the difference here.
  fs::rename(d / "r" / "a.c", d / "r" / "b.c");
  EXPECT_NE(empreinte(d / "r"), avant);
}

TEST(NotesCsv, LesChampsSontCitesSelonLaRfc4180) {
  // A comma, a quote or a line break calls for quoting, and inner quotes are doubled; semicolons
  // and accents do not.
  const std::pair<const char*, const char*> cas[] = {
      {"alice", "alice"},
      {"Dupont, Jean", "\"Dupont, Jean\""},
      {"dit \"bonjour\"", "\"dit \"\"bonjour\"\"\""},
      {"deux\nlignes", "\"deux\nlignes\""},
      {"« é » ; mode 4", "« é » ; mode 4"},
  };
  for (const auto& [texte, champ] : cas) EXPECT_EQ(champ_csv(texte), champ);
}
