// brevano-duel : fait jouer un programme contre le juge brevano.
//   brevano-duel [options] <mode> [<no_partie>] -- <programme> [arguments…]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "confinement/cage.h"
#include "confinement/fichiers.h"
#include "confinement/groupe.h"
#include "confinement/processeur.h"
#include "duel/bilan.h"
#include "duel/echange.h"
#include "duel/interruption.h"
#include "duel/options.h"
#include "duel/parties_jouees.h"
#include "duel/processus.h"
#include "duel/rapport_json.h"

extern char** environ;

namespace {

// La transcription d'une revue sans --transcription : un fichier à nous,
// dans le dossier temporaire (TMPDIR), supprimé une fois la page faite.
std::string transcription_temporaire() {
  std::error_code e;
  std::string modele =
      (std::filesystem::temp_directory_path(e) / "brevano-transcription-XXXXXX").string();
  const int fd = e ? -1 : mkstemp(modele.data());
  if (fd < 0) return "";
  close(fd);
  return modele;
}

// brevano-revue, posé à côté de brevano-duel, fait la page.
void fais_la_revue(const std::string& transcription, const std::string& page,
                   const std::optional<std::string>& no_partie) {
  const std::string revue = a_cote_de_moi("brevano-revue");
  // La partie jouée seule garde, sur la page, le numéro que l'élève a tapé.
  std::vector<const char*> argv = {revue.c_str()};
  if (no_partie) argv.insert(argv.end(), {"--partie", no_partie->c_str()});
  argv.insert(argv.end(), {transcription.c_str(), page.c_str(), nullptr});
  pid_t pid;
  int etat = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0 ||
      waitpid(pid, &etat, 0) < 0 || !WIFEXITED(etat) || WEXITSTATUS(etat) > 1) {
    std::cerr << "brevano-duel : la page de revue « " << page << " » n'a pas pu être faite ("
              << revue << ")\n";
    return;
  }
  std::cerr << "brevano-duel : revue dans « " << page << " »\n";
}

// Les premières réponses fausses d'un questionnaire, dites par
// brevano-revue --resume, en lignes du bilan ; vide si rien n'a pu être dit.
// Sans page de revue demandée, le bilan dit comment les voir toutes ; avec,
// la page les montre (brevano-classe la joint aux retours).
std::string premieres_erreurs(const std::string& transcription, bool revue_demandee) {
  const std::string revue = a_cote_de_moi("brevano-revue");
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  const char* argv[] = {revue.c_str(), "--resume", transcription.c_str(), nullptr};
  pid_t pid;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string dit;
  char bloc[4096];
  for (ssize_t n; e == 0 && (n = read(tube[0], bloc, sizeof bloc)) > 0;) dit.append(bloc, n);
  close(tube[0]);
  if (e != 0) return "";
  waitpid(pid, nullptr, 0);
  std::string lignes;
  for (std::size_t debut = 0, fin; (fin = dit.find('\n', debut)) != std::string::npos;
       debut = fin + 1)
    lignes += "brevano-duel : " + dit.substr(debut, fin - debut) + '\n';
  if (!lignes.empty() && !revue_demandee)
    lignes += "brevano-duel : pour les voir toutes, avec la bonne réponse : --revue revue.html\n";
  return lignes;
}

void ajoute_avant_la_derniere_ligne(std::string& texte, const std::string& lignes) {
  const auto derniere = texte.rfind('\n', texte.size() - 2);
  texte.insert(derniere == std::string::npos ? 0 : derniere + 1, lignes);
}

int ouvre_en_ecriture(const std::string& chemin) {
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::cerr << "brevano-duel : impossible d'écrire « " << chemin << " »\n";
  return fd;
}

// Sous --isole, une limite oubliée ne laisse pas la machine ouverte.
void limites_par_defaut_du_bac(Limites& l) {
  if (!l.memoire) l.memoire = ISOLE_MEMOIRE_MIO;
  if (!l.processus) l.processus = ISOLE_PROCESSUS;
  if (!l.sortie) l.sortie = ISOLE_SORTIE_MIO;
}

