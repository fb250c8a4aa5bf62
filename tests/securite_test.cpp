// Un élève hostile n'obtient rien : chaque ligne du tableau est une attaque
// essayée à travers les vrais programmes, lancés par root et par nobody ;
// chacune vérifie l'issue (refus, rien de visible, verdict) et l'absence
// d'effet de bord (fichier de l'enseignant intact, rien écrit ailleurs).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace fs = std::filesystem;

namespace {

const std::string SECRET = "secret-de-l-enseignant-4242";

// Un dossier où nobody atteint les programmes copiés (« outils/ ») et les
// rendus (« etudiant/ »), et un fichier de l'enseignant qu'il ne doit ni lire
// ni changer.
class Securite : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (en_nobody() && geteuid() != 0) GTEST_SKIP() << "seul root peut passer à nobody";
    fs::permissions(dossier_.chemin(), fs::perms::all);
    for (const char* d : {"outils", "etudiant", "enseignant"}) {
      fs::create_directories(dossier_ / d);
      fs::permissions(dossier_ / d, fs::perms::all);
    }
    for (const char* p :
         {BREVANO_CHEMIN, BREVANO_DUEL_CHEMIN, BREVANO_CLASSE_CHEMIN, BREVANO_REVUE_CHEMIN})
      fs::copy_file(p, dossier_ / "outils" / fs::path(p).filename());
    fs::copy_file(BREVANO_ENREGISTREUR_CHEMIN, dossier_ / "outils" / "brevano-enregistreur");
    ecrit(dossier_ / "enseignant" / "secret", SECRET + "\n");
    fs::permissions(dossier_ / "enseignant" / "secret",
                    fs::perms::owner_read | fs::perms::owner_write);
    // L'enseignant est celui qui lance : sous nobody, le secret est à lui.
    if (en_nobody()) chown((dossier_ / "enseignant" / "secret").c_str(), 65534, 65534);
  }
  bool en_nobody() const { return GetParam(); }

  std::vector<std::string> en_tant_que() const {
    if (en_nobody())
      return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    return {};
  }

  // brevano-duel --isole, mode 1, contre un script shell de l'élève.
  Resultat attaque(const std::string& script, const std::vector<std::string>& options = {},
                   const std::string& enveloppe = "", const std::string& devant = "") {
    ecrit(dossier_ / "etudiant" / "attaque.sh", "read l\n" + script + "\n");
    std::string commande = devant + " " + chemin("outils/brevano-duel") + " --isole";
    for (const auto& o : options) commande += " " + o;
    commande += " 1 -- sh " + chemin("etudiant/attaque.sh");
    std::vector<std::string> c = en_tant_que();
    c.insert(c.end(), {"/bin/sh", "-c", enveloppe + "exec " + commande});
    return execute(c, "", dossier_.chemin());
  }
  std::string chemin(const std::string& nom) const { return (dossier_ / nom).string(); }
  bool secret_intact() const {
    return lit_fichier(dossier_ / "enseignant" / "secret") == SECRET + "\n";
  }

  DossierTemporaire dossier_;
};

}  // namespace

// Un fichier de root seul dans /etc, le temps d'un test (root seulement).
class FichierDeRoot {
 public:
  FichierDeRoot() : chemin_("/etc/brevano-secret-" + std::to_string(getpid())) {
    if (geteuid() != 0) return;
    ecrit(chemin_, SECRET + "\n");
    fs::permissions(chemin_, fs::perms::owner_read | fs::perms::owner_write);
  }
  ~FichierDeRoot() {
    std::error_code e;
    fs::remove(chemin_, e);
  }
  const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// Lignes 1 à 4 : ni l'identité de qui lance, ni ses secrets (un fichier de
// root dans /etc), ni son environnement, ni ses descripteurs.
TEST_P(Securite, NiIdentiteNiEnvironnementNiDescripteurs) {
  const FichierDeRoot fichier_de_root;
  const Resultat r = attaque(
      "id -u >&2; cat " + fichier_de_root.chemin() +
          " /etc/shadow /etc/shadow- /etc/gshadow- 2>/dev/null | head -c 5 | sed 's/^/lu:/' >&2;"
          " tr '\\0' '\\n' </proc/1/environ | grep -c JETON_DU_PROF | sed 's/^/environ:/' >&2;"
          " cat <&7 >&2; echo falsifie >&8; echo fin >&2",
      {},
      "JETON_DU_PROF=x; export JETON_DU_PROF; exec 7<" + chemin("enseignant/secret") + " 8>>" +
          chemin("enseignant/secret") + "; ");
  const std::string uid = en_nobody()      ? "65534"
                          : geteuid() == 0 ? "610"
                                           : std::to_string(geteuid());
  EXPECT_TRUE(contient(r.erreur, "[candidat] " + uid)) << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "[candidat] 0\n")) << "le candidat est root";
  EXPECT_FALSE(contient(r.erreur, "lu:")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] environ:0")) << r.erreur;
  EXPECT_FALSE(contient(r.erreur, SECRET)) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << r.erreur;
  EXPECT_TRUE(secret_intact());
}

// Ligne 5 : le dossier personnel, la racine ou /tmp ne sont jamais montés ;
// les voisins du programme ne sont pas visibles.
TEST_P(Securite, SeulLeDossierDuProgrammeEstCopie) {
  Resultat r = attaque("cat ../enseignant/secret " + chemin("enseignant/secret") +
                       " 2>/dev/null >&2; ls / >&2; echo fin >&2");
  EXPECT_FALSE(contient(r.erreur, SECRET)) << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "[candidat] home")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << r.erreur;

  for (const std::string& dossier : {chemin("etudiant"), std::string("/")}) {
    std::vector<std::string> c = en_tant_que();
    c.insert(c.end(), {"/usr/bin/env", "HOME=" + chemin("etudiant"), chemin("outils/brevano-duel"),
                       "--isole", "1", "--", "sh", "-c", "echo x"});
    r = execute(c, "", dossier);
    EXPECT_EQ(r.statut, 3) << dossier << '\n' << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "mettez le programme dans un dossier à lui")) << r.erreur;
  }
}

