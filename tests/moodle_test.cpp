// Moodle de bout en bout : les noms de ses rendus, les archives (celles
// d'un élève hostile comprises), la feuille d'évaluation remplie sans toucher
// au reste, et l'aller-retour zip de la classe → notes → feuille → retours.
#include "classe/depot/moodle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "classe/depot/archives.h"
#include "classe/plateformes/feuille_moodle.h"
#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace {

// Une archive faite par Python (zipfile, tarfile) : ce que le script écrit
// dans le fichier « a ».
fs::path archive(const DossierTemporaire& d, const std::string& nom, const std::string& script) {
  // The path reaches Python as sys.argv[1] and is not pasted into the script, so it needs no
  // quoting. ASSERT_EQ cannot be used in a function that returns a value: a failing script marks
  // the test as failed, but the path is still returned.
  const fs::path chemin = d / nom;
  const Resultat r =
      execute({"/usr/bin/python3", "-c",
               "import sys, zipfile, tarfile, io\na = sys.argv[1]\n" + script, chemin.string()},
              "", d.chemin());
  EXPECT_EQ(r.statut, 0) << r.erreur;
  return chemin;
}

// Counts files, folders and links at every depth, without the starting folder itself. The iterator
// does not enter linked folders by default, so a link counts for one entry whatever it points to.
std::size_t entrees(const fs::path& dossier) {
  std::size_t n = 0;
  for (auto it = fs::recursive_directory_iterator(dossier);
       it != fs::recursive_directory_iterator(); ++it)
    ++n;
  return n;
}

}  // namespace

TEST(Moodle, LesNomsDeSesRendus) {
  struct Cas {
    std::string entree, nom, participant, greffon, fichier;
  };
  // The participant number just before « _assignsubmission_ » ends the name, so a name may hold
  // underscores (Jean_Paul Roy), and so may the file (main_2.py). A lone underscore at the end
  // leaves the file empty.
  const Cas cas[] = {
      {"Amélie Lefèvre_123457_assignsubmission_file", "Amélie Lefèvre", "123457", "file", ""},
      {"Amélie Lefèvre_123457_assignsubmission_file_", "Amélie Lefèvre", "123457", "file", ""},
      {"Amélie Lefèvre_123457_assignsubmission_file_main_2.py", "Amélie Lefèvre", "123457", "file",
       "main_2.py"},
      {"Participant_99_assignsubmission_file", "Participant", "99", "file", ""},
      {"Jean_Paul Roy_7_assignsubmission_onlinetext", "Jean_Paul Roy", "7", "onlinetext", ""},
  };
  for (const auto& c : cas) {
    const auto n = nom_moodle(c.entree);
    ASSERT_TRUE(n) << c.entree;
    EXPECT_EQ(n->nom, c.nom);
    EXPECT_EQ(n->participant, c.participant);
    EXPECT_EQ(n->greffon, c.greffon);
    EXPECT_EQ(n->fichier, c.fichier);
  }
  // In order: no marker at all, no plugin after the marker, no name before the number, a number
  // with a letter in it, and an empty number.
  for (const char* pas_moodle : {"alice", "alice_12_assignsubmission_", "_12_assignsubmission_file",
                                 "alice_x12_assignsubmission_file", "alice__assignsubmission_file"})
    EXPECT_FALSE(nom_moodle(pas_moodle)) << pas_moodle;
}

