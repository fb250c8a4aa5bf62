// Ce que brevano-duel dit à l'élève de ses erreurs courantes : la phrase
// exacte (où, reçu, attendu, quoi faire), le verdict, et la même phrase dans
// le rapport JSON, quel que soit l'état de sortie du programme après coup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Un programme qui place ses gendarmes en 0 0, puis envoie le premier en 300.
std::string coup_interdit(int sortie) {
  return "import sys\nsys.stdin.readline()\nprint(0, 0, flush=True)\nsys.stdin.readline()\n"
         "print(300, 0, flush=True)\nsys.stdin.read()\nsys.exit(" +
         std::to_string(sortie) + ")\n";
}

const std::string PHRASE_PARTIE_3 =
    "brevano-duel : coup interdit, partie 3, ronde 2, gendarme 1 : reçu 300 (Javel-André-Citroen), "
    "attendu 0 (Boulogne-Jean-Jaurès) ou une de ses voisines : 8 (Boulogne Pont de Saint-Cloud), "
    "4 (Porte d'Auteuil), 282 (Michel-Ange-Molitor) ; un gendarme reste sur place ou va sur une "
    "station voisine à chaque ronde ; vérifiez le calcul de son prochain pas\n";

}  // namespace

TEST(Diagnostic, UnCoupInterditEstNommeQuoiQueFasseLeProgrammeEnsuite) {
  DossierTemporaire d;
  for (int sortie : {0, 1}) {
    std::ofstream(d / "coup.py") << coup_interdit(sortie);
    for (const bool journal : {false, true}) {
      std::vector<std::string> c = {BREVANO_DUEL_CHEMIN, "--rapport", (d / "r.json").string()};
      if (journal) c.insert(c.end(), {"--journal", (d / "j.txt").string()});
      c.insert(c.end(), {"4", "3", "--", "python3", "coup.py"});
      const Resultat r = execute(c, "", d.chemin());
      EXPECT_EQ(r.statut, 1) << r.erreur;
      EXPECT_TRUE(contient(r.erreur, PHRASE_PARTIE_3)) << r.erreur;
      const json rapport = json::parse(lit_fichier(d / "r.json"));
      EXPECT_EQ(rapport["verdict"], "coup_interdit");
      EXPECT_EQ(rapport["diagnostic"]["ou"], "partie 3, ronde 2, gendarme 1");
      EXPECT_TRUE(contient(PHRASE_PARTIE_3, rapport["diagnostic"]["phrase"].get<std::string>()));
    }
  }
  // Une série complète : le journal ne détaille pas ses rondes, le juge
  // enregistreur dit où il s'est arrêté.
  std::ofstream(d / "serie.py")
      << "import sys\nsys.stdin.readline()\npartie, ronde = 1, 1\nprint(0, 0, flush=True)\n"
         "for l in sys.stdin:\n"
         "    if int(l) < 0:\n        partie, ronde = partie + 1, 1\n        print(0, 0, "
         "flush=True)\n"
         "        continue\n"
         "    ronde += 1\n"
         "    print(300 if (partie, ronde) == (2, 3) else 0, 0, flush=True)\n";
  const Resultat r =
      execute({BREVANO_DUEL_CHEMIN, "4", "--", "python3", "serie.py"}, "", d.chemin());
  EXPECT_TRUE(
      contient(r.erreur, "brevano-duel : coup interdit, partie 2, ronde 3, gendarme 1 : reçu 300"))
      << r.erreur;
}

TEST(Diagnostic, UnNomNuTrouveDansLeDossierEstSuggere) {
  DossierTemporaire d;
  fs::copy_file(CANDIDAT_BRUT_CHEMIN, d / "candidat-c");
  for (const bool isole : {false, true}) {
    std::vector<std::string> c = {BREVANO_DUEL_CHEMIN, "1", "--", "candidat-c"};
    if (isole) c.insert(c.begin() + 1, "--isole");
    const Resultat r = execute(c, "", d.chemin());
    EXPECT_EQ(r.statut, 3);
    EXPECT_TRUE(contient(r.erreur, "; pour celui du dossier courant, écrivez ./candidat-c\n"))
        << r.erreur;
  }
}

TEST(Diagnostic, LEnregistreurNePrendPasUneOptionPourUnFichier) {
  DossierTemporaire d;
  const Resultat r = execute({BREVANO_ENREGISTREUR_CHEMIN, "--help"}, "", d.chemin());
  EXPECT_EQ(r.statut, 2);
  EXPECT_TRUE(contient(r.erreur, "Usage : brevano-enregistreur")) << r.erreur;
  EXPECT_FALSE(fs::exists(d / "--help"));
}

