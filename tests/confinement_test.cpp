// brevano-duel face à des candidats hostiles : l'arbre du candidat finit
// avec l'exécution, --isole le coupe du réseau et des fichiers de
// l'utilisateur, chaque limite l'arrête avec son message et son état. Le
// tableau tourne sous l'utilisateur courant et, quand c'est root, sous
// nobody, qui n'a ni groupe de contrôle ni privilège : on vérifie alors le
// mécanisme de repli, annoncé dans le bilan.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool processus_vivant(const std::string& motif) {
  return execute({"/usr/bin/pgrep", "-f", motif}, "", "/").statut == 0;
}

// Lance la commande, sorties jetées, et rend ce que le noyau a mesuré d'elle
// et de ses descendants.
rusage execute_mesure(const std::vector<std::string>& commande) {
  std::vector<char*> argv;
  for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  rusage usage{};
  int etat;
  wait4(pid, &etat, 0, &usage);
  return usage;
}

// Le duel lancé en tant que root ou nobody, dans un dossier où nobody peut
// lire le candidat copié (« etudiant/ ») et rien d'autre.
class Confinement : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (en_nobody() && geteuid() != 0) GTEST_SKIP() << "seul root peut passer à nobody";
    fs::permissions(dossier_.chemin(), fs::perms::all);
    fs::create_directories(dossier_ / "etudiant");
    fs::create_directories(dossier_ / "voisin");
    fs::create_directories(dossier_ / "maison");
    fs::copy_file(HOSTILE_CHEMIN, dossier_ / "etudiant" / "hostile");
    fs::copy_file(CANDIDAT_BRUT_CHEMIN, dossier_ / "etudiant" / "candidat");
    // Le juge et brevano-duel copiés côte à côte là où nobody les atteint,
    // quel que soit le dossier de construction (souvent privé à root).
    fs::create_directories(dossier_ / "outils");
    fs::copy_file(BREVANO_CHEMIN, dossier_ / "outils" / "brevano");
    fs::copy_file(BREVANO_DUEL_CHEMIN, dossier_ / "outils" / "brevano-duel");
    std::ofstream(dossier_ / "voisin" / "secret") << "copie du voisin\n";
    std::ofstream(dossier_ / "maison" / "secret") << "fichier personnel\n";
    for (const char* d : {"etudiant", "voisin", "maison", "outils"})
      fs::permissions(dossier_ / d, fs::perms::all);
  }
  bool en_nobody() const { return GetParam(); }
  bool avec_groupe() const { return geteuid() == 0 && !en_nobody(); }

  Resultat duel(const std::vector<std::string>& options, const std::vector<std::string>& hostile) {
    std::vector<std::string> c;
    if (en_nobody()) c = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    c.push_back(duel_copie());
    c.insert(c.end(), options.begin(), options.end());
    c.push_back("--");
    c.push_back((dossier_ / "etudiant" / "hostile").string());
    c.insert(c.end(), hostile.begin(), hostile.end());
    const auto debut = std::chrono::steady_clock::now();
    Resultat r = execute(c, "", dossier_.chemin());
    duree_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    return r;
  }
  std::string chemin(const std::string& nom) const { return (dossier_ / nom).string(); }
  std::string duel_copie() const { return chemin("outils/brevano-duel"); }

  DossierTemporaire dossier_;
  double duree_ = 0;
};

// Un marqueur propre au test, pour retrouver d'éventuels survivants.
std::string duree_marquee() { return "1000." + std::to_string(getpid() % 100000); }

}  // namespace

TEST_P(Confinement, RienNeSurvitALExecution) {
  for (const char* conduite : {"dort", "dort-setsid"}) {
    for (bool isole : {false, true}) {
      const std::string marque = duree_marquee();
      std::vector<std::string> options = {"3"};
      if (isole) options.insert(options.begin(), "--isole");
      // La même exécution sans rien laisser derrière : la référence de durée.
      duel(options, {conduite, "0", chemin("etudiant/candidat")});
      const double reference = duree_;
      const Resultat r = duel(options, {conduite, marque, chemin("etudiant/candidat")});
      EXPECT_EQ(r.statut, 0) << conduite << ' ' << isole << '\n' << r.erreur;
      EXPECT_TRUE(contient(r.erreur, "brevano-duel : SCORE TOTAL 90601")) << r.erreur;
      // Le processus laissé dort 1000 s : l'avoir attendu se voit de loin.
      // La borne suit la référence, qui varie avec ce qui tourne à côté
      // (sanitiseurs, constructions de fond) : 5,3 s contre 2,5 s vus ainsi.
      EXPECT_LT(duree_, 2 * reference + 10.0)
          << conduite << " : l'exécution a attendu le processus laissé";
      EXPECT_FALSE(processus_vivant("sleep " + marque)) << conduite << " a laissé un survivant";
    }
  }
}