// Chaque archive hostile : rien n'est écrit hors de la destination, ce qui
// est dangereux est ignoré et dit, la bombe est arrêtée au plafond.
TEST(Moodle, UneArchiveHostileNEcritRienHorsDeSaDestination) {
  DossierTemporaire d;
  // ignoree is the first entry that must be reported as ignored; left empty, nothing is checked
  // about the ignored entries.
  struct Cas {
    std::string nom, script, ignoree;
    bool trop_gros;
  };
  // lien.tar.gz stores a link and then a file under the link's name: following the link would
  // write outside. The last two archives each pass one ceiling: 96 MiB of zeros against 64 MiB,
  // and 100000 empty files against 4096 entries, which a limit on size alone would let through.
  const Cas cas[] = {
      {"remonte.zip",
       "z = zipfile.ZipFile(a, 'w')\nz.writestr('../dehors.txt', 'x')\nz.writestr('ok.c', 'int "
       "main;')\n",
       "chemin hors du dossier ../dehors.txt", false},
      {"absolu.tar",
       "t = tarfile.open(a, 'w')\ni = tarfile.TarInfo('/tmp/absolu-brevano.txt'); i.size = 1\n"
       "t.addfile(i, io.BytesIO(b'x'))\n",
       "chemin absolu /tmp/absolu-brevano.txt", false},
      {"lien.tar.gz",
       "t = tarfile.open(a, 'w:gz')\ni = tarfile.TarInfo('lien'); i.type = tarfile.SYMTYPE\n"
       "i.linkname = '../../dehors'\nt.addfile(i)\ni = tarfile.TarInfo('lien/x.c'); i.size = 1\n"
       "t.addfile(i, io.BytesIO(b'x'))\n",
       "lien lien", false},
      {"bombe.zip",
       "z = zipfile.ZipFile(a, 'w', zipfile.ZIP_DEFLATED)\n"
       "with z.open('zeros', 'w', force_zip64=True) as f:\n"
       "    for _ in range(96): f.write(bytes(1 << 20))\n",
       "", true},
      {"foule.zip",
       "z = zipfile.ZipFile(a, 'w')\nfor i in range(100000): z.writestr(f'f{i}', '')\n", "", true},
  };
  for (const auto& c : cas) {
    const fs::path source = archive(d, c.nom, c.script);
    // The destination sits one level down in a box of its own, so that a file escaping through «
    // ../ » lands in the box, where the count below finds it.
    const fs::path destination = d / ("boite-" + c.nom) / "dedans";
    fs::create_directories(destination);
    const Deballage r = deballe(source, destination, {64ULL << 20, 4096});
    EXPECT_EQ(r.trop_gros, c.trop_gros) << c.nom;
    if (!c.ignoree.empty()) {
      ASSERT_FALSE(r.ignorees.empty()) << c.nom;
      EXPECT_EQ(r.ignorees.front(), c.ignoree) << c.nom;
    }
    // Le parent de la destination ne contient qu'elle.
    EXPECT_EQ(entrees(destination.parent_path()), 1 + entrees(destination)) << c.nom;
    // An absolute path would land outside the box, where the count cannot see it, so it is looked
    // for by name.
    EXPECT_FALSE(fs::exists("/tmp/absolu-brevano.txt"));
    // A link created inside the destination would pass the count, so each entry is also examined.
    // is_symlink looks at the entry itself and not at its target.
    for (const auto& e : fs::recursive_directory_iterator(destination))
      EXPECT_FALSE(e.is_symlink()) << e.path();
  }
}