// Une trace sur la sortie standard, « 1.0 » pour « 1 », un nombre hors d'un
// int : l'échange s'arrête aussitôt, sur la question et le texte exacts.
TEST(Diagnostic, UneReponseIllisibleArreteLeQuestionnaireEtDitLaquelle) {
  struct Cas {
    std::string mode, programme, phrase;
  };
  const Cas cas[] = {
      {"1",
       "import sys\nsys.stdin.readline()\nfor l in sys.stdin:\n"
       "    print('debug: question', l.strip(), flush=True)\n    print(0, flush=True)\n",
       "brevano-duel : réponse illisible, question 1 (« 0 0 ») : reçu « debug: question 0 0 », "
       "attendu un nombre entier (0 ou 1) ; le juge ne lit plus rien après un mot qui n'est pas un "
       "nombre ; écrivez vos traces sur la sortie d'erreur (stderr), jamais sur la sortie "
       "standard\n"},
      {"3",
       "import sys\nsys.stdin.readline()\nfor i, l in enumerate(sys.stdin):\n"
       "    print('1.0' if i == 4 else 0, flush=True)\n",
       "brevano-duel : réponse illisible, question 5 (« 4 ») : reçu « 1.0 »"},
      // Un int tient -2147483648, pas 2147483648.
      {"3",
       "import sys\nsys.stdin.readline()\nfor i, l in enumerate(sys.stdin):\n"
       "    print(-2147483648 if i == 2 else 2147483648 if i == 4 else 0, flush=True)\n",
       "brevano-duel : réponse illisible, question 5 (« 4 ») : reçu « 2147483648 »"},
      {"2",
       "import sys\nsys.stdin.readline()\nfor i, l in enumerate(sys.stdin):\n"
       "    print(0, 'x' if i == 302 else 0, flush=True)\n",
       "brevano-duel : réponse illisible, question 303 (« 1 1 ») : reçu « 0 x », attendu deux "
       "nombres entiers"},
  };
  DossierTemporaire d;
  for (const Cas& c : cas) {
    std::ofstream(d / "p.py") << c.programme;
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r = execute({BREVANO_DUEL_CHEMIN, "--rapport", (d / "r.json").string(), c.mode,
                                "--", "python3", "p.py"},
                               "", d.chemin());
    const double duree =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    EXPECT_EQ(r.statut, 4) << r.erreur;
    EXPECT_TRUE(contient(r.erreur, c.phrase)) << r.erreur;
    EXPECT_LT(duree, 30.0) << "l'échange aurait dû s'arrêter à la première réponse illisible";
    const json rapport = json::parse(lit_fichier(d / "r.json"));
    EXPECT_EQ(rapport["verdict"], "entree_illisible");
    EXPECT_EQ(rapport["diagnostic"]["genre"], "entree_illisible");
  }
}

// Dans un jeu, une trace sur la sortie standard, « 1.0 » pour « 1 » : le
// juge dit quelle station il attendait, et le bilan cite ce qui suivait
// dans son entrée, caractères de contrôle visibles, 200 octets au plus.
TEST(Diagnostic, UneStationIllisibleDUnJeuCiteCeQuiSuit) {
  struct Cas {
    std::string reponse, ou, cite;
  };
  const Cas cas[] = {
      {"'debug: x=3'", "ronde 3, gendarme 1", "« debug: x=3 »"},
      {"'1.0 0'", "ronde 3, gendarme 2", "« .0 0 »"},
      {"'\\x1b[31mrouge\\t!'", "ronde 3, gendarme 1", "« \\x1b[31mrouge ! »"},
      {"'y' * 500", "ronde 3, gendarme 1", "« " + std::string(200, 'y') + " »"},
  };
  DossierTemporaire d;
  for (const Cas& c : cas) {
    std::ofstream(d / "p.py") << "import sys\nsys.stdin.readline()\nprint(0, 0, flush=True)\n"
                                 "sys.stdin.readline()\nprint(0, 0, flush=True)\n"
                                 "sys.stdin.readline()\nprint("
                              << c.reponse << ", flush=True)\n";
    const Resultat r = execute({BREVANO_DUEL_CHEMIN, "--rapport", (d / "r.json").string(), "4", "3",
                                "--", "python3", "p.py"},
                               "", d.chemin());
    const std::string phrase =
        "brevano-duel : réponse illisible, partie 3, " + c.ou + " : reçu " + c.cite +
        ", attendu la station du gendarme " + c.ou.substr(c.ou.size() - 1) +
        ", un nombre entier ; le juge ne lit plus rien après un mot qui n'est pas un "
        "nombre ; écrivez vos traces sur la sortie d'erreur (stderr)";
    EXPECT_TRUE(contient(r.erreur, phrase)) << r.erreur;
    const json rapport = json::parse(lit_fichier(d / "r.json"));
    // Le verdict dépend aussi de la fin du programme (il a pu voir le juge parti) : le diagnostic
    // non.
    EXPECT_EQ(rapport["diagnostic"]["genre"], "entree_illisible");
    EXPECT_EQ(rapport["diagnostic"]["recu"], c.cite);
  }
}