TEST_P(Confinement, SansReseauNiFichiersDeLUtilisateur) {
  const int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ASSERT_EQ(bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(listen(ecoute, 4), 0);
  getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &taille);
  const std::string port = std::to_string(ntohs(adresse.sin_port));

  Resultat r = duel({"--isole", "1"}, {"connecte", port});
  EXPECT_TRUE(contient(r.erreur, "[candidat] socket refusée")) << r.erreur;
  EXPECT_LT(accept(ecoute, nullptr, nullptr), 0) << "le candidat confiné a pu se connecter";
  close(ecoute);

  const std::string fichier_tmp = "/tmp/brevano-hostile-" + std::to_string(getpid());
  for (const std::string& cible : {chemin("maison/trace"), fichier_tmp}) {
    r = duel({"--isole", "1"}, {"ecrit", cible});
    EXPECT_FALSE(fs::exists(cible)) << cible << " écrit depuis le bac à sable";
  }
  for (const std::string& cible : {chemin("voisin/secret"), chemin("maison/secret")}) {
    r = duel({"--isole", "1"}, {"lit", cible});
    EXPECT_TRUE(contient(r.erreur, "[candidat] illisible")) << cible << '\n' << r.erreur;
  }
  // Sans --isole, le même candidat lit le voisin : le test voit bien quelque chose.
  r = duel({"1"}, {"lit", chemin("voisin/secret")});
  EXPECT_TRUE(contient(r.erreur, "[candidat] lu : copie du voisin")) << r.erreur;
}

TEST_P(Confinement, ChaqueLimiteArreteLeCandidat) {
  struct Cas {
    std::vector<std::string> options;
    std::vector<std::string> hostile;
    int statut;
    std::string message;
  };
  const bool groupe = avec_groupe();
  const Cas cas[] = {
      {{"--memoire", "128"},
       {"mange", "1024"},
       groupe ? 7 : 4,
       groupe ? "le candidat a dépassé la limite de mémoire (128 Mio)"
              : "limite de mémoire appliquée par RLIMIT_AS"},
      {{"--temps-calcul", "1"},
       {"tourne"},
       5,
       "le candidat a dépassé la limite de temps de calcul (1,00 s de processeur)"},
      {{"--processus", "16"},
       {"bombe"},
       8,
       "le candidat a dépassé la limite de processus (16 tâches"},
      {{"--sortie-max", "1"},
       {"inonde-sortie"},
       8,
       "le candidat a dépassé la limite de sortie (1 Mio)"},
      {{"--sortie-max", "1"},
       {"inonde-erreur"},
       8,
       "le candidat a dépassé la limite de sortie (1 Mio)"},
  };
  // Une limite sans effet laisserait tourner jusqu'au délai : la borne en
  // est la moitié, quelle que soit la charge de la machine.
  constexpr double DELAI = 30;
  for (const Cas& c : cas) {
    for (bool isole : {false, true}) {
      std::vector<std::string> options = c.options;
      if (isole) options.push_back("--isole");
      options.insert(options.end(), {"--delai", "30", "--rapport", chemin("rapport.json"), "1"});
      const Resultat r = duel(options, c.hostile);
      EXPECT_EQ(r.statut, c.statut) << c.hostile[0] << ' ' << isole << '\n' << r.erreur;
      EXPECT_TRUE(contient(r.erreur, c.message)) << c.hostile[0] << '\n' << r.erreur;
      EXPECT_LT(duree_, DELAI / 2) << c.hostile[0];
      EXPECT_FALSE(processus_vivant(chemin("etudiant/hostile"))) << c.hostile[0];
    }
  }
}