TEST(Moodle, LaFeuilleEstRempliePourLesNotesConnuesEtRienDAutre) {
  // The sheet gathers what a rewrite could damage: a byte order mark, CRLF line ends, doubled
  // quotes, a comma inside a quoted field, and fields with and without quotes.
  const std::string anglaise =
      "\xEF\xBB\xBF\"Identifier\",\"Full name\",\"ID "
      "number\",\"Group\",\"Status\",\"Grade\",\"Maximum Grade\","
      "\"Grade can be changed\",\"Last modified (grade)\",\"Feedback comments\"\r\n"
      "\"Participant 11\",\"Amélie \"\"Lili\"\" Lefèvre\",E11,\"G1, "
      "G2\",\"Submitted\",,20.00,Yes,-,\r\n"
      "\"Participant 12\",\"Bob\",E12,G1,\"Submitted\",\"3\",10.00,Yes,\"Monday\",\"ancien\"\r\n"
      "\"Participant 13\",\"Eve\",E13,G2,\"No submission\",,20.00,Yes,-,\r\n";
  const std::string francaise =
      "\"Identifiant\";\"x\"\n";  // point-virgule : une seule colonne, donc rien de reconnu
  // The key is the number alone, without the word « Participant ». 11 can be filled in, 12 has
  // 12.5 for a maximum of 10.00, and 13 has no grade here.
  const std::map<std::string, NoteMoodle> notes = {{"11", {16.27, "brevano : mode 1 ; « revue »"}},
                                                   {"12", {12.5, "trop"}}};
  FeuilleRemplie r;
  std::string erreur;
  ASSERT_TRUE(remplis_la_feuille(anglaise, {}, notes, &r, &erreur)) << erreur;
  // Only two cells change, the grade and the comment of Participant 11, both written in quotes.
  // E11 stays without quotes, and Participant 12 keeps the grade 3 and the comment « ancien ».
  EXPECT_EQ(
      r.texte,
      "\xEF\xBB\xBF\"Identifier\",\"Full name\",\"ID "
      "number\",\"Group\",\"Status\",\"Grade\",\"Maximum Grade\","
      "\"Grade can be changed\",\"Last modified (grade)\",\"Feedback comments\"\r\n"
      "\"Participant 11\",\"Amélie \"\"Lili\"\" Lefèvre\",E11,\"G1, "
      "G2\",\"Submitted\",\"16.27\",20.00,Yes,-,"
      "\"brevano : mode 1 ; « revue »\"\r\n"
      "\"Participant 12\",\"Bob\",E12,G1,\"Submitted\",\"3\",10.00,Yes,\"Monday\",\"ancien\"\r\n"
      "\"Participant 13\",\"Eve\",E13,G2,\"No submission\",,20.00,Yes,-,\r\n");
  EXPECT_EQ(r.remplies, 1);
  // Rows left alone are reported in the order of the sheet, each with its reason: 12, then 13.
  ASSERT_EQ(r.laissees.size(), 2u);
  EXPECT_TRUE(contient(r.laissees[0], "note 12.5 au-dessus de la note maximale 10.00"))
      << r.laissees[0];
  EXPECT_TRUE(contient(r.laissees[1], "Participant 13 (Eve) : pas de note")) << r.laissees[1];
  // Names come out decoded: the doubled quotes of the CSV field become single ones.
  EXPECT_EQ(r.noms.at("11"), "Amélie \"Lili\" Lefèvre");

  // En français, colonnes dans un autre ordre ; un en-tête inconnu se donne.
  const std::string fr =
      "Identifiant,Note,Nom complet,Adresse de courriel,Note maximale,Commentaires de feedback\n"
      "Participant 11,,Amélie,a@b.fr,20,\n";
  // The result is emptied before each new sheet, so that nothing from the previous one can satisfy
  // the comparison.
  r = {};
  ASSERT_TRUE(remplis_la_feuille(fr, {}, notes, &r, &erreur)) << erreur;
  EXPECT_EQ(
      r.texte,
      "Identifiant,Note,Nom complet,Adresse de courriel,Note maximale,Commentaires de feedback\n"
      "Participant 11,\"16.27\",Amélie,a@b.fr,20,\"brevano : mode 1 ; « revue »\"\n");
  EXPECT_FALSE(remplis_la_feuille(francaise, {}, notes, &r, &erreur));
  EXPECT_TRUE(contient(erreur, "--colonne-identifiant")) << erreur;
  ColonnesMoodle colonnes;
  // Only the grade column is named; Identifier is still recognised by itself. This sheet has
  // neither a maximum nor a comment column: the grade is written all the same and the comment goes
  // nowhere.
  colonnes.note = "Points";
  r = {};
  ASSERT_TRUE(
      remplis_la_feuille("Identifier,Points\nParticipant 11,\n", colonnes, notes, &r, &erreur));
  EXPECT_EQ(r.texte, "Identifier,Points\nParticipant 11,\"16.27\"\n");
}

