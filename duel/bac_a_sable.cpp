/*
 * Finds bwrap, checks that a program can be launched, and builds the argument vector that runs the
 * candidate in the sandbox. commande_isolee only assembles strings: the bwrap path, the program's
 * folder, the tmpfs size and the filter descriptor must already be set in BacASable. essaie_bwrap
 * does launch a process, a trivial command under bwrap, and turns its outcome into an empty string
 * or a reason.
 */
#include "bac_a_sable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Le PATH du bac à sable : les interpréteurs du système, rien de l'utilisateur.
constexpr const char* PATH_ISOLE = "/usr/local/bin:/usr/bin:/bin";

std::optional<std::string> cherche_dans(const std::string& nom, const std::string& chemins) {
  std::size_t debut = 0;
  // For "/a:/b", debut goes 0, 3, then 6, which is past the size of 5 and ends the search.
  while (debut <= chemins.size()) {
    auto fin = chemins.find(':', debut);
    if (fin == std::string::npos) fin = chemins.size();
    const std::string candidat = chemins.substr(debut, fin - debut) + "/" + nom;
    if (access(candidat.c_str(), X_OK) == 0) return candidat;
    debut = fin + 1;
  }
  return std::nullopt;
}

// /bin, /lib… sont des liens vers /usr sur les Debian récentes : on les
// recrée comme liens plutôt que de monter deux fois la même chose.
void systeme_en_lecture_seule(std::vector<std::string>& c) {
  c.insert(c.end(), {"--ro-bind", "/usr", "/usr", "--ro-bind", "/etc", "/etc"});
  for (const char* d : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    std::error_code e;
    const auto statut = fs::symlink_status(d, e);
    if (e) continue;
    if (fs::is_symlink(statut)) {
      c.insert(c.end(), {"--symlink", fs::read_symlink(d, e).string(), d});
    } else if (fs::is_directory(statut)) {
      c.insert(c.end(), {"--ro-bind", d, d});
    }
  }
  // Les comptes du système restent lisibles, pas leurs mots de passe.
  for (const char* secret : {"/etc/shadow", "/etc/gshadow"}) {
    // Must come after the bind of /etc: bwrap applies its mounts in argument order, so an earlier
    // /dev/null would be covered again.
    if (fs::exists(secret)) c.insert(c.end(), {"--ro-bind", "/dev/null", secret});
  }
}

}  // namespace

std::string dossier_du_programme(const std::vector<std::string>& candidat) {
  std::error_code e;
  for (const auto& a : candidat) {
    // With "python3 sol/jeu.py", python3 is skipped even if the current folder holds a file of
    // that name, and the folder of sol/jeu.py is returned. Later arguments count with or without a
    // slash.
    if (a.find('/') == std::string::npos && &a == &candidat.front()) continue;  // cherché dans PATH
    if (fs::is_regular_file(a, e)) return fs::canonical(fs::absolute(a), e).parent_path().string();
  }
  return fs::current_path(e).string();
}

std::optional<std::string> cherche_bwrap() {
  const char* path = std::getenv("PATH");
  return cherche_dans("bwrap", path ? path : PATH_ISOLE);
}

std::string verifie_programme_isole(const std::string& programme) {
  if (programme.find('/') == std::string::npos) {
    // A bare name is looked up in the sandbox's PATH, not the caller's, because commande_isolee
    // clears the environment and sets that one.
    return cherche_dans(programme, PATH_ISOLE) ? "" : "introuvable dans le bac à sable";
  }
  struct stat s;
  if (stat(programme.c_str(), &s) != 0) return "introuvable";
  if (!S_ISREG(s.st_mode) || access(programme.c_str(), X_OK) != 0)
    return "non exécutable (permission refusée)";
  return "";
}

std::vector<std::string> commande_isolee(const BacASable& bac,
                                         const std::vector<std::string>& candidat) {
  std::vector<std::string> c = {bac.bwrap,        "--unshare-all",    "--unshare-user",
                                "--die-with-parent", "--new-session", "--disable-userns",
                                "--cap-drop",     "ALL"};
  systeme_en_lecture_seule(c);
  // Order matters here. --size applies to the --tmpfs that follows it, and the program's folder is
  // bound after /tmp is mounted, otherwise a program living under /tmp would be hidden. bwrap
  // reads the filter from the descriptor number, so it must stay open across exec. The final "--"
  // keeps the candidate's own options from being read as bwrap's.
  c.insert(c.end(), {"--proc", "/proc", "--dev", "/dev", "--size", std::to_string(bac.taille_tmp),
                     "--tmpfs", "/tmp", bac.inscriptible ? "--bind" : "--ro-bind", bac.dossier_programme, bac.dossier_programme,
                     "--chdir", bac.dossier_programme, "--clearenv", "--setenv", "PATH",
                     PATH_ISOLE, "--setenv", "HOME", "/tmp", "--setenv", "TMPDIR", "/tmp",
                     "--setenv", "LANG", "C.UTF-8", "--seccomp", std::to_string(bac.fd_filtre),
                     "--"});
  c.insert(c.end(), candidat.begin(), candidat.end());
  return c;
}

std::string essaie_bwrap(const std::string& bwrap) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return "impossible de créer un tube";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  const char* argv[] = {bwrap.c_str(), "--unshare-all", "--unshare-user", "--die-with-parent",
                        "--ro-bind", "/", "/", "true", nullptr};
  pid_t pid;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the read loop, or read would never see the end of the
  // stream.
  close(tube[1]);
  std::string dit;
  char bloc[512];
  for (ssize_t n; e == 0 && (n = read(tube[0], bloc, sizeof bloc)) > 0;) dit.append(bloc, n);
  close(tube[0]);
  if (e != 0) return "impossible de lancer bwrap";
  int etat = 0;
  // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
  waitpid(pid, &etat, 0);
  if (WIFEXITED(etat) && WEXITSTATUS(etat) == 0) return "";
  while (!dit.empty() && dit.back() == '\n') dit.pop_back();
  return dit.empty() ? "bwrap a échoué" : dit;
}
