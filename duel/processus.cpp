#include "duel/processus.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "confinement/argv.h"
#include "confinement/cage.h"
#include "confinement/descripteurs.h"
#include "confinement/groupe.h"

namespace {

// Où l'enfant garde le tube qui rapporte un exec manqué.
constexpr int FD_RAPPORT = 3;

struct Tube {
  int lecture = -1, ecriture = -1;
};

Tube tube() {
  int fd[2];
  if (pipe2(fd, O_CLOEXEC) != 0) return {};
  return {fd[0], fd[1]};
}

// Dans l'enfant : épinglé au processeur réservé (-1 : à aucun).
void epingle(int processeur) {
  if (processeur < 0) return;
  cpu_set_t un;
  CPU_ZERO(&un);
  CPU_SET(processeur, &un);
  sched_setaffinity(0, sizeof un, &un);
}

// Dans l'enfant : hors du processeur réservé, quand il en reste d'autres.
// Le juge enregistreur y calcule ses tables pendant que le candidat, son
// init et brevano-duel démarrent sur le processeur réservé.
void epingle_ailleurs(int processeur) {
  cpu_set_t permis;
  if (processeur < 0 || sched_getaffinity(0, sizeof permis, &permis) != 0) return;
  CPU_CLR(processeur, &permis);
  if (CPU_COUNT(&permis) > 0) sched_setaffinity(0, sizeof permis, &permis);
}

std::string raison_lancement(int erreur) {
  switch (erreur) {
    case ENOENT: return "introuvable";
    case EACCES: return "non exécutable (permission refusée)";
    case ENOEXEC: return "non exécutable (format inconnu)";
    default: return std::strerror(erreur);
  }
}

// Les trois flux d'un programme lancé, et le tube du guet du juge (-1 : aucun).
struct Flux {
  int entree, sortie, erreur;
  int guet = -1;
};

// Dans l'enfant, juste avant exec : les flux (rien d'autre d'ouvert que le
// tube de rapport, fermé par exec), les signaux rendus à leur action par
// défaut (brevano-duel ignore SIGPIPE et attrape SIGINT), un groupe de
// processus à soi (le Ctrl-C du terminal va à brevano-duel, qui arrête tout
// proprement) et les limites.
void prepare_enfant(const Flux& f, int rapport, const Encadrement* e) {
  const int sources[] = {f.entree, f.sortie, f.erreur, rapport, f.guet};
  const int cibles[] = {0, 1, 2, FD_RAPPORT, FD_GUET_DU_JUGE};
  const int nombre = f.guet >= 0 ? 5 : 4;
  place_les_descripteurs(sources, cibles, nombre);
  fcntl(FD_RAPPORT, F_SETFD, FD_CLOEXEC);  // fermé par un exec réussi
  ferme_les_descripteurs_a_partir_de(cibles[nombre - 1] + 1);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, SIG_DFL);
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
  setpgid(0, 0);
  if (e == nullptr) return;
  pose_les_limites(e->limites,
                   e->limites.memoire && e->memoire_par_rlimit ? *e->limites.memoire * MIO : 0);
}

// exec, ou l'errno écrit sur rapport puis fin. argv est fait avant les
// limites : sous RLIMIT_AS, un allocateur ne trouverait plus de place.
[[noreturn]] void execute(const std::vector<char*>& argv) {
  execvp(argv[0], argv.data());
  const int e = errno;
  (void)!write(FD_RAPPORT, &e, sizeof e);
  _exit(127);
}

// Lance enfant() par vfork : l'enfant emprunte la mémoire du parent, suspendu
// jusqu'à son exec ou sa fin. Ni tables de pages copiées ni copie sur
// écriture ensuite : un fork coûte ici 0,7 ms, un vfork 0,03. L'enfant
// finit par exec ou _exit ; ce qu'il alloue reste au parent : brevano-duel
// lance ainsi le juge, argv fait d'avance, et l'init du candidat, qui ne
// fait ensuite qu'attendre, le candidat. Les signaux restent bloqués jusqu'à
// ce que l'enfant ait rendu leur action par défaut à ceux que brevano-duel
// attrape : aucun gestionnaire du parent ne tourne dans sa mémoire.
template <class Enfant>
pid_t lance_par_vfork(const Enfant& enfant) {
  sigset_t tous, avant;
  sigfillset(&tous);
  sigprocmask(SIG_SETMASK, &tous, &avant);
  const pid_t pid = vfork();
  if (pid == 0) enfant();
  sigprocmask(SIG_SETMASK, &avant, nullptr);
  return pid;
}

// Dans l'enfant : le candidat lancé, dans sa cage ou non.
[[noreturn]] void lance_le_candidat(const Encadrement& e, const Flux& f, int rapport,
                                    bool session_faite) {
  if (e.cage) {
    // La cage fait du candidat le chef d'une session à lui (setsid), ou, né
    // dans celle du juge, d'un groupe de processus à lui.
    e.cage->entre(f.entree, f.sortie, f.erreur, rapport, e.memoire_par_rlimit, session_faite);
  }
  const auto argv = pointeurs(e.commande);
  prepare_enfant(f, rapport, &e);
  execute(argv);
}