// Un questionnaire imparfait : combien de réponses fausses, et les trois
// premières, avec ce qui était attendu.
TEST(Diagnostic, UnQuestionnaireImparfaitMontreSesPremieresErreurs) {
  DossierTemporaire d;
  std::ofstream(d / "decale.py") << "import sys\nsys.stdin.readline()\nfor l in sys.stdin:\n"
                                    "    a, b = map(int, l.split())\n"
                                    "    print(1 if a + 1 == b else 0, flush=True)\n";
  const Resultat r =
      execute({BREVANO_DUEL_CHEMIN, "1", "--", "python3", "decale.py"}, "", d.chemin());
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(
      contient(r.erreur,
               "brevano-duel : 966 réponses fausses sur 90601 questions, les premières :\n"
               "brevano-duel :   question 2 (« 0 1 ») : reçu 1, attendu 0 (pas voisines)\n"
               "brevano-duel :   question 5 (« 0 4 ») : reçu 0, attendu 1 (voisines)\n"
               "brevano-duel :   question 9 (« 0 8 ») : reçu 0, attendu 1 (voisines)\n"
               "brevano-duel : pour les voir toutes, avec la bonne réponse : --revue revue.html\n"
               "brevano-duel : état de sortie 0\n"))
      << r.erreur;
  // La page demandée, le bilan ne conseille plus de la demander.
  const Resultat avec_revue =
      execute({BREVANO_DUEL_CHEMIN, "--revue", "revue.html", "1", "--", "python3", "decale.py"}, "",
              d.chemin());
  EXPECT_TRUE(contient(avec_revue.erreur, "966 réponses fausses")) << avec_revue.erreur;
  EXPECT_FALSE(contient(avec_revue.erreur, "--revue revue.html")) << avec_revue.erreur;
  // Parfait : pas un mot de plus, et aucune transcription laissée.
  const Resultat juste =
      execute({BREVANO_DUEL_CHEMIN, "3", "--", CANDIDAT_BRUT_CHEMIN}, "", d.chemin());
  EXPECT_FALSE(contient(juste.erreur, "réponse")) << juste.erreur;
}

// Un programme qui lit deux nombres par question en mode 3 n'a rien écrit :
// le blocage dit ce que le protocole attend, et les deux causes possibles.
TEST(Diagnostic, UnBlocageDitCeQuiEstAttenduSansTrancher) {
  DossierTemporaire d;
  std::ofstream(d / "deux.py") << "import sys\nsys.stdin.readline()\nwhile True:\n"
                                  "    a = sys.stdin.readline(); b = sys.stdin.readline()\n"
                                  "    print(0, flush=True)\n";
  const Resultat r = execute({BREVANO_DUEL_CHEMIN, "--delai", "4", "3", "--", "python3", "deux.py"},
                             "", d.chemin());
  EXPECT_EQ(r.statut, 5) << r.erreur;
  for (const std::string attendu :
       {"brevano-duel : Le juge attend un seul nombre par question en mode 3 : 1 si la station est "
        "terminale, 0 sinon.\n",
        "brevano-duel : Première cause possible : la réponse est restée dans le tampon de sortie.",
        "brevano-duel : Seconde cause possible : votre programme lit plus de nombres que la "
        "question "
        "n'en contient, et attend le reste.\n"})
    EXPECT_TRUE(contient(r.erreur, attendu)) << r.erreur;
}