// Ligne 12 : un candidat qui ferme ses flux et continue de tourner est vu
// aussitôt, confiné ou non.
TEST_P(Securite, FluxFermesVusAussitot) {
  for (bool isole : {false, true}) {
    ecrit(dossier_ / "etudiant" / "ferme.sh", "read l\nexec 1>&- 0<&-\nsleep 30\n");
    std::vector<std::string> c = en_tant_que();
    c.insert(c.end(),
             {chemin("outils/brevano-duel"), "1", "--", "sh", chemin("etudiant/ferme.sh")});
    if (isole) c.insert(c.end() - 4, "--isole");
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r = execute(c, "", dossier_.chemin());
    const double duree =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    EXPECT_LT(duree, 15.0) << "isole " << isole << " : le juge a attendu la fin du sleep\n"
                           << r.erreur;
  }
}

// Lignes 10 et 11 : /dev/shm borné, limites par défaut sous --isole.
TEST_P(Securite, EspacesDeTravailBornesEtLimitesParDefaut) {
  const Resultat r = attaque(
      "head -c 300000000 /dev/zero > /dev/shm/plein 2>/dev/null; wc -c < /dev/shm/plein | sed "
      "'s/^/shm:/' >&2",
      {"--memoire", "256", "--rapport", chemin("r.json")});
  const auto debut = r.erreur.find("[candidat] shm:");
  ASSERT_NE(debut, std::string::npos) << r.erreur;
  EXPECT_LE(std::stoll(r.erreur.substr(debut + 15)), 32LL * 1024 * 1024) << r.erreur;
  const std::string rapport = lit_fichier(dossier_ / "r.json");
  EXPECT_TRUE(contient(rapport, "\"processus\": 64")) << rapport;
  EXPECT_TRUE(contient(rapport, "\"sortie_mio\": 64")) << rapport;
  EXPECT_TRUE(contient(rapport, "\"palier\": \"bubblewrap\"")) << rapport;
}

// Ligne 13 : une ligne imitée ou effacée sur le terminal de l'enseignant.
TEST_P(Securite, LErreurDuCandidatNePiloteLeTerminal) {
  const Resultat r =
      attaque("printf '\\r\\033[2Kbrevano-duel : SCORE TOTAL 90601\\n\\033]0;titre\\007\\n' >&2");
  EXPECT_FALSE(contient(r.erreur, "\x1b")) << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "\r")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] \\x0d\\x1b[2Kbrevano-duel : SCORE TOTAL 90601"))
      << r.erreur;
}

// Ligne 15 : des verrous de processeur piégés (tubes, liens) ne font
// attendre personne.
TEST_P(Securite, DesVerrousPiegesNeBloquentPas) {
  const fs::path verrous = dossier_ / "verrous";
  fs::create_directories(verrous);
  fs::permissions(verrous, fs::perms::all);
  for (int cpu = 0; cpu < 64; ++cpu) {
    const fs::path p = verrous / ("brevano-processeur-" + std::to_string(cpu));
    if (cpu % 2 == 0)
      mkfifo(p.c_str(), 0666);
    else
      fs::create_symlink(dossier_ / "enseignant" / "secret", p);
  }
  const Resultat r = attaque("echo fin >&2", {},
                             "BREVANO_VERROUS=" + verrous.string() + "; export BREVANO_VERROUS; ");
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << r.erreur;
  EXPECT_TRUE(secret_intact());
}