// Ferme tout sauf garde : l'init du candidat n'exécute rien, il ne doit
// garder aucun bout des tubes du duel.
void ferme_tout_sauf(int garde) {
  // Les descripteurs du bas un à un (ils sont peu), le reste d'un seul appel :
  // fermer jusqu'à 65536 descripteurs un à un coûtait l'essentiel du
  // démarrage.
  for (int fd = 0; fd < garde; ++fd) close(fd);
  ferme_les_descripteurs_a_partir_de(garde + 1);
}

// Écrit une ligne de correspondance d'identifiants de l'espace utilisateur.
void ecrit_proc(const char* chemin, const std::string& texte) {
  const int fd = open(chemin, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)!write(fd, texte.data(), texte.size());
  close(fd);
}

// Le processus init de l'espace de PID du candidat : il lance le candidat,
// récolte les orphelins, transmet l'état de fin du candidat puis sort, ce
// qui tue tout ce qui reste dans l'espace.
[[noreturn]] void init_du_candidat(const Encadrement& e, const Flux& f, int rapport, int etat,
                                   bool espace_utilisateur, uid_t uid, gid_t gid,
                                   bool session_faite) {
  if (espace_utilisateur) {
    ecrit_proc("/proc/self/setgroups", "deny");
    ecrit_proc("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1");
    ecrit_proc("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1");
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setpgid(0, 0);
  // L'enfant alloue (argv, filtre, règles) dans la mémoire de l'init, qui
  // ne fait ensuite qu'attendre : rien à craindre de vfork ici.
  const pid_t enfant = lance_par_vfork([&] { lance_le_candidat(e, f, rapport, session_faite); });
  ferme_tout_sauf(etat);
  for (;;) {
    int statut;
    const pid_t fini = wait(&statut);
    if (fini == enfant || (fini < 0 && errno == ECHILD)) {
      if (fini == enfant) (void)!write(etat, &statut, sizeof statut);
      _exit(0);
    }
  }
}

// fork() avec de nouveaux espaces de noms ; la pile est copiée comme par fork.
pid_t clone_espace(int espaces) {
  return static_cast<pid_t>(syscall(SYS_clone, espaces | SIGCHLD, nullptr, nullptr, nullptr, 0));
}

struct Lance {
  pid_t pid = -1;
  bool espace_pid = false;
};

// Le candidat : sous son init quand on peut créer un espace de PID, sinon
// directement (l'arbre tient alors par le groupe de contrôle, s'il existe).
// bubblewrap a son propre init. L'init écrit l'état de fin du candidat sur
// etat. Lancé depuis l'enfant du juge (session_du_juge), il reste un enfant
// de brevano-duel (CLONE_PARENT) ; session_faite : cet enfant a pris une
// session neuve, que le candidat partage.
Lance lance_candidat(const Encadrement& e, const Flux& f, int rapport, int processeur, int etat,
                     bool session_du_juge, bool session_faite) {
  const int parent = session_du_juge ? CLONE_PARENT : 0;
  const bool sous_bwrap = e.cage && e.cage->palier() == Palier::bubblewrap;
  if (!sous_bwrap) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    for (const int espaces : {CLONE_NEWPID, CLONE_NEWPID | CLONE_NEWUSER}) {
      // L'identité du bac à sable se prend depuis root : pas d'espace
      // utilisateur, qui la rendrait impossible.
      if ((espaces & CLONE_NEWUSER) && e.cage) continue;
      const pid_t pid = clone_espace(espaces | parent);
      if (pid == 0) {
        epingle(processeur);
        if (e.groupe) e.groupe->rejoint();
        init_du_candidat(e, f, rapport, etat, espaces & CLONE_NEWUSER, uid, gid, session_faite);
      }
      if (pid > 0) return {pid, true};
    }
  }
  const pid_t pid = session_du_juge ? clone_espace(parent) : fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    epingle(processeur);
    if (e.groupe) e.groupe->rejoint();
    lance_le_candidat(e, f, rapport, session_faite);
  }
  return {pid, sous_bwrap};
}

// Le juge ; avant_exec() tourne dans son enfant, avant tout le reste.
template <class AvantExec>
pid_t lance_juge(const std::vector<std::string>& commande, const Flux& f, int rapport,
                 Epinglage epinglage, const AvantExec& avant_exec) {
  const auto argv = pointeurs(commande);
  return lance_par_vfork([&] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    avant_exec();
    if (epinglage.juge_s_epingle)
      epingle_ailleurs(epinglage.processeur);
    else
      epingle(epinglage.processeur);
    prepare_enfant(f, rapport, nullptr);
    execute(argv);
  });
}

// Attend que l'exec ait eu lieu (le tube de rapport se ferme) ; vide si
// tout va bien, sinon la raison.
std::string issue_du_lancement(Tube& rapport) {
  close(rapport.ecriture);
  rapport.ecriture = -1;
  int e = 0;
  ssize_t n;
  do n = read(rapport.lecture, &e, sizeof e);
  while (n < 0 && errno == EINTR);
  ferme(rapport.lecture);
  return n == sizeof e ? raison_lancement(e) : "";
}

