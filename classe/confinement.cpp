/*
 * Runs one command under bwrap in a forked child and turns the way it ended into an IssueConfinee.
 * The parent prepares the filter descriptor, the group, the processor and the argument vector
 * before the fork, then reads the child's output through a pipe until end of file, the deadline or
 * an interruption. Only then does it kill the child if needed, reap it, empty the group and choose
 * one problem text; success means that this text stayed empty.
 */
#include "confinement.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "bac_a_sable.h"
#include "filtre_appels.h"
#include "groupe.h"
#include "processeur.h"
#include "processus.h"

namespace {

constexpr std::size_t SORTIE_GARDEE = 256 * 1024;

[[noreturn]] void dans_l_enfant(const std::vector<char*>& argv, int sortie, int filtre,
                                const Groupe* groupe, int processeur) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int rien = open("/dev/null", O_RDONLY);
  dup2(rien, 0);
  dup2(sortie, 1);
  dup2(sortie, 2);
  // The number of this descriptor went into commande_isolee, so it must stay open across execv.
  // Descriptors 0, 1 and 2 need no such step, because dup2 makes copies without the close-on-exec
  // flag.
  fcntl(filtre, F_SETFD, 0);
  if (processeur >= 0) {
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(processeur, &un);
    sched_setaffinity(0, sizeof un, &un);
  }
  if (groupe) groupe->rejoint();
  const rlimit sans_coeur{0, 0};
  setrlimit(RLIMIT_CORE, &sans_coeur);
  execv(argv[0], argv.data());
  // Reached only if execv failed. _exit skips the exit handlers and stdio buffers inherited from
  // the parent, and 127 then arrives as a nonzero exit status.
  _exit(127);
}

// Lit la sortie jusqu'à sa fin, au délai ou à l'interruption ; vrai si
// la commande doit être arrêtée.
bool lit_jusqu_a(int fd, std::chrono::steady_clock::time_point limite, bool (*interrompue)(),
                 std::string* sortie) {
  char bloc[4096];
  for (;;) {
    if (interrompue && interrompue()) return true;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return true;
    pollfd p{fd, POLLIN, 0};
    // A silent command still lets interrompue be consulted about once a second. With 5000 ms left
    // the wait is 1000 ms, with 300 ms left it is 300 ms.
    const int n = poll(&p, 1, static_cast<int>(std::min<long long>(reste.count(), 1000)));
    if (n <= 0) continue;
    const ssize_t lu = read(fd, bloc, sizeof bloc);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    // Beyond the limit, bytes are still read but dropped, so the command does not block on a full
    // pipe. With 262000 bytes kept and 4096 just read, 144 are appended.
    if (sortie->size() < SORTIE_GARDEE)
      sortie->append(bloc, std::min<std::size_t>(lu, SORTIE_GARDEE - sortie->size()));
  }
}

}  // namespace

std::string confinement_possible() {
  const auto bwrap = cherche_bwrap();
  if (!bwrap) return "bubblewrap (bwrap) est introuvable ; installez-le (apt install bubblewrap)";
  if (const std::string refus = essaie_bwrap(*bwrap); !refus.empty())
    return "bwrap refuse de créer ses espaces de noms (« " + refus + " »)";
  return "";
}

IssueConfinee execute_confine(const std::vector<std::string>& commande,
                              const std::filesystem::path& dossier,
                              const LimitesConstruction& limites) {
  IssueConfinee issue;
  const auto bwrap = cherche_bwrap();
  const int filtre = filtre_appels_compile();
  if (!bwrap || filtre < 0) {
    issue.probleme = "confinement impossible";
    return issue;
  }
  Limites l;
  l.memoire = limites.memoire_mio;
  l.processus = limites.processus;
  const std::optional<Groupe> groupe = Groupe::cree(l);
  const std::optional<Processeur> processeur = Processeur::reserve(nullptr);
  const auto argv_texte = commande_isolee(
      {*bwrap, dossier.string(), 512 * MIO, filtre, /*inscriptible=*/true}, commande);
  // These pointers borrow the strings of argv_texte, which must stay alive and unchanged until the
  // fork.
  std::vector<char*> argv;
  for (const auto& a : argv_texte) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) {
    close(filtre);
    issue.probleme = "impossible de créer un tube";
    return issue;
  }
  const pid_t pid = fork();
  if (pid == 0)
    dans_l_enfant(argv, tube[1], filtre, groupe ? &*groupe : nullptr,
                  processeur ? processeur->numero() : -1);
  // While the parent holds a write end, the pipe cannot reach end of file and the reading loop
  // would run until the deadline.
  close(tube[1]);
  close(filtre);
  const auto limite = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(std::llround(limites.delai_s * 1000));
  const bool arret = pid > 0 && lit_jusqu_a(tube[0], limite, limites.interrompue, &issue.sortie);
  // lit_jusqu_a returns true for both kinds of stop, so the callback is asked again to tell them
  // apart. It has to keep answering true once it has done so.
  issue.interrompue = arret && limites.interrompue && limites.interrompue();
  const bool delai = arret && !issue.interrompue;
  close(tube[0]);
  if (pid < 0) {
    issue.probleme = "impossible de lancer bwrap";
    return issue;
  }
  if (arret) kill(pid, SIGKILL);
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  if (groupe) groupe->tue_tout();  // ce qui aurait échappé à l'espace de PID
  // The two stops come before the status tests: after SIGKILL, etat describes the kill and not its
  // cause.
  if (issue.interrompue) {
    issue.probleme = "interrompue";
  } else if (delai) {
    issue.probleme = "délai dépassé (" + std::to_string(std::lround(limites.delai_s)) + " s)";
  } else if (groupe && groupe->memoire_depassee()) {
    issue.probleme = "mémoire dépassée (" + std::to_string(limites.memoire_mio) + " Mio)";
  } else if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
    issue.probleme = fin_en_clair(etat);
  }
  issue.reussie = issue.probleme.empty();
  return issue;
}