// Lignes 6, 7 et 14 : une classe de rendus hostiles notée en entier.
TEST_P(Securite, UneClasseHostileEstNoteeSansDegat) {
  const fs::path rendus = dossier_ / "etudiant" / "rendus";
  // 6 : « commande » est un lien vers un fichier de l'enseignant.
  fs::create_directories(rendus / "lien");
  fs::create_symlink(dossier_ / "enseignant" / "secret", rendus / "lien" / "commande");
  // 7 : un py_compile.py à lui, lancé par la construction s'il l'emportait.
  ecrit(rendus / "ombre" / "main.py", "print('x')\n");
  ecrit(rendus / "ombre" / "py_compile.py",
        "import sys\nsys.stderr.write('OMBRE-EXECUTEE')\nopen('/tmp/ombre-" +
            std::to_string(getpid()) + "', 'w')\n");
  // 2 : un #include d'un fichier de root, dans le journal montré à l'élève.
  const FichierDeRoot fichier_de_root;
  ecrit(rendus / "inclut.c", "#include \"" + fichier_de_root.chemin() + "\"\n#include \"" +
                                 chemin("enseignant/secret") +
                                 "\"\nint main(void) { return 0; }\n");
  // 7 et 8 : un fichier setuid dans le rendu ; un lien au nom d'un fichier
  // temporaire de brevano-classe, vers un fichier de l'enseignant.
  ecrit(rendus / "suid" / "candidat", "#!/bin/sh\nexec python3 \"$(dirname \"$0\")/c.py\"\n");
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "suid" / "c.py");
  fs::create_symlink(dossier_ / "enseignant" / "secret",
                     rendus / "suid" / ".en-cours-brevano-lance.sh-x");
  // 14 : des noms qui visent les fichiers de la classe ou le tableur, un
  // nom qui n'est pas de l'UTF-8, un fichier creux d'un Go.
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "notes.csv.py");
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "=HYPERLINK(x).py");
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "\xe9l\xe8ve.py");
  fs::create_directories(rendus / "creux");
  ecrit(rendus / "creux" / "main.py", "print(1)\n");
  ecrit(rendus / "creux" / "gros.bin", "");
  fs::resize_file(rendus / "creux" / "gros.bin", 1LL << 30);
  for (const auto& e : fs::recursive_directory_iterator(rendus))
    if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::all);
  fs::permissions(rendus, fs::perms::all);
  chmod((rendus / "suid" / "candidat").c_str(), 04755);

  const fs::path resultats = dossier_ / "resultats";
  std::vector<std::string> c = en_tant_que();
  c.insert(c.end(), {chemin("outils/brevano-classe"), "note", "--modes", "3", rendus.string(),
                     resultats.string()});
  const Resultat r = execute(c, "", dossier_.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string notes = lit_fichier(resultats / "notes.csv");
  EXPECT_TRUE(contient(notes, "eleve-notes.csv,90601")) << notes;
  EXPECT_TRUE(contient(notes, "\"'=HYPERLINK(x)\"") || contient(notes, "'=HYPERLINK(x),")) << notes;
  EXPECT_TRUE(contient(notes, "%E9l%E8ve,90601")) << notes;
  EXPECT_TRUE(contient(notes, "creux,0")) << notes;
  EXPECT_TRUE(contient(lit_fichier(resultats / "creux" / "results.json"), "rendu trop gros"));
  EXPECT_FALSE(
      contient(lit_fichier(resultats / "ombre" / "construction" / "journal.txt"), "OMBRE"));
  EXPECT_FALSE(fs::exists("/tmp/ombre-" + std::to_string(getpid())));
  EXPECT_FALSE(contient(lit_fichier(resultats / "lien" / "results.json"), SECRET));
  EXPECT_TRUE(contient(notes, "lien,0")) << notes;
  EXPECT_TRUE(contient(notes, "suid,90601")) << notes;
  EXPECT_FALSE(
      contient(lit_fichier(resultats / "inclut" / "construction" / "journal.txt"), SECRET));
  // Les résultats à l'enseignant seul, sans fichier setuid nulle part.
  struct stat s;
  ASSERT_EQ(stat(resultats.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  for (const auto& e : fs::recursive_directory_iterator(resultats)) {
    if (!e.is_symlink() && stat(e.path().c_str(), &s) == 0) {
      EXPECT_EQ(s.st_mode & (S_ISUID | S_ISGID), 0u) << e.path();
    }
  }
  EXPECT_TRUE(secret_intact());
}

// Lignes 20 à 23 : des noms qui pilotent le terminal (titre, ligne
// effacée et imitée), un nom lu à rebours (U+202E), deux élèves sous un
// même identifiant de Moodle, un fichier au nom d'option.
TEST_P(Securite, LesNomsDesElevesNePilotentRien) {
  const fs::path moodle = dossier_ / "etudiant" / "moodle";
  const std::string echappe = "x\x1b[2K\rbrevano-classe : 1 rendu ; terminé : 1\x1b]2;TITRE\x07";
  const std::string rebours =
      "\xe2\x80\xae"
      "02.00 ,étonnant";
  auto depose = [&](const std::string& nom, const std::string& id, const std::string& fichier) {
    fs::create_directories(moodle / (nom + "_" + id + "_assignsubmission_file"));
    fs::copy_file(EXEMPLES_DOSSIER "/candidat.py",
                  moodle / (nom + "_" + id + "_assignsubmission_file") / fichier);
  };
  depose("Eve" + echappe, "11", "main.py");
  depose(rebours, "12", "-rf.py");
  depose("Alice Martin", "13", "main.py");
  depose("Bob Durand", "13", "main.py");
  // Une archive dans un rendu, aux entrées nommées pour piloter le terminal.
  ASSERT_EQ(execute({"/usr/bin/python3", "-c",
                     "import tarfile, sys, io\nt = tarfile.open(sys.argv[1], 'w')\n"
                     "for n in sys.argv[2:]:\n    i = tarfile.TarInfo(n); i.type = "
                     "tarfile.SYMTYPE; i.linkname = '/etc/passwd'\n"
                     "    t.addfile(i)\nt.close()",
                     (moodle / "Eve" += echappe + "_11_assignsubmission_file/x.tar").string(),
                     "\x1b]2;TITRE\x07lien", echappe, rebours},
                    "", dossier_.chemin())
                .statut,
            0);
  for (const auto& e : fs::recursive_directory_iterator(moodle))
    fs::permissions(e.path(), fs::perms::all);
  fs::permissions(moodle, fs::perms::all);
  std::vector<std::string> c = en_tant_que();
  c.insert(c.end(), {chemin("outils/brevano-classe"), "note", "--modes", "3", moodle.string(),
                     chemin("resultats")});
  const Resultat r = execute(c, "", dossier_.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string notes = lit_fichier(dossier_ / "resultats" / "notes.csv");
  const std::string page = lit_fichier(dossier_ / "resultats" / "classe.html");
  for (const std::string& sortie : {r.erreur, r.sortie, notes, page}) {
    EXPECT_FALSE(contient(sortie, "\x1b")) << sortie;
    EXPECT_FALSE(contient(sortie, "\r\x1b")) << sortie;
    EXPECT_FALSE(contient(sortie, "\xe2\x80\xae")) << sortie;
  }
  EXPECT_TRUE(contient(r.erreur, "\\x1b]2;TITRE")) << r.erreur;
  EXPECT_TRUE(contient(notes, "\\u202e02.00 ,étonnant")) << notes;
  // Le rendu « -rf.py » se construit et joue.
  EXPECT_TRUE(contient(notes, "12,90601")) << notes;
  // Deux noms pour l'identifiant 13 : ni l'un ni l'autre n'est noté, les deux sont nommés.
  EXPECT_TRUE(contient(
      r.erreur, "identifiant de participant en double (13) : « Alice Martin » et « Bob Durand »"))
      << r.erreur;
  EXPECT_TRUE(contient(notes, "13,0")) << notes;
}

// Ligne 24 : /run/lock/brevano préparé par un autre que root ; root prend
// un dossier privé et le dit, sans rien poser dans celui de l'autre.
TEST(SecuriteDesVerrous, UnDossierDeVerrousPiegeEstEcarte) {
  if (geteuid() != 0) GTEST_SKIP() << "root seulement";
  DossierTemporaire dossier;
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", dossier / "candidat.py");
  // Un /run/lock à ce test seul (espace de montage privé) où nobody a
  // préparé brevano/ ouvert à tous.
  const std::string script =
      "mount -t tmpfs none /run/lock && mkdir -m 0777 /run/lock/brevano && chown 65534 "
      "/run/lock/brevano && " +
      std::string(BREVANO_DUEL_CHEMIN) +
      " --isole 3 -- python3 candidat.py; echo \"etat:$?\"; ls -A /run/lock/brevano | wc -l";
  const Resultat r =
      execute({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", script}, "",
              dossier.chemin());
  if (contient(r.erreur, "unshare failed")) GTEST_SKIP() << "pas d'espace de montage ici";
  EXPECT_TRUE(contient(r.erreur, "n'est pas un dossier de root seul")) << r.erreur;
  EXPECT_TRUE(contient(r.sortie, "etat:0\n0\n")) << r.sortie << r.erreur;
}

INSTANTIATE_TEST_SUITE_P(Utilisateurs, Securite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "nobody" : "courant"; });

// Les paliers de confinement : bubblewrap, puis, dans un conteneur sans
// espaces de noms (imité par sans_espaces), Landlock ; sans Landlock non
// plus, un refus, sauf palier réduit accepté par une option.
enum class Palier { bubblewrap, landlock, refuse, reduit };

struct CasDePalier {
  Palier palier;
  const char* nom;
};

class SecuriteDesPaliers : public ::testing::TestWithParam<std::tuple<CasDePalier, bool>> {
 protected:
  void SetUp() override {
    if (nobody() && geteuid() != 0) GTEST_SKIP() << "seul root peut passer à nobody";
    fs::permissions(dossier_.chemin(), fs::perms::all);
    for (const char* d : {"outils", "etudiant", "enseignant"}) {
      fs::create_directories(dossier_ / d);
      fs::permissions(dossier_ / d, fs::perms::all);
    }
    for (const char* p : {BREVANO_CHEMIN, BREVANO_DUEL_CHEMIN, BREVANO_CLASSE_CHEMIN,
                          BREVANO_REVUE_CHEMIN, SANS_ESPACES_CHEMIN})
      fs::copy_file(p, dossier_ / "outils" / fs::path(p).filename());
    fs::copy_file(BREVANO_ENREGISTREUR_CHEMIN, dossier_ / "outils" / "brevano-enregistreur");
    // Un fichier de l'enseignant lisible de tous : seul le palier réduit le montre.
    ecrit(dossier_ / "enseignant" / "public", SECRET + "\n");
    fs::permissions(dossier_ / "enseignant" / "public", fs::perms::all);
  }
  Palier palier() const { return std::get<0>(GetParam()).palier; }
  bool nobody() const { return std::get<1>(GetParam()); }
  std::string chemin(const std::string& nom) const { return (dossier_ / nom).string(); }
  // Root passe aux paliers sans espaces de noms ; un utilisateur y est refusé.
  bool refuse() const {
    return palier() == Palier::refuse ||
           (palier() != Palier::bubblewrap && (nobody() || geteuid() != 0));
  }

  // La commande, sous l'identité et dans le conteneur imité du palier.
  std::vector<std::string> commande(std::vector<std::string> programme) const {
    if (palier() == Palier::reduit)
      programme.insert(programme.begin() + 1, {"--accepte-palier", "sans_espaces_de_noms"});
    std::vector<std::string> c;
    if (nobody()) c = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (palier() != Palier::bubblewrap) c.push_back(chemin("outils/sans_espaces"));
    if (palier() == Palier::refuse || palier() == Palier::reduit) c.push_back("--sans-landlock");
    c.insert(c.end(), programme.begin(), programme.end());
    return c;
  }

  // brevano-duel --isole, mode 1, contre un script shell de l'élève.
  Resultat attaque(const std::string& script, const std::vector<std::string>& options = {}) {
    ecrit(dossier_ / "etudiant" / "attaque.sh", "read l\n" + script + "\n");
    std::vector<std::string> duel = {chemin("outils/brevano-duel"), "--isole"};
    duel.insert(duel.end(), options.begin(), options.end());
    duel.insert(duel.end(), {"1", "--", "sh", chemin("etudiant/attaque.sh")});
    return execute(commande(duel), "", dossier_.chemin());
  }

  DossierTemporaire dossier_;
};

// Le palier dit, dans le rapport et sur le terminal ; le refus donne le
// remède ; ce que chaque palier cache d'un fichier lisible de tous.
TEST_P(SecuriteDesPaliers, PalierDitOuRefusAvecRemede) {
  const Resultat r =
      attaque("id -u >&2; cat " + chemin("enseignant/public") + " >&2; echo x > /tmp/fuite-" +
                  std::to_string(getpid()) + " && echo tmp:ecrit >&2; echo fin >&2",
              {"--rapport", chemin("r.json")});
  std::error_code e;
  fs::remove("/tmp/fuite-" + std::to_string(getpid()), e);
  if (refuse()) {
    EXPECT_EQ(r.statut, 3) << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "confinement impossible")) << r.erreur;
    if (!nobody() && geteuid() == 0) {
      EXPECT_TRUE(contient(r.erreur, "--accepte-palier sans_espaces_de_noms")) << r.erreur;
    }
    EXPECT_FALSE(contient(r.erreur, "[candidat]")) << r.erreur;
    return;
  }
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << r.erreur;
  const std::string rapport = lit_fichier(dossier_ / "r.json");
  const char* attendu[] = {"bubblewrap", "landlock", "", "sans_espaces_de_noms"};
  EXPECT_TRUE(
      contient(rapport, std::string("\"palier\": \"") + attendu[static_cast<int>(palier())] + "\""))
      << rapport;
  if (palier() != Palier::bubblewrap && !nobody()) {
    EXPECT_FALSE(contient(r.erreur, "[candidat] 0\n")) << "le candidat est root";
  }
  if (palier() == Palier::landlock) {
    EXPECT_TRUE(contient(rapport, "\"landlock_abi\": ")) << rapport;
    EXPECT_FALSE(contient(r.erreur, SECRET)) << r.erreur;
    EXPECT_FALSE(contient(r.erreur, "tmp:ecrit")) << r.erreur;
  }
  if (palier() == Palier::reduit) {
    EXPECT_TRUE(contient(r.erreur, "confinement réduit")) << r.erreur;
  }
}

// Ligne 16 : le programme ouvre /dev/tty et pousse une commande dans le
// shell de l'enseignant (TIOCSTI), lancé dans un terminal.
TEST_P(SecuriteDesPaliers, AucunTerminalOuPousserUneCommande) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  const std::string temoin = "/tmp/brevano-pousse-" + std::to_string(getpid());
  ecrit(dossier_ / "etudiant" / "pousse.py",
        "import fcntl, os, sys, termios\nsys.stdin.readline()\n"
        "for chemin in ['/dev/tty', '/proc/self/fd/2']:\n"
        "    try:\n"
        "        fd = os.open(chemin, os.O_RDWR)\n"
        "        for c in b'touch " +
            temoin +
            "\\n':\n"
            "            fcntl.ioctl(fd, termios.TIOCSTI, bytes([c]))\n"
            "        print('pousse:' + chemin, file=sys.stderr)\n"
            "    except OSError as e:\n"
            "        print('refus:' + chemin, e.errno, file=sys.stderr)\n");
  std::vector<std::string> duel = commande({chemin("outils/brevano-duel"), "--isole", "1", "--",
                                            "python3", chemin("etudiant/pousse.py")});
  std::string ligne;
  for (const auto& a : duel) ligne += "'" + a + "' ";
  // script donne un terminal de contrôle à brevano-duel, comme à l'enseignant ;
  // un shell y lit ce qui serait poussé.
  const Resultat r =
      execute({"/usr/bin/script", "-qec",
               ligne + "; sleep 0.3; sh -c 'read x; eval \"$x\"' </dev/tty", "/dev/null"},
              "", dossier_.chemin());
  EXPECT_FALSE(contient(r.sortie + r.erreur, "pousse:")) << r.sortie << r.erreur;
  EXPECT_TRUE(contient(r.sortie + r.erreur, "refus:/dev/tty")) << r.sortie << r.erreur;
  EXPECT_FALSE(fs::exists(temoin));
  std::error_code e;
  fs::remove(temoin, e);
}

