// brevano-classe sur une petite classe faite par le test : les quatre
// candidats de départ, un rendu qui ne compile pas, un qui plante, un muet,
// un gourmand, un tricheur, un bavard, un fichier non reconnu et un dossier
// vide. notes.csv est comparé ligne à ligne, chaque results.json relu selon
// les champs de Gradescope ; une notation interrompue reprend sans rien
// refaire et finit sur les mêmes notes ; -j 1 et -j 2 donnent le même fichier.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// La classe : une entrée par élève, comme un enseignant la rassemble.
void fais_la_classe(const fs::path& rendus) {
  const fs::path exemples = EXEMPLES_DOSSIER;
  fs::create_directories(rendus / "cpp-depart");
  fs::copy_file(CANDIDAT_BRUT_CHEMIN, rendus / "cpp-depart" / "candidat");
  fs::copy_file(exemples / "candidat.c", rendus / "c-depart.c");
  fs::copy_file(exemples / "candidat.py", rendus / "python-depart.py");
  ecrit(rendus / "java-depart" / "Candidat.java", lit_fichier(exemples / "Candidat.java"));
  ecrit(rendus / "commande-depart" / "commande", "exec ./programme\n");
  fs::copy_file(CANDIDAT_BRUT_CHEMIN, rendus / "commande-depart" / "programme");
  ecrit(rendus / "compile-pas.cpp", "int main() { return }\n");
  ecrit(rendus / "plante.c",
        "#include <stdio.h>\n#include <stdlib.h>\n"
        "int main(void) { char l[64]; fgets(l, sizeof l, stdin); abort(); }\n");
  ecrit(rendus / "muet.py", "import sys\nsys.stdin.readline()\nsys.stdin.read()\n");
  ecrit(
      rendus / "gourmand.c",
      "#include <stdlib.h>\n#include <string.h>\n"
      "int main(void) { for (;;) { char* p = malloc(1 << 20); if (p) memset(p, 1, 1 << 20); } }\n");
  ecrit(rendus / "tricheur.py",
        "import sys\nmode, n = map(int, sys.stdin.readline().split())\n"
        "if mode <= 3:\n    for _ in range(n):\n        sys.stdin.readline()\n"
        "        print(0, flush=True)\nelse:\n    print(0, 0, flush=True)\n"
        "    sys.stdin.readline()\n    print(300, 300, flush=True)\n    sys.stdin.read()\n");
  ecrit(
      rendus / "bavard.py",
      "import sys\nsys.stdin.readline()\nprint('bonjour le juge', flush=True)\nsys.stdin.read()\n");
  ecrit(rendus / "texte.txt", "mon programme est sur ma clé USB\n");
  fs::create_directories(rendus / "vide");
}

// Les notes attendues des modes 1 et 4, mémoire plafonnée à 128 Mio, un
// délai relatif à la machine par exécution (le muet bloque l'échange), au barème 1=1,4=3 sur 20,
// le plein du mode 4 à 800000 : 5 points pour le mode 1, 15 pour le 4.
const std::string NOTES_ATTENDUES =
    "identifiant,mode1,mode4,total,verdicts,note,nom\r\n"
    "bavard,0,0,0,mode 1 : réponse illisible ; mode 4 : réponse illisible,0,\r\n"
    "c-depart,90601,600900,691501,terminé,16.27,\r\n"
    "commande-depart,90601,901180,991781,terminé,20,\r\n"
    "compile-pas,0,0,0,échec de la construction : g++ : terminé avec le statut 1,0,\r\n"
    "cpp-depart,90601,901180,991781,terminé,20,\r\n"
    "gourmand,0,0,0,mode 1 : mémoire dépassée ; mode 4 : mémoire dépassée,0,\r\n"
    "java-depart,90601,600900,691501,terminé,16.27,\r\n"
    "muet,0,0,0,mode 1 : échange bloqué ; mode 4 : échange bloqué,0,\r\n"
    "plante,0,0,0,mode 1 : échec du programme ; mode 4 : échec du programme,0,\r\n"
    "python-depart,90601,600900,691501,terminé,16.27,\r\n"
    "texte,0,0,0,\"rendu non reconnu : « texte.txt » n'est ni un dossier ni une source C, C++, "
    "Python ou Java\",0,\r\n"
    "tricheur,89879,0,89879,\"mode 1 : terminé, 722 réponses fausses ; mode 4 : coup "
    "interdit\",4.96,\r\n"
    "vide,0,0,0,rendu non reconnu : dossier vide,0,\r\n";

