/*
 * Runs real programs as child processes for the tests and hands back their output, error text and
 * exit status. One path writes the whole input to a file, spawns, waits, then reads the result
 * files; the other holds two pipes so a test can alternate envoie() and lit_ligne() until
 * termine() collects the rest. Both go through lance() and attend(), and their children inherit
 * the environment set up during static initialisation.
 */
#include "tests/outils/processus.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// Écrire à un processus déjà terminé ne doit pas tuer le test.
const bool sigpipe_ignore = (signal(SIGPIPE, SIG_IGN), true);

// Les verrous de processeur de ce programme de tests, à lui seul : aucune
// autre exécution de la machine ne fait attendre ses brevano-duel. Ouvert à
// tous (sticky), car des tests tournent sous nobody.
class VerrousPrives {
 public:
  VerrousPrives() {
    // A directory chosen by the caller is kept: dossier_ stays empty, so the destructor deletes
    // nothing.
    if (std::getenv("BREVANO_VERROUS")) return;
    char modele[] = "/tmp/brevano-verrous-XXXXXX";
    if (mkdtemp(modele) == nullptr) return;
    // mkdtemp creates the directory as 0700, which would keep other users out.
    chmod(modele, 01777);
    dossier_ = modele;
    setenv("BREVANO_VERROUS", modele, 1);
  }
  ~VerrousPrives() {
    std::error_code e;
    if (!dossier_.empty()) std::filesystem::remove_all(dossier_, e);
  }

 private:
  std::string dossier_;
};
const VerrousPrives verrous_prives;

void verifie(bool ok, const char* quoi) {
  if (!ok) throw std::runtime_error(std::string(quoi) + " a échoué");
}

std::vector<char*> argv_de(const std::vector<std::string>& commande) {
  std::vector<char*> argv;
  // The pointers refer to commande's own strings, so commande must outlive the result.
  for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

pid_t lance(const std::vector<std::string>& commande, posix_spawn_file_actions_t& actions) {
  auto argv = argv_de(commande);
  // Le test ignore SIGPIPE, pas le programme lancé.
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  sigset_t par_defaut;
  sigemptyset(&par_defaut);
  sigaddset(&par_defaut, SIGPIPE);
  // An ignored signal stays ignored across exec; without this reset, a child writing to a closed
  // pipe would get EPIPE instead of being killed.
  posix_spawnattr_setsigdefault(&attributs, &par_defaut);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  // argv[0] is taken as a path, with no PATH search, and the error is the return value. Both
  // objects are destroyed before that value is checked, so a throw leaks neither; the caller must
  // not reuse actions.
  const int erreur = posix_spawn(&pid, argv[0], &actions, &attributs, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  verifie(erreur == 0, "posix_spawn");
  return pid;
}

int attend(pid_t pid) {
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0) verifie(errno == EINTR, "waitpid");
  // Exit code 3 gives 3; death by SIGKILL (9) gives 137, just as exit code 137 would.
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
}

void ecrit_fichier(const std::filesystem::path& chemin, const std::string& texte) {
  std::ofstream(chemin, std::ios::binary) << texte;
}

}  // namespace

DossierTemporaire::DossierTemporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "brevano-test-XXXXXX").string();
  verifie(mkdtemp(modele.data()) != nullptr, "mkdtemp");
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ignore;
  // Rend l'écriture aux dossiers qu'un test a mis en lecture seule.
  std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, ignore);
  std::filesystem::remove_all(chemin_, ignore);
}

std::string lit_fichier(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream texte;
  // A file that cannot be opened reads as an empty string.
  texte << flux.rdbuf();
  return texte.str();
}

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> resultat;
  std::istringstream flux(texte);
  // A final newline adds no empty line: "a\nb\n" gives two entries, "a\n\nb" three.
  for (std::string ligne; std::getline(flux, ligne);) resultat.push_back(ligne);
  return resultat;
}

std::string repete(const std::string& texte, int fois) {
  std::string r;
  for (int i = 0; i < fois; ++i) r += texte;
  return r;
}