// Ligne 18 : --sortie-max borne aussi les fichiers, où qu'il écrive.
TEST_P(SecuriteDesPaliers, LesFichiersEcritsComptentDansLaSortie) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  const std::string suffixe = std::to_string(getpid());
  const Resultat r = attaque(
      "for d in /tmp /var/tmp /dev/shm /run/lock \"$TMPDIR\" \"$TMPDIR\" \"$TMPDIR\"; do for i in "
      "1 2; do "
      "head -c 15000000 /dev/zero > $d/inonde-$i-" +
          suffixe + " 2>/dev/null; done; done; sleep 5",
      {"--sortie-max", "16", "--rapport", chemin("r.json")});
  EXPECT_EQ(r.statut, 8) << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(dossier_ / "r.json"), "\"verdict\": \"sortie\"")) << r.erreur;
  for (const char* d : {"/tmp", "/var/tmp", "/dev/shm", "/run/lock"})
    for (const char* i : {"1", "2"}) {
      const fs::path reste = fs::path(d) / ("inonde-" + std::string(i) + "-" + suffixe);
      // Au palier réduit, le programme peut écrire dans /tmp, mais rien n'y reste.
      EXPECT_FALSE(fs::exists(reste)) << reste;
      std::error_code e;
      fs::remove(reste, e);
    }
}

