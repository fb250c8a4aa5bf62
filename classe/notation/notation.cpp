/*
 * Grades a whole class by running one forked process per remaining task and collecting their ends
 * in a single loop. Parent and child share no memory after the fork: the child reloads its task by
 * number from the results folder and leaves its result there, and the parent reads back the exit
 * status, the error file and that folder. Signal handlers merely set a flag; the loop then stops
 * launching, passes the signal on and waits for the running tasks. The class files are refreshed
 * during the run and rebuilt from disk at the end, so results of earlier sessions count too.
 */
#include "classe/notation/notation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "classe/notation/etats_de_sortie.h"
#include "classe/notation/recapitulatif.h"
#include "classe/notation/tableau_de_bord.h"
#include "confinement/descripteurs.h"
#include "confinement/processeur.h"
#include "terminal/accords.h"
#include "terminal/echappement.h"

namespace {

// Holds the number of the last signal received, 0 before that. The number itself is used later, to
// forward the signal and to form the exit status.
volatile std::sig_atomic_t interruption = 0;

void note_l_interruption(int s) { interruption = s; }

// The handler has to be installed before the first task starts; otherwise a Ctrl-C would end this
// process without the orderly stop in note_la_classe.
void guette_les_interruptions() {
  struct sigaction a {};
  a.sa_handler = note_l_interruption;
  sigemptyset(&a.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &a, nullptr);
}

struct EnCours {
  std::size_t numero;
  fs::path erreurs;  // l'erreur standard de la tâche, lue à sa fin
  int pidfd;         // lisible à sa fin ; -1 sur un noyau qui n'en a pas
};

// Attend la fin d'une tâche, au plus le temps d'un tracé du tableau de bord,
// ou une interruption. Sur les pidfd des tâches : la suivante part dès que
// l'une finit (attendre par tranches de 50 ms en perdait 25 en moyenne à
// chaque fin de tâche).
void attends_une_fin(const std::map<pid_t, EnCours>& en_cours) {
  std::vector<pollfd> fins;
  for (const auto& [pid, t] : en_cours)
    if (t.pidfd >= 0) fins.push_back({t.pidfd, POLLIN, 0});
  // A task without a pidfd would end unnoticed by poll, so one missing descriptor is enough to
  // fall back on sleeping: 4 tasks and 3 descriptors give the 50 ms sleep.
  if (fins.size() == en_cours.size())
    poll(fins.data(), fins.size(), 100);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// La tâche dans un processus à elle, comme « brevano-classe tache » mais
// sans exec : charger brevano-classe et ses bibliothèques coûtait 13 ms par
// tâche. Elle n'hérite que ses flux (l'erreur standard dans erreurs) et
// pose ses propres gestionnaires de signaux.
pid_t lance_tache(const fs::path& resultats, std::size_t numero, const fs::path& erreurs) {
  // Text still buffered at the fork would exist in both processes and be printed twice.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    // If the grading process dies, the kernel sends SIGTERM here, so the task does not run on
    // alone.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The inherited handler would just set the child's copy of the flag, which nothing reads here.
    // The default action ends the process until execute_tache installs its own handlers.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    const int rien = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int erreur =
        open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // If the error file could not be opened, errors go to /dev/null and the task still runs.
    dup2(rien, 0);
    dup2(rien, 1);
    dup2(erreur < 0 ? rien : erreur, 2);
    // This comes after the dup2 calls, which still need the descriptors just opened. It also drops
    // the pidfds of the other tasks.
    ferme_les_descripteurs_a_partir_de(3);  // rien d'autre n'est hérité
    const int etat = fais_la_tache(resultats, static_cast<long>(numero));
    std::cout.flush();
    std::cerr.flush();
    // _exit skips the exit handlers and static destructors copied from the parent. It does not
    // flush the streams either, hence the two flushes before it.
    _exit(etat);
  }
  return pid;
}

// Reads the result back from the folder, since the child returns nothing but a status. A failed
// build takes the place of the score, whatever the mode.
std::string resultat_en_clair(const fs::path& resultats, const Rendu& rendu, const Tache& t,
                              const Configuration& c) {
  const Releve r = releve_de(resultats, rendu, c.modes, c.bareme);
  const std::string qui = t.identifiant + ", mode " + std::to_string(t.mode) + " : ";
  if (!r.construit) return qui + r.construction;
  for (const auto& m : r.modes)
    if (m.mode == t.mode && m.present)
      return qui + std::to_string(m.score) + " (" + m.en_clair + ")";
  return qui + "pas de résultat";
}

std::string verdicts_de_la_classe(const Recapitulatif& r) {
  std::string texte;
  for (const auto& [verdict, n] : compte_des_verdicts(r.classe))
    texte += (texte.empty() ? "" : ", ") + verdict + " : " + std::to_string(n);
  return texte;
}

}  // namespace

