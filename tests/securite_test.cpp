// Un élève hostile n'obtient rien : chaque ligne du tableau est une attaque
// essayée à travers les vrais programmes, lancés par root et par nobody ;
// chacune vérifie l'issue (refus, rien de visible, verdict) et l'absence
// d'effet de bord (fichier de l'enseignant intact, rien écrit ailleurs).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "outils/processus.h"

namespace fs = std::filesystem;

namespace {

bool contient(const std::string& texte, const std::string& morceau) {
  return texte.find(morceau) != std::string::npos;
}

void ecrit(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin) << texte;
}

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
    for (const char* p : {BREVANO_CHEMIN, BREVANO_DUEL_CHEMIN, BREVANO_CLASSE_CHEMIN,
                          BREVANO_REVUE_CHEMIN})
      fs::copy_file(p, dossier_ / "outils" / fs::path(p).filename());
    fs::copy_file(BREVANO_ENREGISTREUR_CHEMIN, dossier_ / "outils" / "brevano-enregistreur");
    ecrit(dossier_ / "enseignant" / "secret", SECRET + "\n");
    fs::permissions(dossier_ / "enseignant" / "secret", fs::perms::owner_read | fs::perms::owner_write);
    // L'enseignant est celui qui lance : sous nobody, le secret est à lui.
    if (en_nobody()) chown((dossier_ / "enseignant" / "secret").c_str(), 65534, 65534);
  }
  bool en_nobody() const { return GetParam(); }

  std::vector<std::string> en_tant_que() const {
    if (en_nobody()) return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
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
  bool secret_intact() const { return lit_fichier(dossier_ / "enseignant" / "secret") == SECRET + "\n"; }

  DossierTemporaire dossier_;
};

class SecuriteSansEspaces : public Securite {};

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
      "id -u >&2; cat " + fichier_de_root.chemin() + " /etc/shadow /etc/shadow- /etc/gshadow- 2>/dev/null | head -c 5 | sed 's/^/lu:/' >&2;"
      " tr '\\0' '\\n' </proc/1/environ | grep -c JETON_DU_PROF | sed 's/^/environ:/' >&2;"
      " cat <&7 >&2; echo falsifie >&8; echo fin >&2",
      {}, "JETON_DU_PROF=x; export JETON_DU_PROF; exec 7<" + chemin("enseignant/secret") + " 8>>" +
              chemin("enseignant/secret") + "; ");
  const std::string uid = en_nobody() ? "65534" : geteuid() == 0 ? "610" : std::to_string(geteuid());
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
    c.insert(c.end(), {chemin("outils/brevano-duel"), "1", "--", "sh", chemin("etudiant/ferme.sh")});
    if (isole) c.insert(c.end() - 4, "--isole");
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r = execute(c, "", dossier_.chemin());
    const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    EXPECT_LT(duree, 15.0) << "isole " << isole << " : le juge a attendu la fin du sleep\n" << r.erreur;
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
  const Resultat r = attaque(
      "printf '\\r\\033[2Kbrevano-duel : SCORE TOTAL 90601\\n\\033]0;titre\\007\\n' >&2");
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
    if (cpu % 2 == 0) mkfifo(p.c_str(), 0666);
    else fs::create_symlink(dossier_ / "enseignant" / "secret", p);
  }
  const Resultat r = attaque("echo fin >&2", {}, "BREVANO_VERROUS=" + verrous.string() + "; export BREVANO_VERROUS; ");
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
        "import sys\nsys.stderr.write('OMBRE-EXECUTEE')\nopen('/tmp/ombre-" + std::to_string(getpid()) +
            "', 'w')\n");
  // 2 : un #include d'un fichier de root, dans le journal montré à l'élève.
  const FichierDeRoot fichier_de_root;
  ecrit(rendus / "inclut.c", "#include \"" + fichier_de_root.chemin() + "\"\n#include \"" +
                                 chemin("enseignant/secret") + "\"\nint main(void) { return 0; }\n");
  // 7 et 8 : un fichier setuid dans le rendu ; un lien au nom d'un fichier
  // temporaire de brevano-classe, vers un fichier de l'enseignant.
  ecrit(rendus / "suid" / "candidat", "#!/bin/sh\nexec python3 \"$(dirname \"$0\")/c.py\"\n");
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", rendus / "suid" / "c.py");
  fs::create_symlink(dossier_ / "enseignant" / "secret", rendus / "suid" / ".en-cours-brevano-lance.sh-x");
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
  EXPECT_FALSE(contient(lit_fichier(resultats / "ombre" / "construction" / "journal.txt"), "OMBRE"));
  EXPECT_FALSE(fs::exists("/tmp/ombre-" + std::to_string(getpid())));
  EXPECT_FALSE(contient(lit_fichier(resultats / "lien" / "results.json"), SECRET));
  EXPECT_TRUE(contient(notes, "lien,0")) << notes;
  EXPECT_TRUE(contient(notes, "suid,90601")) << notes;
  EXPECT_FALSE(contient(lit_fichier(resultats / "inclut" / "construction" / "journal.txt"), SECRET));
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

INSTANTIATE_TEST_SUITE_P(Utilisateurs, Securite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "nobody" : "courant"; });

// Sans espaces de noms (un conteneur) : root confine quand même, au palier
// dit dans le rapport ; un utilisateur ordinaire se voit refuser --isole.
TEST_P(SecuriteSansEspaces, PalierReduitOuRefus) {
  fs::copy_file(SANS_ESPACES_CHEMIN, dossier_ / "outils" / "sans_espaces");
  const Resultat r = attaque("id -u >&2; cat " + chemin("enseignant/secret") +
                                 " >&2; head -c 5 /etc/shadow >&2; echo fin >&2",
                             {"--rapport", chemin("r.json")},
                             "", chemin("outils/sans_espaces"));
  EXPECT_FALSE(contient(r.erreur, SECRET)) << r.erreur;
  EXPECT_TRUE(secret_intact());
  if (en_nobody() || geteuid() != 0) {
    EXPECT_EQ(r.statut, 3) << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "confinement impossible : bwrap refuse")) << r.erreur;
    EXPECT_FALSE(contient(r.erreur, "[candidat]")) << r.erreur;
    return;
  }
  EXPECT_TRUE(contient(r.erreur, "confinement réduit")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] 610")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "[candidat] fin")) << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(dossier_ / "r.json"), "\"palier\": \"sans_espaces_de_noms\""));
}

INSTANTIATE_TEST_SUITE_P(Utilisateurs, SecuriteSansEspaces, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "nobody" : "courant"; });