// Le zip de Moodle en entier : notes, feuille remplie, retours.
TEST(Moodle, DuZipDeLaClasseAuxRetours) {
  DossierTemporaire d;
  const fs::path exemples = EXEMPLES_DOSSIER;
  const fs::path c = d / "classe";
  ecrit(c / "Amélie Lefèvre_11_assignsubmission_file" / "candidat.py",
        lit_fichier(exemples / "candidat.py"));
  // Bob se trompe sur les paires (a, a) : 301 réponses fausses au mode 1.
  std::string faux = lit_fichier(exemples / "candidat.c");
  const std::string juste = "printf(\"%d\\n\", dist[a][b] == 1);";
  // Stops here if the example no longer holds this exact line: replace would otherwise receive
  // npos as its position and throw.
  ASSERT_NE(faux.find(juste), std::string::npos);
  // With <= 1, a distance of 0 also prints 1. That touches only the 301 pairs (a, a), which leaves
  // 90601 - 301 = 90300 right answers.
  faux.replace(faux.find(juste), juste.size(), "printf(\"%d\\n\", dist[a][b] <= 1);");
  ecrit(c / "Bob_Martin_12_assignsubmission_file_" / "src" / "candidat.c", faux);
  // A file lying directly in the class folder, with no folder for the student: the name and the
  // number are read from the file name itself.
  ecrit(c / "Chloé_13_assignsubmission_file_main.py", lit_fichier(exemples / "candidat.py"));
  // The file x is there only to create the folder. It is removed further down, so that the archive
  // rendu.zip is the only thing this student hands in.
  ecrit(c / "Participant_14_assignsubmission_file" / "x", "");
  ecrit(c / "Denis_15_assignsubmission_onlinetext" / "onlinetext.html", "<p>code</p>");
  // The #error directive makes gcc fail for certain, and its text must come back later in the
  // comment of the filled sheet.
  ecrit(c / "Eve_16_assignsubmission_file" / "candidat.c", "#error rendu inacheve\n");
  ecrit(d / "dans-le-zip" / "projet" / "candidat.c", lit_fichier(exemples / "candidat.c"));
  fs::remove(c / "Participant_14_assignsubmission_file" / "x");
  // make_archive adds « .zip » to the name it is given. This archive has to exist before the class
  // is zipped below, as it must travel inside the class archive.
  ASSERT_EQ(execute({"/usr/bin/python3", "-c",
                     "import shutil, sys; shutil.make_archive(sys.argv[1], 'zip', sys.argv[2])",
                     (c / "Participant_14_assignsubmission_file" / "rendu").string(),
                     (d / "dans-le-zip").string()},
                    "", d.chemin())
                .statut,
            0);
  // The archive is written beside the class folder, not in it, and its entries start at the
  // students' own folders.
  ASSERT_EQ(execute({"/usr/bin/python3", "-c",
                     "import shutil, sys; shutil.make_archive(sys.argv[1], 'zip', sys.argv[2])",
                     (d / "cours-tp-42").string(), c.string()},
                    "", d.chemin())
                .statut,
            0);

  const Resultat note = execute({BREVANO_CLASSE_CHEMIN, "note", "--modes", "1", "--sur", "20",
                                 "cours-tp-42.zip", "resultats"},
                                "", d.chemin());
  // A submission that does not compile, or one with no program at all, gets 0 in the table but
  // does not make the command fail.
  ASSERT_EQ(note.statut, 0) << note.erreur;
  EXPECT_TRUE(contient(note.erreur, "Denis (15) : rendu « onlinetext » ignoré")) << note.erreur;
  // Bob's grade is 20 × 90300 / 90601 = 19.934, written 19.93. His verdict is the only one in
  // quotes, because it contains a comma.
  EXPECT_EQ(lit_fichier(d / "resultats" / "notes.csv"),
            "identifiant,mode1,total,verdicts,note,nom\r\n"
            "11,90601,90601,terminé,20,Amélie Lefèvre\r\n"
            "12,90300,90300,\"mode 1 : terminé, 301 réponses fausses\",19.93,Bob_Martin\r\n"
            "13,90601,90601,terminé,20,Chloé\r\n"
            "14,90601,90601,terminé,20,Participant\r\n"
            "15,0,0,rendu non reconnu : texte en ligne seulement,0,Denis\r\n"
            "16,0,0,échec de la construction : gcc : terminé avec le statut 1,0,Eve\r\n");

  // --refaire=12 : seul le 12 est rejoué.
  const auto date = [&](const std::string& id) {
    // The modification time of the report shows whether a student was played again: a replay
    // rewrites the file, a kept result leaves it alone.
    return fs::last_write_time(d / "resultats" / id / "mode1" / "rapport.json");
  };
  // Both times must be read before the second run, which works in the same results folder.
  const auto avant11 = date("11"), avant12 = date("12");
  const Resultat refait = execute({BREVANO_CLASSE_CHEMIN, "note", "--modes", "1", "--sur", "20",
                                   "--refaire=12", "cours-tp-42.zip", "resultats"},
                                  "", d.chemin());
  ASSERT_EQ(refait.statut, 0) << refait.erreur;
  EXPECT_EQ(date("11"), avant11);
  EXPECT_NE(date("12"), avant12);

  // notes.xlsx, relu par openpyxl : les mêmes nombres, en nombres.
  const Resultat xlsx = execute(
      {"/usr/bin/python3", "-c",
       "import openpyxl\nfor r in "
       "openpyxl.load_workbook('resultats/notes.xlsx')['Notes'].iter_rows(values_only=True):"
       "\n    print(*r, sep='|')"},
      "", d.chemin());
  // The columns are not in the order of notes.csv: the name comes second and the verdicts last.
  // Bob's verdict has no quotes here, since a cell needs no CSV escaping.
  EXPECT_EQ(xlsx.sortie,
            "identifiant|nom|mode 1|total|note|verdicts\n11|Amélie Lefèvre|90601|90601|20|terminé\n"
            "12|Bob_Martin|90300|90300|19.93|mode 1 : terminé, 301 réponses "
            "fausses\n13|Chloé|90601|90601|20|terminé\n"
            "14|Participant|90601|90601|20|terminé\n"
            "15|Denis|0|0|0|rendu non reconnu : texte en ligne seulement\n"
            "16|Eve|0|0|0|échec de la construction : gcc : terminé avec le statut 1\n")
      << xlsx.erreur;

  // The sheet is made to differ from the results: 12 has a maximum of 10 for a grade of 19.93, and
  // 13 and 14 are missing. 15 and 16 are there to receive a zero.
  ecrit(d / "feuille.csv",
        "\"Identifiant\",\"Nom complet\",\"Note\",\"Note maximale\",\"Commentaires de feedback\"\n"
        "\"Participant 11\",\"Amélie Lefèvre\",,20,\n\"Participant 12\",\"Bob_Martin\",,10,\n"
        "\"Participant 15\",\"Denis\",,20,\n\"Participant 16\",\"Eve\",,20,\n");
  const Resultat moodle = execute({BREVANO_CLASSE_CHEMIN, "moodle", "--retours", "retours.zip",
                                   "feuille.csv", "resultats", "remplie.csv"},
                                  "", d.chemin());
  // Des élèves notés n'y sont pas (12 au-dessus du maximum, 13 et 14 absents) :
  // la feuille est écrite, mais ce n'est pas un succès.
  ASSERT_EQ(moodle.statut, 1) << moodle.erreur;
  EXPECT_TRUE(contient(moodle.erreur, "laissé : 13 : noté, mais absent de la feuille"))
      << moodle.erreur;
  // A zero is a grade like another, written with its reason, whereas the row of 12 stays empty.
  // Eve's comment adds to the verdict of notes.csv the first gcc error, with its file, line and
  // column.
  EXPECT_EQ(
      lit_fichier(d / "remplie.csv"),
      "\"Identifiant\",\"Nom complet\",\"Note\",\"Note maximale\",\"Commentaires de feedback\"\n"
      "\"Participant 11\",\"Amélie Lefèvre\",\"20\",20,\"brevano : mode 1 : 90601 sur 90601 "
      "(terminé) ; "
      "revue jointe\"\n\"Participant 12\",\"Bob_Martin\",,10,\n"
      "\"Participant 15\",\"Denis\",\"0\",20,\"brevano : rendu non reconnu : texte en ligne "
      "seulement\"\n"
      "\"Participant 16\",\"Eve\",\"0\",20,\"brevano : échec de la construction : gcc : terminé "
      "avec le statut 1 ; "
      "candidat.c:1:2: error: #error rendu inacheve\"\n");
  EXPECT_TRUE(contient(
      moodle.erreur,
      "laissé : Participant 12 (Bob_Martin) : note 19.93 au-dessus de la note maximale 10"))
      << moodle.erreur;
  // Les dossiers des retours se relisent par la règle de Moodle : coupés
  // aux « _ », le deuxième morceau est le participant.
  const Resultat liste = execute({"/usr/bin/python3", "-c",
                                  "import sys, zipfile\nfor n in sorted({n.split('/')[0] for n in "
                                  "zipfile.ZipFile(sys.argv[1]).namelist()}):\n"
                                  "    print(n.split('_')[1], n)",
                                  "retours.zip"},
                                 "", d.chemin());
  // Bob_Martin becomes « Bob Martin »: with the underscore kept, the second piece would be «
  // Martin » and not 12. He gets his feedback although his grade was not written; 13 and 14,
  // absent from the sheet, get none.
  EXPECT_EQ(liste.sortie,
            "11 Amélie Lefèvre_11_assignfeedback_file_\n12 Bob Martin_12_assignfeedback_file_\n"
            "15 Denis_15_assignfeedback_file_\n16 Eve_16_assignfeedback_file_\n");
  // Le bilan de Bob nomme sa première réponse fausse.
  const Resultat bilan = execute(
      {"/usr/bin/python3", "-c",
       "import sys, "
       "zipfile\nsys.stdout.write(zipfile.ZipFile('retours.zip').read(sys.argv[1]).decode())",
       "Bob Martin_12_assignfeedback_file_/bilan.txt"},
      "", d.chemin());
  // Question 1 asks about the pair (0, 0): the distance is 0, the altered program answers 1 and
  // the judge expects 0, so the first wrong answer is also the first question.
  EXPECT_TRUE(
      contient(bilan.sortie,
               "brevano : mode 1 : 90300 sur 90601 (terminé) ; 301 réponses fausses sur 90601 "
               "questions ; la première : question 1 (« 0 0 ») : reçu 1, attendu 0 (pas voisines)"))
      << bilan.sortie;
}