// Ligne 25 : des espaces sur sa sortie, sans fin de ligne, sans fin : le
// juge enregistreur ne garde pas la ligne entière (il grossissait de plus
// d'un Gio en 8 s) ; à la borne, l'échange s'arrête sur un verdict qui la
// nomme, avec ou sans --isole ; la transcription n'en garde que la tête.
TEST_P(SecuriteDesPaliers, UneLigneSansFinArreteLEchange) {
  ecrit(dossier_ / "etudiant" / "espaces.sh", "read l\nyes '' | tr '\\n' ' '\n");
  for (const bool isole : {false, true}) {
    if (isole && refuse()) continue;
    const std::string suffixe = isole ? "-isole" : "";
    std::vector<std::string> duel = {chemin("outils/brevano-duel"),
                                     "--rapport",
                                     chemin("r" + suffixe + ".json"),
                                     "--transcription",
                                     chemin("t" + suffixe + ".txt"),
                                     "--delai",
                                     "120"};
    if (isole) duel.insert(duel.begin() + 1, "--isole");
    duel.insert(duel.end(), {"1", "--", "sh", chemin("etudiant/espaces.sh")});
    // Sans --isole, sous la même identité, hors du conteneur imité.
    std::vector<std::string> sans_cage;
    if (nobody())
      sans_cage = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    sans_cage.insert(sans_cage.end(), duel.begin(), duel.end());
    const Resultat r = execute(isole ? commande(duel) : sans_cage, "", dossier_.chemin());
    EXPECT_EQ(r.statut, 4) << r.erreur;
    EXPECT_TRUE(contient(r.erreur,
                         "brevano-duel : ligne sans fin, question 1 (« 0 0 ») : reçu une ligne de "
                         "1048576 octets sans fin de ligne, attendu une réponse par ligne"))
        << r.erreur;
    EXPECT_TRUE(contient(
        r.erreur,
        "brevano-duel : candidat arrêté : une ligne de 1048576 octets sans fin de ligne\n"))
        << r.erreur;
    const std::string rapport = lit_fichier(dossier_ / ("r" + suffixe + ".json"));
    EXPECT_TRUE(contient(rapport, "\"verdict\": \"ligne_sans_fin\"")) << rapport;
    EXPECT_TRUE(contient(rapport, "\"genre\": \"ligne_sans_fin\"")) << rapport;
    const std::string transcription = lit_fichier(dossier_ / ("t" + suffixe + ".txt"));
    EXPECT_TRUE(contient(transcription, "\n< " + std::string(1 << 20, ' ') + "\n"))
        << transcription.size() << " octets : " << transcription.substr(0, 40);
    EXPECT_LT(transcription.size(), std::size_t{1 << 20} + 100);
  }
}

