/*
 * Copies a source into a cage, runs the build there under watch, then copies the resulting box to
 * the destination. construit_confine prepares the cage and lance forks, supervises and reaps the
 * child; a problem text from either one prevents the final copy. Two pipes link parent and child,
 * one for the mixed output and one for a report on entering the cage. In the strings passed
 * between these functions, empty means that nothing went wrong or that the build may go on.
 */
#include "classe/construction/confinement.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "confinement/cage.h"
#include "confinement/fin_en_clair.h"
#include "confinement/groupe.h"
#include "confinement/processeur.h"

namespace {

constexpr std::size_t SORTIE_GARDEE = 256 * 1024;

using Horloge = std::chrono::steady_clock;

[[noreturn]] void dans_l_enfant(const Cage& cage, int sortie, int rapport, const Groupe* groupe,
                                int processeur) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (processeur >= 0) {
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(processeur, &un);
    sched_setaffinity(0, sizeof un, &un);
  }
  if (groupe) groupe->rejoint();
  const int rien = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // The last argument is true when no group exists or when the group does not cap memory, so the
  // cage knows that the group is not holding that limit.
  cage.entre(rien, sortie, sortie, rapport, groupe == nullptr || !groupe->plafonne_memoire());
}

// Pourquoi la construction doit s'arrêter maintenant ; vide : elle continue.
struct Surveillance {
  Horloge::time_point limite;
  // Held by reference, so the limits must outlive this object; in lance they belong to the caller.
  const LimitesConstruction& limites;
  std::vector<fs::path> inscriptibles;  // la boîte, le dossier de travail
  // Starting at the present moment makes the first call to arret measure the trees at once.
  Horloge::time_point prochaine_mesure = Horloge::now();

  // The cheap tests run first. Walking the trees costs more, so it happens at most once per 250 ms
  // however often the reading loop calls this.
  std::string arret() {
    if (limites.interrompue && limites.interrompue()) return "interrompue";
    if (Horloge::now() >= limite)
      return "délai dépassé (" + std::to_string(std::lround(limites.delai_s)) + " s)";
    if (Horloge::now() >= prochaine_mesure) {
      // Ce que la construction écrit : RLIMIT_FSIZE borne chaque fichier,
      // la mesure borne leur somme.
      prochaine_mesure = Horloge::now() + std::chrono::milliseconds(250);
      Copie total;
      for (const fs::path& d : inscriptibles) {
        const Copie c = mesure_arbre(d, limites.plafond_produit);
        if (!c.erreur.empty())
          return "fichiers de la construction impossibles à compter : " + c.erreur;
        total.octets += c.octets;
        total.entrees += c.entrees;
        total.trop_gros |= c.trop_gros;
      }
      // Each tree was measured against the whole ceiling, so the sums need their own test. Under a
      // ceiling of 256 MiB, two trees of 200 MiB each pass alone, but their 400 MiB stop the
      // build.
      if (total.trop_gros || total.octets > limites.plafond_produit.octets ||
          total.entrees > limites.plafond_produit.entrees)
        return "la construction écrit trop (plus de " + plafond_en_clair(limites.plafond_produit) +
               ")";
    }
    return "";
  }
};

// Lit la sortie jusqu'à sa fin ou jusqu'à un arrêt, qui est rendu.
std::string lit_jusqu_a_la_fin(int fd, Surveillance& s, std::string* sortie) {
  char bloc[4096];
  for (;;) {
    if (std::string arret = s.arret(); !arret.empty()) return arret;
    pollfd p{fd, POLLIN, 0};
    // A timeout goes back to the top of the loop, so arret is consulted about every 100 ms even
    // when the build prints nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t lu = read(fd, bloc, sizeof bloc);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return "";
    // The test limits what is kept, not what is read: draining the pipe lets a talkative build
    // carry on.
    if (sortie->size() < SORTIE_GARDEE)
      sortie->append(bloc, std::min<std::size_t>(lu, SORTIE_GARDEE - sortie->size()));
  }
}