void signale_l_attente() {
  std::cerr << "brevano-duel : tous les processeurs permis sont pris par d'autres exécutions ; "
               "attente qu'un se libère…\n";
}

void signale_l_abandon() {
  std::cerr << "brevano-duel : aucun processeur ne s'est libéré en " << ATTENTE_MAX.count()
            << " s : exécution sans épinglage\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string erreur;
  auto options = lit_options(argc, argv, &erreur);
  if (!options) {
    if (erreur.empty()) {
      std::cout << AIDE;
      return 0;
    }
    std::cerr << "brevano-duel : " << erreur << "\n\n" << AIDE;
    return SORTIE_USAGE;
  }
  if (options->version) {
    std::cout << "brevano-duel " BREVANO_VERSION "\n";
    return 0;
  }
  // Un programme qui ne lit plus ne doit pas tuer brevano-duel.
  std::signal(SIGPIPE, SIG_IGN);

  const std::string& mode = options->arguments_juge[0];
  Sorties sorties{
      2,  -1, isatty(2) == 1,           static_cast<int>(std::strtol(mode.c_str(), nullptr, 10)),
      -1, "", options->arret_au_blocage};
  if (!options->journal.empty() && (sorties.journal_juge = ouvre_en_ecriture(options->journal)) < 0)
    return SORTIE_USAGE;
  // Notre juge est l'enregistreur quand il est posé là : il guette la
  // première réponse illisible d'un questionnaire et enregistre l'échange
  // dans son propre processus ; un juge donné par --juge passe par le relais.
  const std::string enregistreur = a_cote_de_moi("brevano-enregistreur");
  const bool juge_enregistreur = options->juge.empty() && access(enregistreur.c_str(), X_OK) == 0;
  // Un questionnaire s'enregistre toujours : s'il n'est pas parfait, le
  // bilan en montre les premières réponses fausses.
  const bool questionnaire = sorties.mode >= 1 && sorties.mode <= 3;
  const bool transcription_a_nous =
      (!options->revue.empty() || (questionnaire && juge_enregistreur)) &&
      options->transcription.empty();
  if (transcription_a_nous && (options->transcription = transcription_temporaire()).empty()) {
    std::cerr << "brevano-duel : impossible de créer une transcription dans /tmp\n";
    return SORTIE_USAGE;
  }
  const bool enregistre_dans_le_juge = !options->transcription.empty() && juge_enregistreur;
  if (!options->transcription.empty()) {
    if ((sorties.transcription = ouvre_en_ecriture(options->transcription)) < 0)
      return SORTIE_USAGE;
    if (enregistre_dans_le_juge) {
      close(sorties.transcription);
      sorties.transcription = -1;
      sorties.transcription_du_juge = options->transcription;
    }
  }

  if (options->isole) limites_par_defaut_du_bac(options->limites);
  const Limites& limites = options->limites;
  Contexte contexte{mode, std::nullopt, limites, {}, {}};
  if (options->arguments_juge.size() > 1) contexte.no_partie = options->arguments_juge[1];
  Protections& p = contexte.protections;
  p.isole = options->isole;

  // Réservé avant de guetter Ctrl-C, qui doit pouvoir interrompre l'attente,
  // et avant de créer quoi que ce soit qu'une interruption laisserait.
  const std::optional<Processeur> processeur =
      options->epinglage ? Processeur::reserve(signale_l_attente, signale_l_abandon) : std::nullopt;
  const bool limite = limites.memoire || limites.processus || limites.temps_calcul;
  const std::optional<Groupe> groupe =
      limite || options->isole ? Groupe::cree(limites) : std::nullopt;
  if (groupe) p.processus = p.temps_calcul = groupe->version();
  if (limites.memoire) p.memoire = groupe ? groupe->version() : "RLIMIT_AS";

  Encadrement encadrement{options->candidat, nullptr, groupe ? &*groupe : nullptr, limites,
                          limites.memoire && !groupe};
  auto echec_du_lancement = [&](const std::string& raison) {
    std::cerr << "brevano-duel : " << raison << '\n';
    if (!options->rapport.empty())
      ecrit_rapport(options->rapport, contexte, nullptr,
                    {"", "lancement", SORTIE_LANCEMENT, std::nullopt});
    if (transcription_a_nous) unlink(options->transcription.c_str());
    return SORTIE_LANCEMENT;
  };
  std::string raison;
  std::optional<Cage> cage =
      options->isole ? Cage::prepare({options->candidat, dossier_du_programme(options->candidat),
                                      false, limites, PLAFOND_BOITE, "", options->accepte_reduit},
                                     &raison)
                     : std::nullopt;
  if (options->isole) {
    if (!cage) return echec_du_lancement(raison);
    encadrement.cage = &*cage;
    p.palier = nom_du_palier(cage->palier());
    p.abi_landlock = cage->abi_landlock();
    if (cage->palier() == Palier::landlock)
      std::cerr << "brevano-duel : les espaces de noms sont refusés ici : confinement par "
                   "Landlock (ABI "
                << p.abi_landlock << ")\n";
    if (cage->palier() == Palier::sans_espaces_de_noms)
      std::cerr << "brevano-duel : ni espaces de noms ni Landlock : confinement réduit, accepté "
                   "par --accepte-palier (identité du bac à sable, filtre seccomp, limites, "
                   "dossier privé ; le système de fichiers reste visible)\n";
  }

  sorties.interruptions = installe_interruptions();
  std::vector<std::string> juge{options->juge.empty() ? a_cote_de_moi("brevano") : options->juge};
  if (juge_enregistreur) {
    juge = {enregistreur, "--guet", std::to_string(FD_GUET_DU_JUGE)};
    if (processeur) juge.insert(juge.end(), {"--processeur", std::to_string(processeur->numero())});
    juge.push_back(enregistre_dans_le_juge ? options->transcription : "-");
  }
  juge.insert(juge.end(), options->arguments_juge.begin(), options->arguments_juge.end());
  const Epinglage epinglage{processeur ? processeur->numero() : -1, juge_enregistreur};
  auto duel = lance_duel(juge, encadrement, sorties.transcription >= 0, juge_enregistreur,
                         epinglage, &erreur);
  if (!duel) return echec_du_lancement(erreur);
  p.espace_pid = duel->espace_pid;

  const Fins fins = surveille(*duel, sorties, limites, groupe ? &*groupe : nullptr);
  // Notre init récolté, son espace de PID est vide (l'init de bubblewrap,
  // lui, peut mourir après le bwrap qu'on récolte).
  if (cage && duel->espace_pid && !duel->sous_bwrap) cage->tous_ses_processus_sont_finis();
  // La boîte supprimée avant le rapport, qui dit ce qui en resterait.
  if (cage) p.menage_incomplet = cage->libere();
  if (!p.menage_incomplet.empty()) std::cerr << "brevano-duel : " << p.menage_incomplet << '\n';
  Bilan bilan = fait_bilan(fins, sorties.mode, limites, p, contexte.no_partie);
  if (questionnaire && bilan.verdict == "termine" && fins.suivi.ligne_score &&
      *fins.suivi.ligne_score != "SCORE TOTAL 90601")
    ajoute_avant_la_derniere_ligne(
        bilan.texte, premieres_erreurs(options->transcription, !options->revue.empty()));
  std::cerr << bilan.texte;
  // Le juge écrit la carte dans le dossier courant, qui est le nôtre : on la
  // nomme comme la revue, pour qu'elle ne passe pas inaperçue.
  if (fins.suivi.trace_ecrite)
    std::cerr << "brevano-duel : carte de la première partie dans « trace.html »\n";
  if (!options->rapport.empty() && !questionnaire && enregistre_dans_le_juge)
    contexte.parties = empreintes_des_parties(options->transcription);
  if (!options->rapport.empty() && !ecrit_rapport(options->rapport, contexte, &fins, bilan))
    std::cerr << "brevano-duel : impossible d'écrire le rapport « " << options->rapport << " »\n";
  if (!options->revue.empty()) {
    if (sorties.transcription >= 0) close(sorties.transcription);
    fais_la_revue(options->transcription, options->revue, contexte.no_partie);
  }
  if (transcription_a_nous) unlink(options->transcription.c_str());
  return bilan.statut;
}