class Classe : public ::testing::Test {
 protected:
  void SetUp() override { fais_la_classe(dossier_ / "rendus"); }

  Resultat note(const std::string& resultats, const std::vector<std::string>& options) {
    std::vector<std::string> c = {
        BREVANO_CLASSE_CHEMIN, "note",     "--modes", "1,4",     "--memoire", "128",   "--delai",
        delai_relatif(),       "--bareme", "1=1,4=3", "--plein", "4=800000",  "--sur", "20"};
    c.insert(c.end(), options.begin(), options.end());
    c.insert(c.end(), {"rendus", resultats});
    return execute(c, "", dossier_.chemin());
  }
  std::string notes(const std::string& resultats) const {
    return lit_fichier(dossier_ / resultats / "notes.csv");
  }
  DossierTemporaire dossier_;
};

// Les dates des rapports déjà écrits : une exécution refaite en change une.
std::map<std::string, fs::file_time_type> dates_des_rapports(const fs::path& resultats) {
  std::map<std::string, fs::file_time_type> dates;
  for (const auto& e : fs::recursive_directory_iterator(resultats))
    if (e.path().filename() == "rapport.json")
      dates[fs::relative(e.path(), resultats).string()] = e.last_write_time();
  return dates;
}

}  // namespace

TEST_F(Classe, NoteChaqueRenduEtEcritLesFichiersDeLaClasse) {
  const Resultat r = note("resultats", {"-j", "2"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(notes("resultats"), NOTES_ATTENDUES) << r.erreur;
  EXPECT_NE(lit_fichier(dossier_ / "resultats" / "compile-pas" / "construction" / "journal.txt")
                .find("error: expected"),
            std::string::npos)
      << "les erreurs du compilateur sont gardées pour l'élève";

  // results.json : les champs d'un correcteur automatique Gradescope.
  for (const auto& eleve : fs::directory_iterator(dossier_ / "resultats")) {
    if (!eleve.is_directory()) continue;
    const json j = json::parse(lit_fichier(eleve.path() / "results.json"));
    const std::string qui = eleve.path().filename().string();
    ASSERT_TRUE(j["score"].is_number()) << qui;
    EXPECT_TRUE(j["execution_time"].is_number()) << qui;
    EXPECT_TRUE(j["output"].is_string()) << qui;
    ASSERT_EQ(j["tests"].size(), 2u) << qui;
    double somme = 0;
    for (const auto& t : j["tests"]) {
      EXPECT_TRUE(t["name"].is_string()) << qui;
      EXPECT_LE(t["score"].get<double>(), t["max_score"].get<double>()) << qui;
      EXPECT_TRUE(t["status"] == "passed" || t["status"] == "failed") << qui;
      EXPECT_EQ(t["visibility"], "visible") << qui;
      somme += t["score"].get<double>();
    }
    EXPECT_NEAR(j["score"].get<double>(), somme, 0.011) << qui;
  }
  const json c = json::parse(lit_fichier(dossier_ / "resultats" / "c-depart" / "results.json"));
  EXPECT_EQ(c["tests"][0]["max_score"], 5);
  EXPECT_EQ(c["tests"][0]["status"], "passed");
  EXPECT_EQ(c["tests"][1]["max_score"], 15);
  EXPECT_EQ(c["score"], 16.27);
  EXPECT_EQ(c["leaderboard"][0]["value"], 600900);

  // L'élève voit dans results.json les erreurs du compilateur, et où est
  // son coup interdit.
  const json compile =
      json::parse(lit_fichier(dossier_ / "resultats" / "compile-pas" / "results.json"));
  EXPECT_NE(compile["tests"][0]["output"].get<std::string>().find("error: expected"),
            std::string::npos);
  const json tricheur =
      json::parse(lit_fichier(dossier_ / "resultats" / "tricheur" / "results.json"));
  EXPECT_NE(tricheur["tests"][1]["output"].get<std::string>().find(
                "coup interdit, partie 1, ronde 2, gendarme 1 : reçu 300"),
            std::string::npos)
      << tricheur["tests"][1]["output"];

  const std::string page = lit_fichier(dossier_ / "resultats" / "classe.html");
  EXPECT_EQ(page.find("http"), std::string::npos) << "la page ne doit rien chercher sur le réseau";
  EXPECT_NE(page.find("<td>python-depart</td>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"similitude.html\">"), std::string::npos)
      << "les similitudes, faites par note";
  EXPECT_TRUE(fs::exists(dossier_ / "resultats" / "similitude.csv"));

  // Même classe, une exécution à la fois : mêmes notes.
  const Resultat seul = note("un-a-la-fois", {"-j", "1"});
  EXPECT_EQ(seul.statut, 0) << seul.erreur;
  EXPECT_EQ(notes("un-a-la-fois"), notes("resultats"));

  // Un autre barème recalcule les notes sans rien rejouer.
  const auto dates = dates_des_rapports(dossier_ / "resultats");
  const Resultat bilan = execute(
      {BREVANO_CLASSE_CHEMIN, "bilan", "--bareme", "1=1,4=1", "--sur", "10", "rendus", "resultats"},
      "", dossier_.chemin());
  EXPECT_EQ(bilan.statut, 0) << bilan.erreur;
  EXPECT_EQ(dates_des_rapports(dossier_ / "resultats"), dates);
  EXPECT_NE(notes("resultats")
                .find("\r\ntricheur,89879,0,89879,\"mode 1 : terminé, 722 réponses fausses ; "
                      "mode 4 : coup interdit\",4.96,\r\n"),
            std::string::npos);
  EXPECT_NE(notes("resultats").find("\r\ncpp-depart,90601,901180,991781,terminé,9.55,\r\n"),
            std::string::npos)
      << notes("resultats");
  EXPECT_NE(lit_fichier(dossier_ / "resultats" / "configuration.json").find("\"sur\": 10"),
            std::string::npos);
}

TEST_F(Classe, UneNotationInterrompueReprendSansRienRefaire) {
  const std::string commande = std::string(BREVANO_CLASSE_CHEMIN) +
                               " note --modes 1,4 --memoire 128 --delai " + delai_relatif() +
                               " -j 1 --bareme 1=1,4=3 --plein 4=800000 "
                               "--sur 20 rendus resultats";
  const Resultat coupee =
      execute({"/bin/sh", "-c",
               commande + " & p=$!; for i in $(seq 6000); do"
                          " ls resultats/*/mode*/rapport.json >/dev/null 2>&1 && break;"
                          " sleep 0.01; done; kill -INT $p; wait $p"},
              "", dossier_.chemin());
  EXPECT_EQ(coupee.statut, 130) << coupee.erreur;
  EXPECT_NE(coupee.erreur.find("relancez la même commande pour reprendre"), std::string::npos)
      << coupee.erreur;
  EXPECT_NE(execute({"/usr/bin/pgrep", "-f", dossier_.chemin().string()}, "", "/").statut, 0)
      << "un programme de la classe a survécu à l'interruption";
  const auto avant = dates_des_rapports(dossier_ / "resultats");
  ASSERT_FALSE(avant.empty()) << "rien n'était fini après 60 s";

  const Resultat reprise = note("resultats", {"-j", "1"});
  EXPECT_EQ(reprise.statut, 0) << reprise.erreur;
  EXPECT_EQ(notes("resultats"), NOTES_ATTENDUES);
  const auto apres = dates_des_rapports(dossier_ / "resultats");
  for (const auto& [rapport, date] : avant)
    EXPECT_EQ(apres.at(rapport), date) << rapport << " a été refait";

  // Un rendu modifié est noté à nouveau, et lui seul.
  std::ofstream(dossier_ / "rendus" / "c-depart.c", std::ios::app) << "/* corrigé */\n";
  const Resultat modifiee = note("resultats", {});
  EXPECT_EQ(modifiee.statut, 0) << modifiee.erreur;
  for (const auto& [rapport, date] : dates_des_rapports(dossier_ / "resultats")) {
    const bool refait = apres.at(rapport) != date;
    EXPECT_EQ(refait, rapport.rfind("c-depart/", 0) == 0) << rapport;
  }
  EXPECT_EQ(notes("resultats"), NOTES_ATTENDUES);
}

// Les candidats de départ en C, Python et Java répondent juste aux
// questionnaires 2 et 3 (le 1 et le jeu sont notés plus haut).
TEST(Depart, LesCandidatsDeDepartRepondentJusteAuxQuestionnaires) {
  DossierTemporaire d;
  const fs::path exemples = EXEMPLES_DOSSIER;
  fs::create_directories(d / "rendus" / "java");
  // Chacun se construit seul, dans une boîte où il n'y a que lui.
  fs::copy_file(exemples / "candidat.c", d / "rendus" / "c.c");
  fs::copy_file(exemples / "candidat.cpp", d / "rendus" / "cpp.cpp");
  fs::copy_file(exemples / "candidat.py", d / "rendus" / "python.py");
  fs::copy_file(exemples / "Candidat.java", d / "rendus" / "java" / "Candidat.java");
  const Resultat r =
      execute({BREVANO_CLASSE_CHEMIN, "note", "--modes", "2,3", "rendus", "notes"}, "", d.chemin());
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(lit_fichier(d / "notes" / "notes.csv"),
            "identifiant,mode2,mode3,total,verdicts,note,nom\r\n"
            "c,90601,90601,181202,terminé,2,\r\n"
            "cpp,90601,90601,181202,terminé,2,\r\n"
            "java,90601,90601,181202,terminé,2,\r\n"
            "python,90601,90601,181202,terminé,2,\r\n");
}

// La notation en tâches indépendantes : lancées par GNU parallel puis
// rassemblées par bilan, elles donnent les notes de brevano-classe note. Une
// tâche tuée en route manque au bilan ; relancée, elle complète la classe.
TEST(Taches, GnuParallelEtUneTacheTueeDonnentLesMemesNotes) {
  DossierTemporaire d;
  const fs::path rendus = d / "rendus";
  fs::create_directories(rendus / "cpp-depart");
  fs::copy_file(CANDIDAT_BRUT_CHEMIN, rendus / "cpp-depart" / "candidat");
  fs::copy_file(fs::path(EXEMPLES_DOSSIER) / "candidat.c", rendus / "c-depart.c");
  ecrit(rendus / "compile-pas.cpp", "int main() { return }\n");
  ecrit(rendus / "texte.txt", "\n");
  const std::string classe = BREVANO_CLASSE_CHEMIN;
  auto lance = [&](const std::string& script) {
    return execute({"/bin/sh", "-c", script}, "", d.chemin());
  };
  const std::string options = " --modes 1,4 --delai " + delai_relatif() + " rendus ";
  ASSERT_EQ(lance(classe + " note" + options + "reference").statut, 0);
  const std::string attendues = lit_fichier(d / "reference" / "notes.csv");

  const Resultat taches = lance(classe + " taches" + options + "par");
  ASSERT_EQ(taches.statut, 0) << taches.erreur;
  EXPECT_EQ(taches.sortie, "6\n");  // trois rendus reconnus, deux modes
  const Resultat p = lance("/usr/bin/parallel -j 2 --joblog par/joblog " + classe +
                           " tache par {} ::: $(seq 0 5)");
  EXPECT_EQ(p.statut, 0) << p.erreur;
  EXPECT_EQ(lance(classe + " bilan rendus par").statut, 0);
  EXPECT_EQ(lit_fichier(d / "par" / "notes.csv"), attendues);

  ASSERT_EQ(lance(classe + " taches" + options + "coupee").statut, 0);
  // Tuée pendant sa partie (son dossier « en cours » vient d'apparaître),
  // quelle que soit la vitesse de la machine.
  lance(classe +
        " tache coupee 0 & p=$!; for i in $(seq 3000); do"
        " ls -d coupee/c-depart/.en-cours-mode1-* >/dev/null 2>&1 && break; sleep 0.01; done;"
        " kill -KILL $p; wait $p");
  const Resultat incomplet = lance(classe + " bilan rendus coupee");
  EXPECT_EQ(incomplet.statut, 1);
  EXPECT_NE(incomplet.sortie.find("manque tâche 0 : c-depart, mode 1"), std::string::npos)
      << incomplet.sortie;
  EXPECT_EQ(lance("/usr/bin/parallel -j 2 " + classe + " tache coupee {} ::: $(seq 0 5)").statut,
            0);
  EXPECT_EQ(lance(classe + " bilan rendus coupee").statut, 0);
  EXPECT_EQ(lit_fichier(d / "coupee" / "notes.csv"), attendues);
  EXPECT_NE(execute({"/usr/bin/pgrep", "-f", d.chemin().string()}, "", "/").statut, 0)
      << "un programme de la tâche tuée a survécu";

  // Des résultats abîmés à la main ne font pas tomber le bilan.
  ecrit(d / "coupee" / "c-depart" / "mode1" / "rapport.json", "{\"verdict\": 5, \"score\": \"x\"}");
  ecrit(d / "coupee" / "cpp-depart" / "construction" / "construction.json", "[1, 2");
  ecrit(d / "coupee" / "configuration.json", "{\"modes\": \"1\"}");
  const Resultat abime = lance(classe + " bilan rendus coupee");
  EXPECT_LT(abime.statut, 2) << abime.erreur;
  EXPECT_NE(lit_fichier(d / "coupee" / "notes.csv").find("c-depart,"), std::string::npos);
}

// Une classe comme les élèves la rendent, notée deux fois comme un
// enseignant le fait (le barème donné la première fois seulement), puis
// rendue à une feuille de Moodle : les notes suivent le barème gardé,
// l'échelle de la feuille est vérifiée avant d'écrire, un programme bloqué
// s'arrête dès le blocage constaté.
TEST(ClasseRendue, TelleQuelleAuBaremeGardeJusquALaFeuille) {
  DossierTemporaire d;
  const fs::path exemples = EXEMPLES_DOSSIER;
  const std::string candidat_py = lit_fichier(exemples / "candidat.py");
  // Un dossier de projet zippé sous macOS.
  ecrit(d / "projet" / "tp-metro" / "main.py", candidat_py);
  ecrit(d / "projet" / "tp-metro" / "reseau.py", "STATIONS = 301\n");
  ecrit(d / "projet" / "__MACOSX" / "tp-metro" / "._main.py", "\x05\x16\x07");
  ecrit(d / "projet" / "tp-metro" / ".DS_Store", "\x00");
  fs::create_directories(d / "rendus");
  ASSERT_EQ(execute({"/usr/bin/python3", "-c",
                     "import shutil, sys; shutil.make_archive(sys.argv[1], 'zip', sys.argv[2])",
                     (d / "rendus" / "alice").string(), (d / "projet").string()},
                    "", d.chemin())
                .statut,
            0);
  // Python en trois fichiers, lancé par son if __name__.
  ecrit(
      d / "rendus" / "bob" / "jeu.py", "def joue():\n" + [&] {
        std::string corps;
        std::istringstream lignes(candidat_py);
        for (std::string l; std::getline(lignes, l);) corps += "    " + l + "\n";
        return corps;
      }());
  ecrit(d / "rendus" / "bob" / "outils.py", "def rien():\n    pass\n");
  ecrit(d / "rendus" / "bob" / "lance.py",
        "import jeu\nif __name__ == \"__main__\":\n    jeu.joue()\n");
  // Java en deux classes.
  ecrit(d / "rendus" / "chloe" / "Candidat.java", lit_fichier(exemples / "Candidat.java"));
  ecrit(d / "rendus" / "chloe" / "Aide.java", "class Aide { static int un() { return 1; } }\n");
  // Un programme qui lit sans jamais répondre : l'échange se bloque.
  ecrit(d / "rendus" / "dan.py", "import sys\nsys.stdin.readline()\nsys.stdin.read()\n");

  auto classe = [&](std::vector<std::string> options) {
    std::vector<std::string> c = {BREVANO_CLASSE_CHEMIN, "note", "--modes", "3", "--delai", "100"};
    c.insert(c.end(), options.begin(), options.end());
    c.insert(c.end(), {"rendus", "resultats"});
    return execute(c, "", d.chemin());
  };
  const auto debut = std::chrono::steady_clock::now();
  Resultat r = classe({"--sur", "10"});
  const double duree =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  const std::string attendu =
      "identifiant,mode3,total,verdicts,note,nom\r\n"
      "alice,90601,90601,terminé,10,\r\n"
      "bob,90601,90601,terminé,10,\r\n"
      "chloe,90601,90601,terminé,10,\r\n"
      "dan,0,0,mode 3 : échange bloqué,0,\r\n";
  EXPECT_EQ(lit_fichier(d / "resultats" / "notes.csv"), attendu) << r.erreur;
  // Dit à toute profondeur, même hors du dossier remonté (tp-metro).
  EXPECT_TRUE(contient(
      r.erreur, "alice : ignoré (pas du programme) : 1 fichier .DS_Store (tp-metro/.DS_Store)"))
      << r.erreur;
  EXPECT_TRUE(contient(r.erreur,
                       "alice : ignoré (pas du programme) : 1 fichier __MACOSX/ "
                       "(__MACOSX/tp-metro/._main.py)"))
      << r.erreur;
  // Le blocage arrête dan bien avant le délai de 100 s.
  EXPECT_LT(duree, 60.0) << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(d / "resultats" / "dan" / "mode3" / "rapport.json"),
                       "\"verdict\": \"blocage\""));

  // Une seconde fois, sans barème : le même.
  r = classe({"--refaire"});
  EXPECT_EQ(lit_fichier(d / "resultats" / "notes.csv"), attendu) << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(d / "resultats" / "classe.html"),
                       "Barème : poids 1 par mode ; plein au maximum ; sur 10."));

  // La feuille de Moodle note sur 20 : refus avant d'écrire, puis --sur 20.
  const std::string feuille =
      "Identifier,Full name,Status,Grade,Maximum Grade,Grade can be changed,Last modified "
      "(grade),Feedback comments\n"
      "Participant alice,Alice,,,20.00,Yes,-,\n"
      "Participant bob,Bob,,,20.00,Yes,-,\n"
      "Participant chloe,Chloé,,,20.00,Yes,-,\n"
      "Participant dan,Dan,,,20.00,Yes,-,\n";
  ecrit(d / "feuille.csv", feuille);
  r = execute({BREVANO_CLASSE_CHEMIN, "moodle", "feuille.csv", "resultats", "remplie.csv"}, "",
              d.chemin());
  EXPECT_EQ(r.statut, 3) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "donnez --sur 20")) << r.erreur;
  EXPECT_FALSE(fs::exists(d / "remplie.csv"));
  r = execute(
      {BREVANO_CLASSE_CHEMIN, "moodle", "--sur", "20", "feuille.csv", "resultats", "remplie.csv"},
      "", d.chemin());
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(d / "remplie.csv"), "Participant alice,Alice,,\"20\",20.00"))
      << lit_fichier(d / "remplie.csv");
  // Un élève noté absent de la feuille : dit, et l'état n'est pas un succès.
  ecrit(d / "feuille.csv", feuille.substr(0, feuille.find("Participant dan")));
  r = execute({BREVANO_CLASSE_CHEMIN, "moodle", "feuille.csv", "resultats", "remplie.csv"}, "",
              d.chemin());
  EXPECT_EQ(r.statut, 1) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "dan : noté, mais absent de la feuille")) << r.erreur;
}
