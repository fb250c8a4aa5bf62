#include "processus.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

struct Tube {
  int lecture = -1, ecriture = -1;
};

Tube tube() {
  int fd[2];
  if (pipe2(fd, O_CLOEXEC) != 0) return {};
  return {fd[0], fd[1]};
}

void ferme(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string raison_lancement(int erreur) {
  switch (erreur) {
    case ENOENT: return "introuvable";
    case EACCES: return "non exécutable (permission refusée)";
    case ENOEXEC: return "non exécutable (format inconnu)";
    default: return std::strerror(erreur);
  }
}

// Lance commande avec ces trois descripteurs comme entrée, sortie et erreur.
pid_t lance(const std::vector<std::string>& commande, int entree, int sortie, int erreur,
            std::string* probleme) {
  std::vector<char*> argv;
  for (const auto& a : commande) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, entree, 0);
  posix_spawn_file_actions_adddup2(&actions, sortie, 1);
  posix_spawn_file_actions_adddup2(&actions, erreur, 2);
  // brevano-duel ignore SIGPIPE ; les programmes lancés retrouvent l'action
  // par défaut, comme lancés depuis un shell.
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  sigset_t par_defaut;
  sigemptyset(&par_defaut);
  sigaddset(&par_defaut, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributs, &par_defaut);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int e = posix_spawnp(&pid, argv[0], &actions, &attributs, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  if (e != 0) {
    *probleme = "impossible de lancer « " + commande[0] + " » : " + raison_lancement(e);
    return -1;
  }
  return pid;
}

// Les enfants héritent de l'affinité : on s'épingle le temps des lancements
// sur le premier processeur permis, puis on rend l'ancien masque.
class Epinglage {
 public:
  explicit Epinglage(bool actif)
      : actif_(actif && sched_getaffinity(0, sizeof ancien_, &ancien_) == 0) {
    if (!actif_) return;
    cpu_set_t un;
    CPU_ZERO(&un);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &ancien_)) {
        CPU_SET(cpu, &un);
        break;
      }
    }
    sched_setaffinity(0, sizeof un, &un);
  }
  ~Epinglage() {
    if (actif_) sched_setaffinity(0, sizeof ancien_, &ancien_);
  }

 private:
  cpu_set_t ancien_;
  bool actif_;
};

}  // namespace

std::optional<Duel> lance_duel(const std::vector<std::string>& juge,
                               const std::vector<std::string>& candidat, bool relais,
                               bool epinglage, std::string* erreur) {
  // Sans relais, deux tubes : juge -> candidat et candidat -> juge. Avec
  // relais, quatre, dont brevano-duel tient les bouts du milieu.
  Tube vers_candidat = tube(), vers_juge = tube();
  Tube depuis_juge = relais ? tube() : Tube{}, depuis_candidat = relais ? tube() : Tube{};
  Tube erreur_juge = tube(), erreur_candidat = tube();
  Duel d;
  {
    Epinglage epingle(epinglage);
    const int sortie_juge = relais ? depuis_juge.ecriture : vers_candidat.ecriture;
    const int sortie_candidat = relais ? depuis_candidat.ecriture : vers_juge.ecriture;
    d.juge = lance(juge, vers_juge.lecture, sortie_juge, erreur_juge.ecriture, erreur);
    if (d.juge > 0) {
      d.candidat =
          lance(candidat, vers_candidat.lecture, sortie_candidat, erreur_candidat.ecriture, erreur);
    }
  }
  ferme(vers_candidat.lecture);
  ferme(vers_juge.lecture);
  ferme(depuis_juge.ecriture);
  ferme(depuis_candidat.ecriture);
  ferme(erreur_juge.ecriture);
  ferme(erreur_candidat.ecriture);
  if (relais) {
    d.sortie_juge = depuis_juge.lecture;
    d.sortie_candidat = depuis_candidat.lecture;
    d.entree_juge = vers_juge.ecriture;
    d.entree_candidat = vers_candidat.ecriture;
  } else {
    ferme(vers_candidat.ecriture);
    ferme(vers_juge.ecriture);
  }
  d.erreur_juge = erreur_juge.lecture;
  d.erreur_candidat = erreur_candidat.lecture;
  if (d.juge > 0 && d.candidat > 0) return d;

  for (int* fd : {&d.sortie_juge, &d.sortie_candidat, &d.entree_juge, &d.entree_candidat,
                  &d.erreur_juge, &d.erreur_candidat})
    ferme(*fd);
  if (d.juge > 0) {
    kill(d.juge, SIGKILL);
    waitpid(d.juge, nullptr, 0);
  }
  return std::nullopt;
}

std::string fin_en_clair(int etat) {
  if (WIFEXITED(etat)) {
    return "terminé avec le statut " + std::to_string(WEXITSTATUS(etat));
  }
  const int signal = WTERMSIG(etat);
  const char* nom = sigabbrev_np(signal);
  return "tué par le signal " + std::to_string(signal) +
         (nom ? " (SIG" + std::string(nom) + ")" : "");
}
