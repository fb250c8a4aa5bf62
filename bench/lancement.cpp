/*
 * Launches programs with posix_spawn, waits for them and returns the elapsed seconds on a
 * monotonic clock. Both public functions prepare the file actions that wire descriptors 0, 1 and
 * 2, pass them to lance, then give the resulting pid to attend. The paired version crosses two
 * pipes, so each program's output feeds the other's input, and can hold both on one processor.
 */
#include "bench/lancement.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

// posix_spawn does not search PATH, so commande[0] must be a path to the executable.
pid_t lance(const Commande& commande, posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("impossible de lancer " + commande[0]);
  posix_spawn_file_actions_destroy(actions);
  return pid;
}

pid_t lance_branche(const Commande& commande, int entree, int sortie) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, entree, 0);
  posix_spawn_file_actions_adddup2(&actions, sortie, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  return lance(commande, &actions);
}

void attend(pid_t pid) {
  int etat;
  waitpid(pid, &etat, 0);
  // A nonzero exit status is accepted; death by a signal throws.
  if (!WIFEXITED(etat)) throw std::runtime_error("un programme du banc a été tué");
}

// Les enfants héritent de l'affinité fixée le temps de les lancer.
void epingle_sur_un_processeur(cpu_set_t* ancien) {
  sched_getaffinity(0, sizeof *ancien, ancien);
  cpu_set_t un;
  CPU_ZERO(&un);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // Keeps the lowest processor already allowed: an inherited mask of {2, 3} gives 2.
    if (CPU_ISSET(cpu, ancien)) {
      CPU_SET(cpu, &un);
      break;
    }
  }
  sched_setaffinity(0, sizeof un, &un);
}

double secondes_depuis(Horloge::time_point debut) {
  return std::chrono::duration<double>(Horloge::now() - debut).count();
}

}  // namespace

double chronometre_paire(const Commande& juge, const Commande& candidat, bool meme_processeur) {
  int vers_candidat[2], vers_juge[2];
  // Close-on-exec leaves each child with just its copies on 0 and 1, since dup2 clears the flag
  // there.
  if (pipe2(vers_candidat, O_CLOEXEC) != 0 || pipe2(vers_juge, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2");
  cpu_set_t ancien;
  if (meme_processeur) epingle_sur_un_processeur(&ancien);
  const auto debut = Horloge::now();
  const pid_t j = lance_branche(juge, vers_juge[0], vers_candidat[1]);
  const pid_t c = lance_branche(candidat, vers_candidat[0], vers_juge[1]);
  if (meme_processeur) sched_setaffinity(0, sizeof ancien, &ancien);
  // If the parent kept a write end open, a child reading until end of file would never finish.
  for (int fd : {vers_candidat[0], vers_candidat[1], vers_juge[0], vers_juge[1]}) close(fd);
  attend(j);
  attend(c);
  return secondes_depuis(debut);
}

double chronometre(const Commande& commande, const std::string& entree, const std::string& sortie) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, entree.empty() ? "/dev/null" : entree.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto debut = Horloge::now();
  attend(lance(commande, &actions));
  return secondes_depuis(debut);
}