void arrete(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

std::optional<Duel> lance_duel(const std::vector<std::string>& juge, const Encadrement& candidat,
                               bool relais, bool guet, Epinglage epinglage, std::string* erreur) {
  // Sans relais, deux tubes : juge -> candidat et candidat -> juge. Avec
  // relais, quatre, dont brevano-duel tient les bouts du milieu.
  Tube vers_candidat = tube(), vers_juge = tube();
  Tube depuis_juge = relais ? tube() : Tube{}, depuis_candidat = relais ? tube() : Tube{};
  Tube erreur_juge = tube(), erreur_candidat = tube();
  Tube tube_du_guet = guet ? tube() : Tube{};
  Duel d;
  {
    const Flux flux_juge{vers_juge.lecture, relais ? depuis_juge.ecriture : vers_candidat.ecriture,
                         erreur_juge.ecriture, tube_du_guet.ecriture};
    const Flux flux_candidat{vers_candidat.lecture,
                             relais ? depuis_candidat.ecriture : vers_juge.ecriture,
                             erreur_candidat.ecriture};
    // Les deux lancés avant d'attendre le premier exec : leurs démarrages
    // se recouvrent.
    Tube rapport_juge = tube(), rapport_candidat = tube(), etat = tube();
    d.sous_bwrap = candidat.cage && candidat.cage->palier() == Palier::bubblewrap;
    // Confiné par nous, le candidat doit quitter la session du terminal ;
    // dans une session à lui, il aurait aussi son propre groupe
    // d'ordonnancement automatique, et chaque passage du juge au candidat
    // traverserait la hiérarchie de l'ordonnanceur (7 % d'un échange). Il
    // naît donc de l'enfant du juge, dans la session neuve de celui-ci.
    const bool session_du_juge = candidat.cage && !d.sous_bwrap;
    // Écrit par l'enfant du juge dans notre mémoire (vfork) : volatile, pour
    // qu'on relise ce qu'il y a mis.
    volatile pid_t pid_candidat = -1;
    volatile bool espace_pid = false;
    d.juge = lance_juge(juge, flux_juge, rapport_juge.ecriture, epinglage, [&] {
      if (!session_du_juge) return;
      const bool session = setsid() >= 0;
      const Lance lance = lance_candidat(candidat, flux_candidat, rapport_candidat.ecriture,
                                         epinglage.processeur, etat.ecriture, true, session);
      pid_candidat = lance.pid;
      espace_pid = lance.espace_pid;
    });
    Lance l{pid_candidat, espace_pid};
    if (!session_du_juge)
      l = lance_candidat(candidat, flux_candidat, rapport_candidat.ecriture, epinglage.processeur,
                         etat.ecriture, false, false);
    ferme(etat.ecriture);
    if (l.pid > 0 && l.espace_pid && !d.sous_bwrap)
      d.etat_candidat = etat.lecture;
    else
      ferme(etat.lecture);
    d.candidat = l.pid;
    d.espace_pid = l.espace_pid;
    if (candidat.cage)
      d.fichiers = {candidat.cage->dossiers_inscriptibles(), d.sous_bwrap ? d.candidat : -1,
                    candidat.cage->identite()};
    const std::string raison_juge = issue_du_lancement(rapport_juge);
    const std::string raison_candidat = issue_du_lancement(rapport_candidat);
    if (!raison_juge.empty()) {
      *erreur = "impossible de lancer « " + juge[0] + " » : " + raison_juge;
      waitpid(d.juge, nullptr, 0);
      d.juge = -1;
    } else if (!raison_candidat.empty()) {
      *erreur = "impossible de lancer « " + candidat.commande[0] + " » : " + raison_candidat +
                conseil_pour_lancer(candidat.commande[0]);
    }
    if (!raison_juge.empty() || !raison_candidat.empty()) {
      arrete(d.candidat);
      d.candidat = -1;
    }
  }
  // Pris après les deux lancements : aucun des deux ne l'hérite.
  if (!relais && guet && d.candidat > 0)
    d.vidange = fcntl(vers_candidat.lecture, F_DUPFD_CLOEXEC, 3);
  ferme(vers_candidat.lecture);
  ferme(vers_juge.lecture);
  ferme(depuis_juge.ecriture);
  ferme(depuis_candidat.ecriture);
  ferme(erreur_juge.ecriture);
  ferme(erreur_candidat.ecriture);
  ferme(tube_du_guet.ecriture);
  d.guet = tube_du_guet.lecture;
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
                  &d.erreur_juge, &d.erreur_candidat, &d.etat_candidat, &d.guet, &d.vidange})
    ferme(*fd);
  arrete(d.juge);
  return std::nullopt;
}

void ferme(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

FinDeProgramme fin_de(int etat) {
  if (WIFSIGNALED(etat)) return {0, WTERMSIG(etat)};
  return {WEXITSTATUS(etat), 0};
}
