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
#include "duel/echange.h"
#include "duel/interruption.h"
#include "duel/options.h"
#include "duel/processus.h"
#include "duel/rapport_json.h"
#include "lecture/bilan.h"
#include "lecture/parties_jouees.h"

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
// brevano-revue --resume, une par ligne ; vide si rien n'a pu être dit.
std::vector<std::string> premieres_erreurs(const std::string& transcription) {
  const std::string revue = a_cote_de_moi("brevano-revue");
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return {};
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
  if (e != 0) return {};
  waitpid(pid, nullptr, 0);
  std::vector<std::string> lignes;
  for (std::size_t debut = 0, fin; (fin = dit.find('\n', debut)) != std::string::npos;
       debut = fin + 1)
    lignes.push_back(dit.substr(debut, fin - debut));
  return lignes;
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

// Le cadre de la lecture : le mode, la partie demandée, ce que fait un blocage.
Cadre cadre_de(const Options& o) {
  Cadre c;
  c.mode = static_cast<int>(std::strtol(o.arguments_juge[0].c_str(), nullptr, 10));
  if (o.arguments_juge.size() > 1) c.no_partie = o.arguments_juge[1];
  c.arret_au_blocage = o.arret_au_blocage;
  return c;
}

// Où l'échange s'enregistre. Notre juge est l'enregistreur quand il est
// posé là : il guette la première réponse illisible d'un questionnaire et
// enregistre l'échange dans son propre processus ; un juge donné par --juge
// passe par le relais. Un questionnaire s'enregistre toujours : s'il n'est
// pas parfait, le bilan en montre les premières réponses fausses.
struct Enregistrement {
  std::string enregistreur;   // le juge enregistreur ; vide : le relais
  std::string transcription;  // vide : aucune
  bool a_nous = false;        // un fichier temporaire, supprimé à la fin
  bool dans_le_juge() const { return !enregistreur.empty() && !transcription.empty(); }
  void efface() const {
    if (a_nous) unlink(transcription.c_str());
  }
};

std::optional<Enregistrement> prepare_l_enregistrement(const Options& o, const Cadre& cadre) {
  Enregistrement e{a_cote_de_moi("brevano-enregistreur"), o.transcription};
  if (!o.juge.empty() || access(e.enregistreur.c_str(), X_OK) != 0) e.enregistreur.clear();
  e.a_nous = e.transcription.empty() &&
             (!o.revue.empty() || (cadre.questionnaire() && !e.enregistreur.empty()));
  if (e.a_nous && (e.transcription = transcription_temporaire()).empty()) {
    std::cerr << "brevano-duel : impossible de créer une transcription dans /tmp\n";
    return std::nullopt;
  }
  return e;
}

// La transcription est à nous (le relais l'écrit) ou au juge enregistreur.
bool ouvre_la_transcription(const Enregistrement& e, Sorties& sorties) {
  if (e.transcription.empty()) return true;
  if ((sorties.transcription = ouvre_en_ecriture(e.transcription)) < 0) return false;
  if (e.dans_le_juge()) {
    close(sorties.transcription);
    sorties.transcription = -1;
    sorties.transcription_du_juge = e.transcription;
  }
  return true;
}

// Ce qui tient le candidat : le processeur réservé, le groupe de contrôle,
// la cage ; et ce qui, de tout cela, est en place.
struct Encadre {
  std::optional<Processeur> processeur;
  std::optional<Groupe> groupe;
  std::optional<Cage> cage;
};

// Ces ressources se déplacent sans s'affecter.
template <class T>
void prend(std::optional<T>& place, std::optional<T>&& valeur) {
  if (valeur) place.emplace(std::move(*valeur));
}

// Le processeur est réservé avant de guetter Ctrl-C, qui doit pouvoir
// interrompre l'attente, et avant de créer quoi que ce soit qu'une
// interruption laisserait. Faux, la raison dite, si la cage manque.
bool encadre(const Options& o, Encadre& e, Protections& p, std::string* raison) {
  const Limites& limites = o.limites;
  p.isole = o.isole;
  if (o.epinglage) prend(e.processeur, Processeur::reserve(signale_l_attente, signale_l_abandon));
  if (limites.memoire || limites.processus || limites.temps_calcul || o.isole)
    prend(e.groupe, Groupe::cree(limites));
  if (e.groupe) p.processus = p.temps_calcul = e.groupe->version();
  if (limites.memoire) p.memoire = e.groupe ? e.groupe->version() : "RLIMIT_AS";
  if (!o.isole) return true;
  prend(e.cage, Cage::prepare({o.candidat, dossier_du_programme(o.candidat), false, limites,
                               PLAFOND_BOITE, "", o.accepte_reduit},
                              raison));
  if (!e.cage) return false;
  p.palier = nom_du_palier(e.cage->palier());
  p.abi_landlock = e.cage->abi_landlock();
  if (e.cage->palier() == Palier::landlock)
    std::cerr << "brevano-duel : les espaces de noms sont refusés ici : confinement par "
                 "Landlock (ABI "
              << p.abi_landlock << ")\n";
  if (e.cage->palier() == Palier::sans_espaces_de_noms)
    std::cerr << "brevano-duel : ni espaces de noms ni Landlock : confinement réduit, accepté "
                 "par --accepte-palier (identité du bac à sable, filtre seccomp, limites, "
                 "dossier privé ; le système de fichiers reste visible)\n";
  return true;
}

std::vector<std::string> commande_du_juge(const Options& o, const Enregistrement& e,
                                          const std::optional<Processeur>& processeur) {
  std::vector<std::string> juge{o.juge.empty() ? a_cote_de_moi("brevano") : o.juge};
  if (!e.enregistreur.empty()) {
    juge = {e.enregistreur, "--guet", std::to_string(FD_GUET_DU_JUGE)};
    if (processeur) juge.insert(juge.end(), {"--processeur", std::to_string(processeur->numero())});
    juge.push_back(e.dans_le_juge() ? e.transcription : "-");
  }
  juge.insert(juge.end(), o.arguments_juge.begin(), o.arguments_juge.end());
  return juge;
}

// Après les deux programmes : le bilan, la carte, le rapport, la revue.
int rend_compte(const Options& o, const Enregistrement& e, const LectureDeLEchange& lecture,
                Contexte& contexte, Sorties& sorties) {
  Bilan bilan = lecture.bilan(o.limites, contexte.protections);
  if (bilan.premieres_erreurs_a_dire)
    ajoute_les_premieres_erreurs(bilan, premieres_erreurs(e.transcription), !o.revue.empty());
  std::cerr << bilan.texte();
  for (const std::string& l : bilan.apres) std::cerr << "brevano-duel : " << l << '\n';
  if (!o.rapport.empty() && !lecture.cadre().questionnaire() && e.dans_le_juge())
    contexte.parties = empreintes_des_parties(e.transcription);
  if (!o.rapport.empty() && !ecrit_rapport(o.rapport, contexte, &lecture.fins(), bilan))
    std::cerr << "brevano-duel : impossible d'écrire le rapport « " << o.rapport << " »\n";
  if (!o.revue.empty()) {
    if (sorties.transcription >= 0) close(sorties.transcription);
    fais_la_revue(e.transcription, o.revue, contexte.no_partie);
  }
  e.efface();
  return bilan.statut;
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
  const Options& o = *options;
  if (o.isole) limites_par_defaut_du_bac(options->limites);

  // Les sorties : le journal du juge, la transcription.
  LectureDeLEchange lecture(cadre_de(o));
  Sorties sorties;
  sorties.terminal = isatty(2) == 1;
  if (!o.journal.empty() && (sorties.journal_juge = ouvre_en_ecriture(o.journal)) < 0)
    return SORTIE_USAGE;
  const auto enregistrement = prepare_l_enregistrement(o, lecture.cadre());
  if (!enregistrement || !ouvre_la_transcription(*enregistrement, sorties)) return SORTIE_USAGE;

  // Le lancement, encadré.
  Contexte contexte{o.arguments_juge[0], lecture.cadre().no_partie, o.limites, {}, {}};
  auto echec_du_lancement = [&](const std::string& raison) {
    std::cerr << "brevano-duel : " << raison << '\n';
    Bilan echec;
    echec.verdict = "lancement";
    echec.statut = SORTIE_LANCEMENT;
    if (!o.rapport.empty()) ecrit_rapport(o.rapport, contexte, nullptr, echec);
    enregistrement->efface();
    return SORTIE_LANCEMENT;
  };
  Encadre e;
  if (!encadre(o, e, contexte.protections, &erreur)) return echec_du_lancement(erreur);
  sorties.interruptions = installe_interruptions();
  const Groupe* groupe = e.groupe ? &*e.groupe : nullptr;
  const Encadrement encadrement{o.candidat, e.cage ? &*e.cage : nullptr, groupe, o.limites,
                                o.limites.memoire && !groupe};
  const bool guet = !enregistrement->enregistreur.empty();
  auto duel = lance_duel(commande_du_juge(o, *enregistrement, e.processeur), encadrement,
                         sorties.transcription >= 0, guet,
                         {e.processeur ? e.processeur->numero() : -1, guet}, &erreur);
  if (!duel) return echec_du_lancement(erreur);
  contexte.protections.espace_pid = duel->espace_pid;

  // La surveillance, puis le ménage.
  surveille(*duel, sorties, o.limites, groupe, lecture);
  // Notre init récolté, son espace de PID est vide (l'init de bubblewrap,
  // lui, peut mourir après le bwrap qu'on récolte).
  if (e.cage && duel->espace_pid && !duel->sous_bwrap) e.cage->tous_ses_processus_sont_finis();
  // La boîte supprimée avant le rapport, qui dit ce qui en resterait.
  std::string& menage = contexte.protections.menage_incomplet;
  if (e.cage) menage = e.cage->libere();
  if (!menage.empty()) std::cerr << "brevano-duel : " << menage << '\n';

  return rend_compte(o, *enregistrement, lecture, contexte, sorties);
}