// Une classe ordinaire, un dossier par élève (une autre plateforme, un
// dossier partagé), où l'élève a mis l'archive qu'il a rendue : déballée à
// sa place comme dans le zip de Moodle, mêmes plafonds, mêmes entrées
// hostiles écartées et dites ; le dossier des rendus n'est pas touché.
TEST(ClasseOrdinaire, LArchiveDuDossierDUnEleveEstDeballeeCommeDansMoodle) {
  DossierTemporaire d;
  const fs::path exemples = EXEMPLES_DOSSIER;
  const fs::path rendus = d / "rendus";
  // This is Python text, pasted into each script below: there, source holds the content of
  // candidat.py, whose path is the second argument.
  const std::string py = "open(sys.argv[2]).read()";
  // The ASSERT_EQ inside leaves only this lambda: if a script fails, the test is marked as failed
  // but goes on with the next archive.
  auto fais = [&](const fs::path& chemin, const std::string& script) {
    fs::create_directories(chemin.parent_path());
    const Resultat r = execute(
        {"/usr/bin/python3", "-c",
         "import sys, zipfile, tarfile, io\na = sys.argv[1]\nsource = " + py + "\n" + script,
         chemin.string(), (exemples / "candidat.py").string()},
        "", d.chemin());
    ASSERT_EQ(r.statut, 0) << r.erreur;
  };
  // Un projet zippé sous macOS, un tar.gz, une archive hostile, une bombe.
  fais(rendus / "alice" / "rendu.zip",
       "z = zipfile.ZipFile(a, 'w')\nz.writestr('tp-metro/main.py', source)\n"
       "z.writestr('__MACOSX/tp-metro/._main.py', b'\\x00\\x05')\nz.writestr('tp-metro/.DS_Store', "
       "b'\\x00')\n");
  // tarfile copies only i.size bytes, and the default is 0: without this assignment the file would
  // be empty. The size is taken after encoding, because accents take more than one byte.
  fais(rendus / "bob" / "rendu.tar.gz",
       "t = tarfile.open(a, 'w:gz')\ni = tarfile.TarInfo('src/candidat.py'); b = source.encode(); "
       "i.size = len(b)\n"
       "t.addfile(i, io.BytesIO(b))\n");
  // Two hostile entries come before a valid main.py. They must be dropped one by one, without
  // refusing the whole archive: chloe still gets the full score below.
  fais(rendus / "chloe" / "piege.tar",
       "t = tarfile.open(a, 'w')\nb = source.encode()\n"
       "i = tarfile.TarInfo('../../evade.py'); i.size = len(b); t.addfile(i, io.BytesIO(b))\n"
       "i = tarfile.TarInfo('lien'); i.type = tarfile.SYMTYPE; i.linkname = '/etc/shadow'; "
       "t.addfile(i)\n"
       "i = tarfile.TarInfo('main.py'); i.size = len(b); t.addfile(i, io.BytesIO(b))\n");
  // The valid main.py comes first, then 96 MiB of zeros against a ceiling of 64. Passing the
  // ceiling refuses the whole submission: denis gets 0 even though his program could be read.
  fais(rendus / "denis" / "bombe.zip",
       "z = zipfile.ZipFile(a, 'w', zipfile.ZIP_DEFLATED)\nz.writestr('main.py', source)\n"
       "with z.open('zeros', 'w', force_zip64=True) as f:\n    for _ in range(96): f.write(bytes(1 "
       "<< 20))\n");
  ecrit(rendus / "eve" / "main.py", lit_fichier(exemples / "candidat.py"));  // sans archive
  const auto avant = entrees(rendus);

  // Without --sur, the grade is out of 1, so a full score gives 1. The name column stays empty,
  // since these folders carry only an identifier.
  const Resultat note = execute(
      {BREVANO_CLASSE_CHEMIN, "note", "--modes", "3", "rendus", "resultats"}, "", d.chemin());
  EXPECT_EQ(note.statut, 0) << note.erreur;
  EXPECT_EQ(
      lit_fichier(d / "resultats" / "notes.csv"),
      "identifiant,mode3,total,verdicts,note,nom\r\n"
      "alice,90601,90601,terminé,1,\r\n"
      "bob,90601,90601,terminé,1,\r\n"
      "chloe,90601,90601,terminé,1,\r\n"
      "denis,0,0,\"rendu trop gros (64 Mio ou 4096 entrées au plus, une fois déballé)\",0,\r\n"
      "eve,90601,90601,terminé,1,\r\n")
      << note.erreur;
  for (const char* dit :
       {"alice : ignoré (pas du programme) : 1 fichier .DS_Store (tp-metro/.DS_Store)",
        "alice : ignoré (pas du programme) : 1 fichier __MACOSX/ (__MACOSX/tp-metro/._main.py)",
        "chloe : ignoré dans l'archive : chemin hors du dossier ../../evade.py",
        "chloe : ignoré dans l'archive : lien lien"})
    EXPECT_TRUE(contient(note.erreur, dit)) << dit << "\n" << note.erreur;
  // Rien hors de resultats/depot, le dossier des rendus tel quel.
  EXPECT_FALSE(fs::exists(d / "evade.py"));
  // Seen from resultats/depot/chloe, « ../../evade.py » points exactly here.
  EXPECT_FALSE(fs::exists(d / "resultats" / "evade.py"));
  // symlink_status examines the link itself. A plain exists would follow it and answer for its
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(d / "resultats" / "depot" / "chloe" / "lien")));
  EXPECT_EQ(entrees(rendus), avant);
  // The count alone would not notice an archive replaced by a single unpacked file, so alice's zip
  // is also looked for by name.
  EXPECT_TRUE(fs::exists(rendus / "alice" / "rendu.zip"));
}