// Après un coup interdit, Python écrit encore et meurt d'un BrokenPipeError :
// le bilan dit que ce n'est qu'une conséquence.
TEST(Diagnostic, LeBrokenPipeErrorQuiSuitEstUneConsequence) {
  DossierTemporaire d;
  std::ofstream(d / "insiste.py") << "import sys\nsys.stdin.readline()\nprint(0, 0, flush=True)\n"
                                     "sys.stdin.readline()\nprint(300, 0, flush=True)\n"
                                     "while True:\n    print(1, 1, flush=True)\n";
  const Resultat r =
      execute({BREVANO_DUEL_CHEMIN, "4", "3", "--", "python3", "insiste.py"}, "", d.chemin());
  EXPECT_EQ(r.statut, 1) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, PHRASE_PARTIE_3)) << r.erreur;
  EXPECT_TRUE(contient(r.erreur,
                       "brevano-duel : le BrokenPipeError affiché par votre programme n'est "
                       "qu'une conséquence : le juge s'était arrêté avant de lire sa "
                       "réponse suivante\n"))
      << r.erreur;
}

// Un programme tué au délai n'est jamais attendu par son init : son temps
// de calcul et sa mémoire se lisent avant de le tuer. Le délai suit la
// machine : chargée, Python n'avait pas encore alloué au bout de 3 s.
TEST(Diagnostic, UnProgrammeTueGardeSonCalculEtSaMemoire) {
  DossierTemporaire d;
  std::ofstream(d / "gros.py") << "import time\nx = bytearray(64 << 20)\nt = time.process_time()\n"
                                  "while time.process_time() - t < 0.3: pass\ntime.sleep(600)\n";
  const Resultat r = execute({BREVANO_DUEL_CHEMIN, "--delai", delai_relatif(), "--rapport",
                              (d / "r.json").string(), "1", "--", "python3", "gros.py"},
                             "", d.chemin());
  EXPECT_EQ(r.statut, 5) << r.erreur;
  const json ressources = json::parse(lit_fichier(d / "r.json"));
  EXPECT_GE(ressources["temps_calcul_s"].get<double>(), 0.3) << ressources;
  EXPECT_GE(ressources["memoire_max_octets"].get<long long>(), 64LL << 20) << ressources;
}

// La question en cours se déduit des octets écrits par le juge ; sous
// AddressSanitizer, son runtime en écrit quelques-uns de plus : le numéro
// n'est vérifié que hors des sanitiseurs.
std::string question_un(const std::string& debut, const std::string& numero) {
  return SOUS_SANITISEURS ? debut : debut + numero;
}