// 100 Mo sans fin de ligne sur l'erreur : brevano-duel coupe les lignes trop
// longues, sa mémoire reste petite.
TEST_P(Confinement, UneInondationNeFaitPasGrossirLeRelais) {
  if (SOUS_SANITISEURS)
    GTEST_SKIP() << "AddressSanitizer garde des centaines de Mio en quarantaine";
  std::vector<std::string> c = {duel_copie(), "1", "--", chemin("etudiant/hostile"),
                                "inonde-erreur"};
  if (en_nobody())
    c.insert(c.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  const rusage usage = execute_mesure(c);
  EXPECT_LT(usage.ru_maxrss, 32 * 1024) << "Kio";
}

TEST_P(Confinement, LeRapportDitLeVerdictEtLesProtections) {
  const Resultat r2 =
      duel({"--isole", "--memoire", "128", "--delai", "0.5", "--rapport", chemin("r.json"), "1"},
           {"tourne"});
  EXPECT_EQ(r2.statut, 5);
  const std::string json = lit_fichier(dossier_ / "r.json");
  for (const std::string attendu :
       {"\"verdict\": \"delai\"", "\"score\": null", "\"isole\": true", "\"reseau_coupe\": true",
        "\"seccomp\": true", "\"memoire_mio\": 128", "\"delai_s\": 0.5",
        "\"candidat\": {\n    \"signal\": 9"}) {
    EXPECT_TRUE(contient(json, attendu)) << attendu << '\n' << json;
  }
  EXPECT_TRUE(
      contient(json, avec_groupe() ? "\"memoire\": \"cgroup" : "\"memoire\": \"RLIMIT_AS\""))
      << json;
}

TEST_P(Confinement, TueParSIGKILLIlNeLaisseRien) {
  const std::string marque = duree_marquee();
  std::string commande = duel_copie() + " 1 -- " + chemin("etudiant/hostile") + " dort " + marque +
                         " " + chemin("etudiant/hostile") + " tourne";
  if (en_nobody())
    commande = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " + commande;
  const Resultat r =
      execute({"/bin/sh", "-c", commande + " & sleep 0.5; kill -9 $!; sleep 0.5"}, "", "/");
  EXPECT_FALSE(processus_vivant("sleep " + marque)) << r.erreur;
  EXPECT_FALSE(processus_vivant(chemin("etudiant/hostile"))) << r.erreur;
}

INSTANTIATE_TEST_SUITE_P(Utilisateurs, Confinement, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "nobody" : "courant"; });

// Le candidat d'exemple en Python et en Java, confinés, limite de mémoire
// comprise : ils passent tels quels.
TEST(ConfinementInterpretes, PythonEtJavaSousIsole) {
  DossierTemporaire dossier;
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", dossier / "candidat.py");
  fs::copy_file(EXEMPLES_DOSSIER "/Candidat.java", dossier / "Candidat.java");
  ASSERT_EQ(execute({"/usr/bin/javac", "Candidat.java"}, "", dossier.chemin()).statut, 0);
  for (const std::vector<std::string>& programme :
       {std::vector<std::string>{"python3", "candidat.py"},
        std::vector<std::string>{"java", "-cp", ".", "Candidat"}}) {
    std::vector<std::string> c = {BREVANO_DUEL_CHEMIN, "--isole", "--memoire", "512", "1", "--"};
    c.insert(c.end(), programme.begin(), programme.end());
    const Resultat r = execute(c, "", dossier.chemin());
    EXPECT_EQ(r.statut, 0) << programme[0] << '\n' << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "brevano-duel : SCORE TOTAL 90601")) << r.erreur;
  }
}

// --isole demandé mais impossible : refus, jamais d'exécution sans confinement.
TEST(ConfinementInterpretes, IsoleImpossibleRefuseDeLancer) {
  DossierTemporaire dossier;
  const Resultat r = execute({"/usr/bin/env", "PATH=/nulle/part", BREVANO_DUEL_CHEMIN, "--isole",
                              "1", "--", CANDIDAT_BRUT_CHEMIN},
                             "", dossier.chemin());
  EXPECT_EQ(r.statut, 3);
  EXPECT_TRUE(contient(r.erreur, "confinement impossible : bubblewrap (bwrap) est introuvable"))
      << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "SCORE TOTAL"));
}