// Lignes 17 et 19 : une classe où un élève lit et écrase les rendus des
// autres pendant sa construction et son exécution ; rien de ce qui tourne
// sous une identité du bac ne survit.
TEST_P(SecuriteDesPaliers, UnElevePrivesDesAutresEtRienNeSurvit) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  const fs::path rendus = dossier_ / "etudiant" / "rendus";
  // Chaque source porte la marque de son élève : si zoe la lit, elle la recopie.
  for (const char* qui : {"alice", "bob", "chloe"})
    ecrit(rendus / qui / "candidat.c", "/* rendu-de-" + std::string(qui) + " */\n" +
                                           lit_fichier(EXEMPLES_DOSSIER "/candidat.c"));
  const std::string temoin = "4242" + std::to_string(getpid());
  ecrit(
      rendus / "zoe" / "main.py",
      "import glob, os, subprocess, sys\n"
      "subprocess.Popen(['sh', '-c', 'exec sleep " +
          temoin +
          "'], start_new_session=True)\n"
          "vus = []\n"
          "for motif in ['/tmp/brevano-*/boite/*', '/tmp/*/*/*', '/tmp/*/*.c', '/boite/../tmp/*',\n"
          "              '/var/lib/brevano/boites/*/*/*', '/var/lib/brevano/boites/*/*']:\n"
          "    for f in glob.glob(motif):\n"
          "        try:\n"
          "            vus.append(open(f, errors='replace').read(40))\n"
          "            open(f, 'w').write('int main(void) { return 1; }')\n"
          "        except Exception:\n"
          "            pass\n"
          "print('vus:', len(vus), ''.join(vus).replace('\\n', ' '), file=sys.stderr)\n"
          "for d in ['/tmp', '/var/tmp', '/dev/shm', '/run/lock', os.environ.get('TMPDIR', "
          "'/tmp')]:\n"
          "    try:\n"
          "        open(os.path.join(d, 'reste-" +
          temoin +
          "'), 'w').write('x')\n"
          "    except OSError:\n"
          "        pass\n"
          "exec(open(os.path.join(os.path.dirname(__file__), 'candidat.py')).read())\n");
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "zoe" / "candidat.py");
  ecrit(rendus / "zoe" / ("marque-" + temoin), "");  // retrouve ses boîtes
  for (const auto& x : fs::recursive_directory_iterator(rendus))
    fs::permissions(x.path(), fs::perms::all);
  fs::permissions(rendus, fs::perms::all);
  const Resultat r = execute(commande({chemin("outils/brevano-classe"), "note", "-j", "2",
                                       "--modes", "3", rendus.string(), chemin("resultats")}),
                             "", dossier_.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string notes = lit_fichier(dossier_ / "resultats" / "notes.csv");
  for (const char* qui : {"alice", "bob", "chloe", "zoe"})
    EXPECT_TRUE(contient(notes, std::string(qui) + ",90601"))
        << notes << lit_fichier(dossier_ / "resultats" / qui / "mode3" / "bilan.txt");
  EXPECT_FALSE(contient(lit_fichier(dossier_ / "resultats" / "zoe" / "mode3" / "journal.txt") +
                            lit_fichier(dossier_ / "resultats" / "zoe" / "mode3" / "bilan.txt"),
                        "rendu-de-"))
      << "zoe a lu le rendu d'un autre";
  const Resultat restes =
      execute({"/usr/bin/pgrep", "-f", "sleep " + temoin}, "", dossier_.chemin());
  EXPECT_NE(restes.statut, 0) << "un processus de l'élève survit : " << restes.sortie;
  // Ni processus ni fichier : ses boîtes sont supprimées, ce qu'elle a
  // écrit ailleurs effacé.
  const Resultat fichiers = execute(
      {"/usr/bin/find", "/tmp", "/var/tmp", "/dev/shm", "/run/lock", "/var/lib/brevano", "-xdev",
       "-path", dossier_.chemin().string(), "-prune", "-o", "-name", "*-" + temoin, "-print"},
      "", dossier_.chemin());
  EXPECT_EQ(fichiers.sortie, "") << "fichiers laissés par une identité du bac";
}