// Lance la commande dans la cage et attend sa fin ; le problème, ou vide.
std::string lance(const Cage& cage, const LimitesConstruction& limites, std::string* sortie) {
  Limites l;
  l.memoire = limites.memoire_mio;
  l.processus = limites.processus;
  const std::optional<Groupe> groupe = Groupe::cree(l);
  const std::optional<Processeur> processeur = Processeur::reserve(nullptr);
  int tube[2], rapport[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return "impossible de créer un tube";
  if (pipe2(rapport, O_CLOEXEC) != 0) {
    close(tube[0]);
    close(tube[1]);
    return "impossible de créer un tube";
  }
  const pid_t pid = fork();
  if (pid == 0)
    dans_l_enfant(cage, tube[1], rapport[1], groupe ? &*groupe : nullptr,
                  processeur ? processeur->numero() : -1);
  // Both write ends must be closed here, or the parent would wait on its own descriptors for an
  // end of file on either pipe.
  close(tube[1]);
  close(rapport[1]);
  Surveillance surveillance{
      Horloge::now() + std::chrono::milliseconds(std::llround(limites.delai_s * 1000)), limites,
      cage.dossiers_inscriptibles()};
  const std::string arret = pid > 0 ? lit_jusqu_a_la_fin(tube[0], surveillance, sortie) : "";
  close(tube[0]);
  int echec = 0;
  // The report pipe is close-on-exec, so an exec that succeeds with nothing written yields 0
  // bytes. A whole int means that the child sent a report, which is taken as a failure to enter
  // the cage.
  const bool exec_manque = read(rapport[0], &echec, sizeof echec) == sizeof echec;
  close(rapport[0]);
  if (pid < 0) return "impossible de lancer la construction";
  if (!arret.empty()) kill(pid, SIGKILL);
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  if (groupe) groupe->tue_tout();  // ce qui aurait échappé à l'espace de PID
  // The reason for the stop takes precedence over etat, which after the kill would only show
  // SIGKILL. A failed entry likewise comes before the exit status.
  if (!arret.empty()) return arret;
  if (exec_manque) return "confinement impossible";
  if (groupe && groupe->memoire_depassee())
    return "mémoire dépassée (" + std::to_string(limites.memoire_mio) + " Mio)";
  if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) return fin_en_clair(etat);
  return "";
}

}  // namespace

std::string confinement_possible(bool accepte_reduit) {
  std::string raison;
  const auto identite = IdentiteReservee::reserve(&raison);
  // The && keeps identite from being dereferenced when the reservation failed; raison is returned
  // in either failure.
  return identite && palier_possible(identite->identite(), accepte_reduit, &raison) ? "" : raison;
}

IssueConfinee construit_confine(const std::vector<std::string>& commande, const fs::path& source,
                                const std::string& nom_du_fichier, const fs::path& destination,
                                const LimitesConstruction& limites) {
  IssueConfinee issue;
  Limites l;
  l.memoire = limites.memoire_mio;
  l.processus = limites.processus;
  l.sortie = limites.fichier_mio;
  std::string raison;
  // La commande sert aussi quand il n'y a rien à construire : « true »
  // passe la même porte, et la boîte est recopiée pareil.
  const std::vector<std::string> etape =
      commande.empty() ? std::vector<std::string>{"true"} : commande;
  auto cage = Cage::prepare(
      {etape, source, true, l, limites.plafond_rendu, nom_du_fichier, limites.accepte_reduit},
      &raison, &issue.trop_gros);
  if (!cage) {
    issue.probleme = raison;
    return issue;
  }
  // With an empty command nothing is launched: « true » only serves to prepare the cage, and the
  // box goes straight to the copy.
  if (!commande.empty()) issue.probleme = lance(*cage, limites, &issue.sortie);
  // The interruption is recognised by the exact text that arret returns, so the two literals must
  // change together.
  issue.interrompue = issue.probleme == "interrompue";
  if (issue.probleme.empty()) {
    // The ceiling is applied again because the last measurement may predate the final writes by up
    // to 250 ms.
    const Copie produit = copie_arbre(cage->boite(), destination, limites.plafond_produit);
    if (!produit.reussie)
      issue.probleme = produit.trop_gros ? "la construction écrit trop (plus de " +
                                               plafond_en_clair(limites.plafond_produit) + ")"
                                         : "le produit de la construction n'a pas pu être recopié";
  }
  issue.reussie = issue.probleme.empty();
  return issue;
}