Resultat execute(const std::vector<std::string>& commande, const std::string& entree,
                 const std::filesystem::path& dossier) {
  DossierTemporaire fichiers;
  // Must exist before the spawn, since the child opens it without O_CREAT.
  ecrit_fichier(fichiers / "entree", entree);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (fichiers / "entree").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (fichiers / "sortie").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (fichiers / "erreur").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  // Output goes to files, so a talkative child never blocks on a full pipe while the test waits
  // here.
  const int statut = attend(lance(commande, actions));
  return {lit_fichier(fichiers / "sortie"), lit_fichier(fichiers / "erreur"), statut};
}

Resultat execute_juge(const std::vector<std::string>& arguments, const std::string& entree,
                      const std::filesystem::path& dossier) {
  std::vector<std::string> commande{BREVANO_CHEMIN};
  commande.insert(commande.end(), arguments.begin(), arguments.end());
  return execute(commande, entree, dossier);
}

Dialogue::Dialogue(const std::vector<std::string>& commande, const std::filesystem::path& dossier) {
  int vers[2], depuis[2];
  // O_CLOEXEC keeps the original descriptors out of the child, where only the dup2 copies 0 and 1
  // survive. Otherwise it would hold the write end of its own input and never see it end.
  verifie(pipe2(vers, O_CLOEXEC) == 0 && pipe2(depuis, O_CLOEXEC) == 0, "pipe2");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, vers[0], 0);
  posix_spawn_file_actions_adddup2(&actions, depuis[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, (journal_ / "erreur").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  pid_ = lance(commande, actions);
  // The child's ends are closed here: with depuis[1] still open, read would never report the end
  // of the output.
  close(vers[0]);
  close(depuis[1]);
  vers_processus_ = vers[1];
  depuis_processus_ = depuis[0];
}

Dialogue::~Dialogue() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    termine();
  }
}

void Dialogue::envoie(const std::string& texte) {
  std::size_t fait = 0;
  while (fait < texte.size()) {
    const ssize_t n = write(vers_processus_, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // le processus ne lit plus : termine() dira pourquoi
    fait += static_cast<std::size_t>(n);
  }
}

// Serves lines from tampon_ and reads more only when it holds no full line. With "ab\ncd" then end
// of output, it returns "ab", then nullopt; "cd" stays in tampon_ for termine().
std::optional<std::string> Dialogue::lit_ligne() {
  for (;;) {
    const auto fin = tampon_.find('\n');
    if (fin != std::string::npos) {
      std::string ligne = tampon_.substr(0, fin);
      tampon_.erase(0, fin + 1);
      return ligne;
    }
    char bloc[4096];
    const ssize_t n = read(depuis_processus_, bloc, sizeof bloc);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    tampon_.append(bloc, static_cast<std::size_t>(n));
  }
}

Resultat Dialogue::termine() {
  if (vers_processus_ >= 0) close(vers_processus_);
  vers_processus_ = -1;
  char bloc[4096];
  // Drains the output before waiting, because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(depuis_processus_, bloc, sizeof bloc)) != 0;) {
    if (n > 0)
      tampon_.append(bloc, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(depuis_processus_);
  const int statut = attend(pid_);
  // Tells the destructor that there is nothing left to kill or wait for.
  pid_ = -1;
  return {std::move(tampon_), lit_fichier(journal_ / "erreur"), statut};
}

std::string delai_relatif() {
  static const std::string delai = [] {
    DossierTemporaire dossier;
    const auto debut = std::chrono::steady_clock::now();
    execute({BREVANO_DUEL_CHEMIN, "1", "--", "python3", EXEMPLES_DOSSIER "/candidat.py"}, "",
            dossier.chemin());
    const double reference =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    // Rounded up to whole seconds: 1.3 s gives 6.5, then 7, raised to 8; 2.1 s gives 10.5, then
    // 11.
    return std::to_string(std::max(8L, std::lround(std::ceil(5 * reference))));
  }();
  return delai;
}