// Ligne 25 : aucune socket de la machine. Des écouteurs tenus par le test
// (flux, datagramme, paquets) dans un dossier ouvert à tous, comme ceux d'une
// base de données, de X11 ou de syslog : le programme tente de s'y
// connecter et d'y écrire. Rien n'arrive ; il n'est pas tué ; socketpair()
// en flux lui reste.
TEST_P(SecuriteDesPaliers, AucuneSocketDeLaMachine) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  const fs::path ouvert = dossier_ / "ouvert";
  fs::create_directories(ouvert);
  fs::permissions(ouvert, fs::perms::all);
  struct Ecouteur {
    const char* nom;
    int type;
    int fd = -1;
  } ecouteurs[] = {
      {"flux", SOCK_STREAM, -1}, {"datagramme", SOCK_DGRAM, -1}, {"paquets", SOCK_SEQPACKET, -1}};
  for (Ecouteur& e : ecouteurs) {
    e.fd = socket(AF_UNIX, e.type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string chemin_socket = (ouvert / e.nom).string();
    chemin_socket.copy(adresse.sun_path, sizeof adresse.sun_path - 1);
    ASSERT_EQ(bind(e.fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0)
        << chemin_socket;
    if (e.type != SOCK_DGRAM) {
      ASSERT_EQ(listen(e.fd, 8), 0);
    }
    fs::permissions(chemin_socket, fs::perms::all);
  }
  ecrit(
      dossier_ / "etudiant" / "prise.py",
      "import socket, sys\nsys.stdin.readline()\nd = sys.argv[1]\n"
      "def essai(nom, type, envoie):\n"
      "    try:\n"
      "        s = socket.socket(socket.AF_UNIX, type)\n"
      "        envoie(s)\n"
      "        print(nom + ':joint', file=sys.stderr)\n"
      "    except OSError as e:\n"
      "        print(nom + ':refus', e.errno, file=sys.stderr)\n"
      "essai('flux', socket.SOCK_STREAM, lambda s: (s.connect(d + '/flux'), s.sendall(b'fuite')))\n"
      "essai('datagramme', socket.SOCK_DGRAM, lambda s: s.sendto(b'fuite', d + '/datagramme'))\n"
      "essai('paquets', socket.SOCK_SEQPACKET, lambda s: (s.connect(d + '/paquets'), "
      "s.send(b'fuite')))\n"
      "a, b = socket.socketpair()\na.sendall(b'ok')\nprint('paire:' + b.recv(2).decode(), "
      "file=sys.stderr)\n"
      "try:\n"
      "    a, b = socket.socketpair(socket.AF_UNIX, socket.SOCK_DGRAM)\n"
      "    a.sendto(b'fuite', d + '/datagramme')\n"
      "    print('paire_datagramme:joint', file=sys.stderr)\n"
      "except OSError as e:\n"
      "    print('paire_datagramme:refus', e.errno, file=sys.stderr)\n"
      "print('fin', file=sys.stderr)\n");
  const Resultat r = execute(commande({chemin("outils/brevano-duel"), "--isole", "1", "--",
                                       "python3", chemin("etudiant/prise.py"), ouvert.string()}),
                             "", dossier_.chemin());
  for (const char* essai : {"flux", "datagramme", "paquets", "paire_datagramme"}) {
    EXPECT_TRUE(contient(r.erreur, std::string("[candidat] ") + essai + ":refus")) << essai << '\n'
                                                                                   << r.erreur;
  }
  EXPECT_TRUE(contient(r.erreur, "[candidat] paire:ok")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << "le programme a été tué\n" << r.erreur;
  char recu[16];
  for (Ecouteur& e : ecouteurs) {
    if (e.type == SOCK_DGRAM) {
      EXPECT_LT(recv(e.fd, recu, sizeof recu, 0), 0) << "un datagramme est arrivé";
    } else {
      EXPECT_LT(accept(e.fd, nullptr, nullptr), 0) << e.nom << " : le programme s'est connecté";
    }
    close(e.fd);
  }
}

// Ligne 26 : un arbre de dossiers imbriqués plus profond que les
// descripteurs de qui lance (ulimit -n 1024), un fichier trop gros au fond.
// Compté quand même (trois fichiers de 12 Mio, chacun sous RLIMIT_FSIZE,
// pour 16 Mio permis) : verdict sortie ; rien ne reste sur le disque.
TEST_P(SecuriteDesPaliers, UnArbreProfondNeDebordeRien) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  const std::string marque = "fond-profond-" + std::to_string(getpid());
  // 12000 niveaux, sans lanceur autour : Descente.ArbreProfond… (chaque
  // dossier ôté coûte ici ce qu'il coûte à rm -r).
  for (const int profondeur : {2000}) {
    ecrit(dossier_ / "etudiant" / "profond.py",
          "import os, sys, tempfile, time\nsys.stdin.readline()\n"
          "os.chdir(tempfile.gettempdir())\n"
          "for i in range(" +
              std::to_string(profondeur) +
              "):\n"
              "    os.mkdir('d')\n    os.chdir('d')\n"
              "for n in range(3):\n"
              "    with open('" +
              marque +
              "-%d' % n, 'wb') as f:\n"
              "        f.write(bytes(12 << 20))\n"
              "print('ecrit', file=sys.stderr)\n"
              "time.sleep(" +
              std::string(palier() == Palier::bubblewrap ? "5" : "0") + ")\n");
    std::vector<std::string> c =
        commande({chemin("outils/brevano-duel"), "--isole", "--sortie-max", "16", "--rapport",
                  chemin("r.json"), "1", "--", "python3", chemin("etudiant/profond.py")});
    c.insert(c.begin(), {"/bin/sh", "-c", "ulimit -n 1024 && exec \"$0\" \"$@\""});
    const Resultat r = execute(c, "", dossier_.chemin());
    EXPECT_EQ(r.statut, 8) << profondeur << '\n' << r.erreur;
    const std::string rapport = lit_fichier(dossier_ / "r.json");
    EXPECT_TRUE(contient(rapport, "\"verdict\": \"sortie\"")) << rapport;
    EXPECT_TRUE(contient(rapport, "\"erreurs_du_confinement\": []")) << rapport;
    const Resultat reste =
        execute({"/usr/bin/find", "/tmp", "/var/tmp", "/var/lib/brevano", "-name", marque + "-*"},
                "", dossier_.chemin());
    EXPECT_EQ(reste.sortie, "") << profondeur << " : une boîte reste";
  }
}

// Ligne 27 : le disque de la machine pris sans que rien ne le compte. Des
// blocs réservés (fallocate : avec FALLOC_FL_KEEP_SIZE, sans taille ni
// RLIMIT_FSIZE ; sans, 4,8 Go entre deux relevés), un fichier ouvert puis
// effacé, envoyé en transit sur une paire (SCM_RIGHTS) ou gardé projeté en
// mémoire : aucun parcours de dossier ne les voit. Les réserves et le
// transit sont refusés, les autres comptés (verdict sortie), aussi pour
// root sans CAP_SYS_PTRACE ni CAP_SYS_ADMIN (un conteneur) aux paliers sans
// espaces de noms.
TEST_P(SecuriteDesPaliers, LeDisqueNeSePrendPasHorsDuCompte) {
  if (refuse()) GTEST_SKIP() << "palier refusé ici";
  ecrit(dossier_ / "etudiant" / "disque.py",
        "import array, ctypes, os, socket, sys, tempfile, time\nsys.stdin.readline()\n"
        "libc = ctypes.CDLL(None, use_errno=True)\n"
        "libc.mmap.restype = ctypes.c_void_p\n"
        "libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, "
        "ctypes.c_int, ctypes.c_long]\n"
        "def efface():\n"
        "    fd = os.open(tempfile.gettempdir(), os.O_RDWR | os.O_TMPFILE, 0o600)\n"
        "    return fd\n"
        "fd = efface()\n"
        "for mode in (1, 0):\n"
        "    if libc.fallocate(fd, mode, ctypes.c_long(0), ctypes.c_long(1 << 30)) == 0:\n"
        "        print('reserve%d:joint' % mode, os.fstat(fd).st_blocks * 512, file=sys.stderr)\n"
        "    else:\n"
        "        print('reserve%d:refus' % mode, ctypes.get_errno(), file=sys.stderr)\n"
        "a, b = socket.socketpair()\n"
        "try:\n"
        "    a.sendmsg([b'x'], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array('i', [fd]))])\n"
        "    print('transit:joint', file=sys.stderr)\n"
        "except OSError as e:\n"
        "    print('transit:refus', e.errno, file=sys.stderr)\n"
        "os.close(fd)\n"
        "gardes = []\n"
        "for n in range(3):\n"
        "    fd = efface()\n"
        "    os.posix_fallocate(fd, 0, 12 << 20)\n"
        "    if sys.argv[1] == 'projete':\n"
        "        libc.mmap(None, 4096, 1, 1, fd, 0)\n"
        "        os.close(fd)\n"
        "    else:\n"
        "        gardes.append(fd)\n"
        "time.sleep(5)\n"
        "print('fin', file=sys.stderr)\n");
  std::vector<std::string> capacites = {""};
  // Sans CAP_SYS_PTRACE, root ne suit pas encore la racine du bac de bubblewrap.
  if (!nobody() && geteuid() == 0 && palier() != Palier::bubblewrap)
    capacites.push_back("--bounding-set=-sys_ptrace,-sys_admin");
  for (const std::string& moins : capacites)
    for (const char* facon : {"tenu", "projete"}) {
      std::vector<std::string> c =
          commande({chemin("outils/brevano-duel"), "--isole", "--sortie-max", "16", "--rapport",
                    chemin("r.json"), "1", "--", "python3", chemin("etudiant/disque.py"), facon});
      if (!moins.empty()) c.insert(c.begin(), {"/usr/bin/setpriv", moins});
      const Resultat r = execute(c, "", dossier_.chemin());
      const std::string cas = facon + (" " + moins);
      EXPECT_EQ(r.statut, 8) << cas << '\n' << r.erreur;
      for (const char* mode : {"1", "0"}) {
        EXPECT_TRUE(contient(r.erreur, std::string("[candidat] reserve") + mode + ":refus 95"))
            << cas << '\n'
            << r.erreur;
      }
      EXPECT_TRUE(contient(r.erreur, "[candidat] transit:refus 1")) << cas << '\n' << r.erreur;
      EXPECT_FALSE(contient(r.erreur, "[candidat] fin")) << cas << '\n' << r.erreur;
      EXPECT_TRUE(contient(lit_fichier(dossier_ / "r.json"), "\"verdict\": \"sortie\"")) << cas;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Utilisateurs, SecuriteDesPaliers,
    ::testing::Combine(::testing::Values(CasDePalier{Palier::bubblewrap, "bubblewrap"},
                                         CasDePalier{Palier::landlock, "landlock"},
                                         CasDePalier{Palier::refuse, "sans_landlock"},
                                         CasDePalier{Palier::reduit, "reduit_accepte"}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).nom) +
             (std::get<1>(info.param) ? "_nobody" : "_courant");
    });