// Relies on the folder alone, so it works equally in a forked child and as a separate command.
// With 12 tasks, numbers 0 to 11 are accepted and 12 gives CLASSE_IMPOSSIBLE.
int fais_la_tache(const fs::path& resultats, long numero) {
  auto impossible = [](const std::string& raison) {
    std::cerr << "brevano-classe : " << controles_visibles(raison) << '\n';
    return CLASSE_IMPOSSIBLE;
  };
  const auto configuration = lit_configuration(resultats);
  const auto taches = lit_taches(resultats);
  if (!configuration)
    return impossible("pas de configuration.json dans « " + resultats.string() +
                      " » : préparez d'abord la notation (brevano-classe taches)");
  if (numero < 0 || static_cast<std::size_t>(numero) >= taches.size())
    return impossible("pas de tâche " + std::to_string(numero) + " (il y en a " +
                      std::to_string(taches.size()) + ", numérotées à partir de 0)");
  std::string probleme;
  const int etat = execute_tache(resultats, *configuration, taches[numero], &probleme);
  if (!probleme.empty()) std::cerr << "brevano-classe : " << controles_visibles(probleme) << '\n';
  return etat;
}

int note_la_classe(const Configuration& configuration, int paralleles_demandes,
                   const fs::path& resultats, const Preparation& p) {
  const auto& modes = configuration.modes;
  // The pointers aim into p.rendus, which must stay unchanged for the whole call.
  std::map<std::string, const Rendu*> rendu_de;
  for (const auto& r : p.rendus) rendu_de[r.identifiant] = &r;
  // Positions in p.taches, not copies: the child looks the same number up in taches.txt, so the
  // list and the file must agree in order.
  std::vector<std::size_t> a_faire;
  for (std::size_t n = 0; n < p.taches.size(); ++n)
    if (!tache_faite(resultats, p.taches[n])) a_faire.push_back(n);

  // A request of 0 or less means one task per permitted processor, and at least one.
  const int paralleles =
      paralleles_demandes > 0 ? paralleles_demandes : std::max<int>(1, processeurs_permis().size());
  TableauDeBord tableau(isatty(2) == 1, p.taches.size(), p.taches.size() - a_faire.size());
  // Un rendu non reconnu n'a pas de tâche : il est nommé ici, avec ce que
  // l'élève doit changer, et ce qui a été mis de côté dans chaque rendu.
  for (const auto& r : p.rendus) {
    if (!r.refus.empty()) tableau.annonce(r.identifiant + " : " + r.refus);
    for (const auto& sorte : r.ignores)
      tableau.annonce(r.identifiant + " : ignoré (pas du programme) : " + sorte);
  }
  guette_les_interruptions();
  std::map<pid_t, EnCours> en_cours;
  std::size_t suivante = 0, echecs = 0;
  auto dernier_bilan = std::chrono::steady_clock::now();
  // The last signal forwarded. Repeating the same signal sends nothing more, while a different one
  // is passed on again.
  int transmis = 0;
  while (true) {
    // Fills the free places before waiting. After an interruption nothing new starts, but the
    // outer loop goes on until the running tasks have been collected.
    while (!interruption && suivante < a_faire.size() &&
           en_cours.size() < static_cast<std::size_t>(paralleles)) {
      const std::size_t n = a_faire[suivante++];
      const fs::path erreurs = dossier_en_cours(resultats / ("tache-" + std::to_string(n)));
      const pid_t pid = lance_tache(resultats, n, erreurs);
      // A failed pidfd_open stores -1, which attends_une_fin accepts.
      if (pid > 0)
        en_cours[pid] = {n, erreurs, static_cast<int>(syscall(SYS_pidfd_open, pid, 0))};
      else
        ++echecs;
    }
    // Nothing runs after the filling step, so either no task is left to launch or an interruption
    // has been fully drained.
    if (en_cours.empty()) break;
    if (interruption && transmis != interruption) {
      transmis = interruption;
      for (const auto& [pid, t] : en_cours) kill(pid, interruption);
    }
    int etat = 0;
    // Does not block, so that the progress line can be redrawn while tasks run. One end is handled
    // per turn, and its place is refilled on the next.
    const pid_t fini = waitpid(-1, &etat, WNOHANG);
    if (fini <= 0) {
      std::vector<std::string> noms;
      for (const auto& [pid, t] : en_cours)
        noms.push_back(p.taches[t.numero].identifiant + " mode " +
                       std::to_string(p.taches[t.numero].mode));
      tableau.montre(noms);
      attends_une_fin(en_cours);
      continue;
    }
    const auto it = en_cours.find(fini);
    if (it == en_cours.end()) continue;
    // Left open, these would pile up, one descriptor per finished task.
    if (it->second.pidfd >= 0) close(it->second.pidfd);
    // Copied out because the erase below invalidates the iterator.
    const std::size_t numero = it->second.numero;
    const Tache& t = p.taches[numero];
    const std::string erreurs = lit_fichier(it->second.erreurs);
    std::error_code e;
    fs::remove(it->second.erreurs, e);
    en_cours.erase(it);
    // A failed build also ends with TACHE_FAITE and is announced with its build message. A task
    // killed by a signal has no exit status and falls into the failure branch, which stays silent
    // during an interruption.
    if (WIFEXITED(etat) && WEXITSTATUS(etat) == TACHE_FAITE) {
      tableau.compte_une_de_plus();
      tableau.annonce(resultat_en_clair(resultats, *rendu_de[t.identifiant], t, configuration));
    } else if (!interruption) {
      ++echecs;
      tableau.annonce("brevano-classe : la tâche " + std::to_string(numero) + " (" + t.identifiant +
                      ", mode " + std::to_string(t.mode) +
                      ") a échoué : " + erreurs.substr(0, 2000));
    }
    // Les fichiers de la classe suivent la notation, sans la ralentir.
    if (std::chrono::steady_clock::now() - dernier_bilan > std::chrono::seconds(2)) {
      // The results.json files are left out here because each finishing task writes its pupil's
      // own.
      ecrit_fichiers_de_classe(resultats, recapitule(resultats, p.rendus, p.taches, configuration),
                               modes, false);
      // Taken after the writing, so slow writes still leave two full seconds for the loop.
      dernier_bilan = std::chrono::steady_clock::now();
    }
  }
  tableau.efface();

  const Recapitulatif r = recapitule(resultats, p.rendus, p.taches, configuration);
  const bool ecrits = ecrit_fichiers_de_classe(resultats, r, modes, true);
  std::cerr << "brevano-classe : "
            << accorde(static_cast<long long>(r.classe.size()), "rendu", "rendus", "aucun rendu")
            << " ; " << verdicts_de_la_classe(r) << "\n";
  std::string non_reconnus;
  for (const auto& rendu : p.rendus)
    if (!rendu.refus.empty())
      non_reconnus += (non_reconnus.empty() ? "" : ", ") + rendu.identifiant;
  if (!non_reconnus.empty())
    std::cerr << "brevano-classe : non reconnus (voir leur ligne plus haut) : "
              << controles_visibles(non_reconnus) << "\n";
  // Tested after the class files are written, so an interrupted session still leaves them up to
  // date. SIGINT, number 2, gives status 130.
  if (interruption) {
    std::cerr << "brevano-classe : notation interrompue ; "
              << accorde(static_cast<long long>(r.manquantes.size()), "exécution reste",
                         "exécutions restent", "")
              << " à faire : relancez la même commande pour reprendre\n";
    return 128 + interruption;
  }
  std::cerr << "brevano-classe : notes dans " << (resultats / "notes.csv").string() << ", page "
            << (resultats / "classe.html").string() << "\n";
  if (!ecrits) std::cerr << "brevano-classe : certains fichiers n'ont pas pu être écrits\n";
  if (!r.manquantes.empty()) {
    for (const auto& m : r.manquantes)
      std::cerr << "brevano-classe : manque " << controles_visibles(m) << '\n';
    return CLASSE_INCOMPLETE;
  }
  // Complete grades with an unwritten file still count as incomplete for the caller.
  return ecrits ? 0 : CLASSE_INCOMPLETE;
}