// Les erreurs courantes des élèves, une par ligne, chacune dans le langage
// où on la fait : le verdict, l'état de sortie, le diagnostic du rapport, et
// sa phrase en tête du bilan, avant ses conséquences.
TEST(Diagnostic, ChaqueErreurCouranteEstNommeeEnPremier) {
  DossierTemporaire d;
  std::ofstream(d / "plante.c")
      << "#include <stdio.h>\nint main(void) { int m, n; scanf(\"%d %d\", &m, &n);\n"
         "  for (int q = 1; q <= n; ++q) { int a, b; scanf(\"%d %d\", &a, &b);\n"
         "    if (q == 5) { volatile int* p = 0; *p = 1; }\n"
         "    printf(\"%d\\n\", a == b ? 0 : 1); fflush(stdout); } }\n";
  std::ofstream(d / "sans_eof.c")
      << "#include <stdio.h>\nint main(void) { int m, n; scanf(\"%d %d\", &m, &n);\n"
         "  while (1) { int a; scanf(\"%d\", &a); printf(\"0\\n\"); fflush(stdout); } }\n";
  std::ofstream(d / "hors.py")
      << "import sys\nsys.stdin.readline()\nprint(0, 0, flush=True)\n"
         "sys.stdin.readline()\nprint(301, 0, flush=True)\nsys.stdin.readline()\n"
         "int(sys.stdin.buffer.read())\n";
  std::ofstream(d / "un_nombre.py") << "import sys\nsys.stdin.readline()\nwhile True:\n"
                                       "    sys.stdin.readline()\n    print(0, flush=True)\n";
  std::ofstream(d / "deux_nombres.py") << "import sys\nsys.stdin.readline()\nwhile True:\n"
                                          "    sys.stdin.readline()\n    print(0, 0, flush=True)\n";
  std::ofstream(d / "boucle.py")
      << "import sys\nsys.stdin.readline()\nsys.stdin.readline()\nwhile True:\n    pass\n";
  std::ofstream(d / "ferme.py")
      << "import os, sys, time\nsys.stdin.readline()\nsys.stdin.readline()\n"
         "print(1, flush=True)\nos.close(1)\ntime.sleep(60)\n";
  std::ofstream(d / "muet_en_jeu.py")
      << "import sys\nsys.stdin.readline()\npartie, ronde = 1, 0\nwhile True:\n"
         "    ronde += 1\n    if partie == 3 and ronde == 4: sys.stdin.read()\n"
         "    print(0, 1, flush=True)\n"
         "    if int(sys.stdin.readline()) < 0: partie, ronde = partie + 1, 0\n";
  for (const char* c : {"plante", "sans_eof"})
    ASSERT_EQ(
        execute({"/usr/bin/gcc", "-O0", "-o", c, std::string(c) + ".c"}, "", d.chemin()).statut, 0);
  struct Cas {
    std::vector<std::string> commande;
    int statut;
    const char* verdict;
    const char* genre;  // vide : pas de diagnostic
    std::vector<std::string> mots;
  };
  const Cas cas[] = {
      {{"1", "--", "./plante"},
       4,
       "echec_candidat",
       "plantage",
       {"plantage, question 5 (« 0 4 »)", "accès mémoire invalide (SIGSEGV)", "gdb",
        "-fsanitize=address", "juge tué par SIGPIPE : une conséquence"}},
      {{"4", "17", "--", "python3", "hors.py"},
       1,
       "coup_interdit",
       "coup_interdit",
       {"coup interdit, partie 17, ronde 2, gendarme 1 : reçu 301, qui n'est pas une station"}},
      {{"3", "--", "./sans_eof"},
       0,
       "termine",
       "",
       {"votre programme a continué à lire après la fin de l'entrée : testez le retour de scanf"}},
      {{"--arret-au-blocage", "2", "--", "python3", "un_nombre.py"},
       5,
       "blocage",
       "reponse_incomplete",
       {"réponse incomplète, question 1 (« 0 0 ») : reçu « 0 » puis plus rien, attendu deux "
        "nombres",
        question_un("blocage (la question ", "1 sur 90601")}},
      {{"--arret-au-blocage", "1", "--", "python3", "deux_nombres.py"},
       5,
       "blocage",
       "",
       {"écrivaient chacun dans un tube plein que l'autre ne lisait plus"}},
      // Au milieu de 1000 parties, le journal ne détaille pas les rondes : le juge la dit.
      {{"--arret-au-blocage", "5", "--", "python3", "muet_en_jeu.py"},
       5,
       "blocage",
       "",
       {"la partie 3 sur 1000, ronde 4"}},
      {{"1", "--", "python3", "ferme.py"},
       0,
       "termine",
       "",
       {"votre programme a fermé sa sortie à la question 2 (« 0 1 ») sans fermer son entrée"}},
      // 2 s de calcul après 1 s sans un octet, avant le délai : 12 s laissent
      // à la boucle un sixième d'un processeur, ce qu'elle a même quand les
      // tests voisins épinglent leurs programmes au même processeur.
      {{"--delai", "12", "3", "--", "python3", "boucle.py"},
       5,
       "delai",
       "",
       {question_un("votre programme calcule depuis 5 s sans répondre (la question ", "1 sur 301"),
        "une boucle qui ne finit pas ?"}},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> ligne = {BREVANO_DUEL_CHEMIN, "--journal", "j.txt", "--rapport",
                                      "r.json"};
    ligne.insert(ligne.end(), c.commande.begin(), c.commande.end());
    const Resultat r = execute(ligne, "", d.chemin());
    EXPECT_EQ(r.statut, c.statut) << r.erreur;
    const json rapport = json::parse(lit_fichier(d / "r.json"), nullptr, false);
    EXPECT_EQ(rapport.value("verdict", ""), c.verdict) << r.erreur;
    if (*c.genre) {
      EXPECT_EQ(rapport["diagnostic"].value("genre", ""), c.genre) << r.erreur;
      // La phrase ouvre le bilan.
      const auto bilan = r.erreur.substr(r.erreur.find("brevano-duel : "));
      EXPECT_EQ(bilan.rfind("brevano-duel : " + c.mots[0], 0), 0u) << r.erreur;
    }
    for (const auto& mot : c.mots) EXPECT_TRUE(contient(r.erreur, mot)) << mot << '\n' << r.erreur;
  }
  // Un programme nommé sans son interprète : le conseil qui marche.
  const Resultat r = execute({BREVANO_DUEL_CHEMIN, "2", "--", "hors.py"}, "", d.chemin());
  EXPECT_EQ(r.statut, 3);
  EXPECT_TRUE(contient(r.erreur, "-- python3 hors.py")) << r.erreur;
}
