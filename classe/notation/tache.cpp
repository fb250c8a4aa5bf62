/*
 * Stores the settings and the task list in the results folder, and carries out one task from them.
 * A task builds the pupil's program under a lock, runs brevano-duel in a preparation folder, then
 * puts that folder in place as the mode's result. The presence of the report there is what marks
 * the task as done, so nothing unfinished may reach that place. Signals go through two globals,
 * which the handler uses to stop the child and the task uses to choose its exit status.
 */
#include "classe/notation/tache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <nlohmann/json.hpp>
#include <sstream>

#include "classe/construction/construction.h"
#include "classe/releves/releve.h"
#include "classe/sorties/gradescope.h"
#include "confinement/descripteurs.h"

using json = nlohmann::json;

namespace {

// Les dernières lignes du journal du juge suffisent à l'élève.
constexpr std::size_t LIGNES_GARDEES = 100;

volatile std::sig_atomic_t signal_recu = 0;
// Process id of the running brevano-duel, 0 when there is none to signal.
volatile pid_t duel_en_cours = 0;

// Un signal reçu par la tâche va aussi à brevano-duel, qui arrête tout
// l'arbre du candidat et dit « interrompu ».
void transmet(int s) {
  // Set before the test below: if the child's id is not recorded yet, lance_brevano_duel finds the
  // signal here and sends it itself.
  signal_recu = s;
  if (duel_en_cours > 0) kill(duel_en_cours, s);
}

bool interrompue() { return signal_recu != 0; }

void guette_les_signaux() {
  struct sigaction a {};
  a.sa_handler = transmet;
  sigemptyset(&a.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &a, nullptr);
}

void garde_la_fin(const fs::path& journal) {
  std::istringstream texte(lit_fichier(journal));
  std::deque<std::string> fin;
  for (std::string ligne; std::getline(texte, ligne);) {
    fin.push_back(ligne);
    if (fin.size() > LIGNES_GARDEES) fin.pop_front();
  }
  std::string garde;
  for (const auto& l : fin) garde += l + '\n';
  ecrit_atomiquement(journal, garde);
}

// brevano-duel --isole, dans le dossier de la partie (trace.html y atterrit).
int lance_brevano_duel(const fs::path& dossier, const Configuration& c, int mode,
                       const std::vector<std::string>& programme) {
  // Un blocage arrête l'exécution aussitôt : elle ne tient pas son
  // processeur jusqu'au délai.
  std::vector<std::string> arguments = {a_cote_de_moi("brevano-duel"),
                                        "--isole",
                                        "--arret-au-blocage",
                                        "--rapport",
                                        "rapport.json",
                                        "--journal",
                                        "journal.txt"};
  // Each pair becomes two separate arguments, in the stored order.
  for (const auto& [option, valeur] : c.limites)
    arguments.insert(arguments.end(), {option, valeur});
  // Chaque exécution se revoit : les parties pas à pas, ou les réponses
  // fausses d'un questionnaire.
  arguments.insert(arguments.end(), {"--revue", "revue.html"});
  arguments.insert(arguments.end(), {std::to_string(mode), "--"});
  arguments.insert(arguments.end(), programme.begin(), programme.end());
  // These pointers aim into the strings of arguments, which must not be changed or resized from
  // here to execv.
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string bilan = (dossier / "bilan.txt").string();

  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Without its folder the program would write its files elsewhere, so the child gives up. No
    // report then exists, and execute_tache sees the failure.
    if (chdir(dossier.c_str()) != 0) _exit(127);
    const int rien = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int sortie =
        open(bilan.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    dup2(rien, 0);
    dup2(rien, 1);
    dup2(sortie < 0 ? rien : sortie, 2);
    ferme_les_descripteurs_a_partir_de(3);  // rien d'autre n'est hérité
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return -1;
  duel_en_cours = pid;
  // Covers a signal that arrived between the fork and the line above, when the handler had no
  // process to send it to.
  if (signal_recu) kill(pid, signal_recu);
  int etat = 0;
  // A signal interrupts the wait, as the handlers are set without SA_RESTART. Waiting again lets
  // the child stop and be collected.
  while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  // Once collected, the id may be reused by another process, which a late signal must not hit.
  duel_en_cours = 0;
  return etat;
}

}  // namespace

bool accepte_le_palier_reduit(const Configuration& c) {
  return std::any_of(c.limites.begin(), c.limites.end(),
                     [](const auto& l) { return l.first == "--accepte-palier"; });
}

bool ecrit_configuration(const fs::path& resultats, const Configuration& c) {
  json limites = json::array();
  for (const auto& [option, valeur] : c.limites) limites.push_back({option, valeur});
  const json bareme = {{"poids", poids_en_texte(c.bareme)},
                       {"plein", pleins_en_texte(c.bareme)},
                       {"sur", c.bareme.sur}};
  const auto chemins = [](const std::vector<fs::path>& v) {
    json a = json::array();
    for (const fs::path& p : v) a.push_back(p.string());
    return a;
  };
  const json similitude = {{"modeles", chemins(c.modeles)}, {"archives", chemins(c.archives)}};
  const json j = {{"rendus", c.rendus.string()},
                  {"modes", c.modes},
                  {"limites", limites},
                  {"bareme", bareme},
                  {"similitude", similitude}};
  // The replace handler substitutes bytes that are not valid UTF-8, such as in a file name, where
  // the default would throw.
  return ecrit_atomiquement(resultats / "configuration.json",
                            j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

std::optional<Configuration> lit_configuration(const fs::path& resultats) {
  // Exceptions are turned off for the parsing: broken text gives a value that is not an object,
  // and is treated like a missing configuration.
  const json j = json::parse(lit_fichier(resultats / "configuration.json"), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    Configuration c;
    c.rendus = j.at("rendus").get<std::string>();
    c.modes = j.at("modes").get<std::vector<int>>();
    for (const auto& l : j.at("limites"))
      c.limites.emplace_back(l.at(0).get<std::string>(), l.at(1).get<std::string>());
    // One mode outside 1 to 5 rejects the whole configuration.
    for (int m : c.modes)
      if (m < 1 || m > 5) return std::nullopt;
    // Sans barème (une configuration d'avant), chaque mode vaut 1.
    if (const auto b = j.find("bareme"); b != j.end()) {
      std::string erreur;
      const std::string poids = b->value("poids", ""), plein = b->value("plein", "");
      const double sur = b->value("sur", 0.0);
      // A part that is absent leaves the default scale as it is. A part that is present but
      // refused by its reader makes the configuration unusable.
      if ((!poids.empty() && !lit_poids(poids, &c.bareme, &erreur)) ||
          (!plein.empty() && !lit_pleins(plein, &c.bareme, &erreur)) ||
          (sur > 0 && !lit_echelle(std::to_string(sur), &c.bareme, &erreur)))
        return std::nullopt;
    }
    // Sans réglages de similitude (une configuration d'avant) : aucun.
    if (const auto r = j.find("similitude"); r != j.end()) {
      for (const auto& m : r->value("modeles", json::array()))
        c.modeles.emplace_back(m.get<std::string>());
      for (const auto& a : r->value("archives", json::array()))
        c.archives.emplace_back(a.get<std::string>());
    }
    return c;
  } catch (const json::exception&) {
    // A missing key or a wrong type ends here, so the caller has a single failure case to handle.
    return std::nullopt;
  }
}

bool ecrit_taches(const fs::path& resultats, const std::vector<Tache>& taches) {
  std::string texte;
  for (const auto& t : taches)
    texte += std::to_string(t.mode) + '\t' + t.identifiant + '\t' + t.entree + '\n';
  return ecrit_atomiquement(resultats / "taches.txt", texte);
}

std::vector<Tache> lit_taches(const fs::path& resultats) {
  std::istringstream texte(lit_fichier(resultats / "taches.txt"));
  std::vector<Tache> taches;
  for (std::string ligne; std::getline(texte, ligne);) {
    // For "2<TAB>alice<TAB>alice.zip", a is 1 and b is 7: the name is the 5 characters from
    // position 2, and atoi reads 2 because it stops at the tab. A line with fewer than two tabs is
    // skipped.
    const auto a = ligne.find('\t'), b = ligne.find('\t', a == std::string::npos ? a : a + 1);
    if (b == std::string::npos) continue;
    taches.push_back(
        {std::atoi(ligne.c_str()), ligne.substr(a + 1, b - a - 1), ligne.substr(b + 1)});
  }
  return taches;
}

bool tache_faite(const fs::path& resultats, const Tache& t) {
  std::error_code e;
  // execute_tache puts the report here together with its whole folder, so finding it means the run
  // was completed.
  if (fs::exists(dossier_mode(resultats, t.identifiant, t.mode) / "rapport.json", e)) return true;
  const auto c = lit_construction(resultats, t.identifiant);
  // A failed build settles all modes of the pupil at once, since there is no program to run. No
  // build record at all means the work is still to do.
  return c && !c->reussie;
}

int execute_tache(const fs::path& resultats, const Configuration& c, const Tache& t,
                  std::string* probleme) {
  if (tache_faite(resultats, t)) return TACHE_FAITE;
  guette_les_signaux();
  Rendu rendu = reconnait(c.rendus / t.entree);
  // The identifier from the task list wins over the one just recognised, because the result
  // folders are named after it.
  rendu.identifiant = t.identifiant;
  const fs::path eleve = dossier_eleve(resultats, t.identifiant);
  std::error_code e;
  fs::create_directories(eleve, e);
  nettoie_les_restes(eleve);  // ce qu'une tâche tuée de cette machine a laissé
  Construction construction;
  {
    // Tasks of the same pupil in different modes share one build, so they take turns here. The
    // block ends before the run, which lets those modes play at the same time.
    Verrou verrou(eleve / ".verrou");
    LimitesConstruction limites;
    // Lets the build ask whether a signal has arrived.
    limites.interrompue = interrompue;
    limites.accepte_reduit = accepte_le_palier_reduit(c);
    construction = construit(rendu, resultats, limites);
  }
  // Checked before the build's success, so a build cut short is not taken for a failed one and
  // recorded as a finished task.
  if (signal_recu) return 128 + signal_recu;
  if (construction.reussie) {
    const fs::path destination = dossier_mode(resultats, t.identifiant, t.mode);
    const fs::path preparation = dossier_en_cours(destination);
    // A leftover report from an earlier attempt would otherwise be read as the result of this run.
    fs::remove_all(preparation, e);
    fs::create_directories(preparation, e);
    const int etat = lance_brevano_duel(
        preparation, c, t.mode, commande_du_programme(construction, resultats, t.identifiant));
    const json rapport = json::parse(lit_fichier(preparation / "rapport.json"), nullptr, false);
    // Three signs of an interruption: a signal to this task, a child killed by one, or a report
    // that says so. The last is needed because a report can exist for a run that was stopped.
    const bool interrompue = signal_recu || (WIFSIGNALED(etat)) ||
                             (rapport.is_object() && rapport.value("verdict", "") == "interrompu");
    if (interrompue || !rapport.is_object()) {
      *probleme =
          "brevano-duel n'a pas écrit de rapport : " + lit_fichier(preparation / "bilan.txt");
      fs::remove_all(preparation, e);
      // When the child was stopped but this task received nothing, SIGTERM, number 15, stands in
      // and the status is 143.
      return interrompue ? 128 + (signal_recu ? signal_recu : SIGTERM) : TACHE_ECHEC;
    }
    // Shortened before the folder is put in place, so the full journal does not appear in the
    // results.
    garde_la_fin(preparation / "journal.txt");
    if (!installe(preparation, destination)) {
      *probleme = "impossible de mettre en place « " + destination.string() + " »";
      return TACHE_ECHEC;
    }
  }
  // The record is read and written under the lock: when several modes finish together, the last
  // writer sees the results the others have installed. A failed build also comes through here, so
  // the pupil gets a results.json.
  Verrou verrou(eleve / ".verrou");
  ecrit_results_json(resultats, releve_de(resultats, rendu, c.modes, c.bareme));
  return TACHE_FAITE;
}
