#include "duel/echange.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <variant>

#include "brevano/canal_du_guet.h"
#include "brevano/ligne_sans_fin.h"
#include "confinement/fichiers.h"
#include "confinement/groupe.h"
#include "duel/avancement.h"
#include "duel/blocage.h"
#include "duel/diagnostic.h"
#include "duel/interruption.h"
#include "duel/sonde.h"
#include "terminal/echappement.h"

namespace {

using Horloge = std::chrono::steady_clock;

// Les vérifications périodiques (limites, blocage, avancement).
constexpr auto TIC = std::chrono::milliseconds(100);
// Après la fin du juge, le candidat a ce temps pour finir de lui-même.
constexpr auto GRACE_APRES_JUGE = std::chrono::milliseconds(500);
// Le juge a lu la fin de son entrée : le temps de savoir si le programme
// est fini (un programme qui plante) ou s'il a seulement fermé sa sortie.
constexpr auto DELAI_DE_SORTIE_FERMEE = std::chrono::milliseconds(300);
// Une ligne de journal plus longue est coupée : la mémoire du relais reste
// bornée, à la borne des lignes que garde le juge enregistreur.
constexpr std::size_t LIGNE_MAX = LIGNE_MAX_DU_CANDIDAT;

void ferme(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

Horloge::duration secondes(double s) {
  return std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(s));
}

// Un flux lu par morceaux et rendu ligne à ligne.
struct Lignes {
  std::string reste;
  template <class Traitement>
  void ajoute(const char* donnees, std::size_t n, Traitement traite) {
    reste.append(donnees, n);
    std::size_t debut = 0;
    for (std::size_t fin; (fin = reste.find('\n', debut)) != std::string::npos; debut = fin + 1) {
      traite(reste.substr(debut, fin - debut));
    }
    reste.erase(0, debut);
    if (reste.size() > LIGNE_MAX) {
      traite(reste);
      reste.clear();
    }
  }
  template <class Traitement>
  void termine(Traitement traite) {
    if (!reste.empty()) traite(reste);
    reste.clear();
  }
};

// Un enfant suivi jusqu'à sa fin, par un pidfd quand le noyau en donne.
struct Enfant {
  pid_t pid = -1;
  int pidfd = -1;
  bool fini = false;
  int etat = 0;
  rusage usage{};

  explicit Enfant(pid_t p) : pid(p), pidfd(static_cast<int>(syscall(SYS_pidfd_open, p, 0))) {}
  ~Enfant() { ferme(pidfd); }
  bool recolte() {
    if (fini) return true;
    if (wait4(pid, &etat, WNOHANG, &usage) != pid) return false;
    fini = true;
    ferme(pidfd);
    return true;
  }
  // Fini, sans le récolter : il reste lisible dans /proc.
  bool a_fini() const {
    siginfo_t info{};
    return !fini &&
           waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
  }
  void tue() {
    if (!fini) kill(pid, SIGKILL);
  }
};

class Surveillance {
 public:
  Surveillance(Duel& duel, const Sorties& sorties, const Limites& limites, const Groupe* groupe)
      : d_(duel),
        s_(sorties),
        l_(limites),
        groupe_(groupe),
        juge_(duel.juge),
        candidat_(duel.candidat),
        debut_(Horloge::now()),
        avancement_(sorties.terminal, sorties.mode) {
    if (l_.delai) limite_ = debut_ + secondes(*l_.delai);
  }

  Fins execute() {
    prochain_tic_ = debut_ + TIC;
    while (!tout_est_fini()) attend_et_traite();
    for (Lignes* l : {&journal_juge_, &journal_candidat_, &vers_candidat_, &vers_juge_}) {
      l->termine([&](const std::string& ligne) { traite(*l, ligne); });
    }
    avancement_.efface();
    termine();
    return fins_;
  }

 private:
  bool tout_est_fini() const {
    return juge_.fini && candidat_.fini && d_.erreur_juge < 0 && d_.erreur_candidat < 0 &&
           d_.sortie_juge < 0 && d_.sortie_candidat < 0 && d_.guet < 0;
  }

  void attend_et_traite() {
    int* sources[] = {&d_.erreur_juge, &d_.erreur_candidat,
                      &d_.sortie_juge, &d_.sortie_candidat,
                      &d_.guet,        &a_vider_};
    pollfd attente[9];
    int* ouvertes[6];
    nfds_t n = 0;
    for (int* fd : sources) {
      if (*fd < 0) continue;
      attente[n] = {*fd, POLLIN, 0};
      ouvertes[n++] = fd;
    }
    const nfds_t tubes = n;
    for (const Enfant* e : {&juge_, &candidat_}) {
      if (e->pidfd >= 0) attente[n++] = {e->pidfd, POLLIN, 0};
    }
    const nfds_t pidfds = n;
    if (s_.interruptions >= 0) attente[n++] = {s_.interruptions, POLLIN, 0};
    const auto attente_ms =
        std::chrono::ceil<std::chrono::milliseconds>(prochaine_echeance() - Horloge::now());
    const int pret = poll(attente, n, static_cast<int>(std::max<long long>(0, attente_ms.count())));
    if (pret < 0 && errno != EINTR) return;
    for (nfds_t i = 0; pret > 0 && i < tubes; ++i) {
      if (attente[i].revents != 0) lit(*ouvertes[i]);
    }
    // Un enfant sans pidfd peut avoir fini à tout moment.
    bool une_fin_annoncee = juge_.pidfd < 0 || candidat_.pidfd < 0;
    for (nfds_t i = tubes; pret > 0 && i < pidfds; ++i) une_fin_annoncee |= attente[i].revents != 0;
    if (signal_recu() != 0 && fins_.signal == 0) interromps(signal_recu());
    suit_les_fins(une_fin_annoncee);
    if (Horloge::now() >= prochain_tic_) {
      prochain_tic_ = Horloge::now() + TIC;
      tic();
    }
  }

  Horloge::time_point prochaine_echeance() const {
    auto e = prochain_tic_;
    if (limite_ && !arret_demande_) e = std::min(e, *limite_);
    if (grace_) e = std::min(e, *grace_);
    if (sortie_fermee_a_verifier_) e = std::min(e, *sortie_fermee_a_verifier_);
    return e;
  }

  void lit(int& fd) {
    char bloc[65536];
    const ssize_t n = read(fd, bloc, sizeof bloc);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (fd == a_vider_) {
      if (n <= 0) arrete_la_vidange();
      return;  // ce que le juge écrit encore à un programme qui n'écoute plus
    }
    if (fd == d_.guet) {
      if (n <= 0) return ferme(fd);
      octets_du_guet_ += n;
      return guet_.ajoute(bloc, static_cast<std::size_t>(n),
                          [&](const std::string& ligne) { ligne_du_guet(ligne); });
    }
    if (n <= 0) {
      // Fin d'un sens du relais : on la transmet à l'autre programme.
      if (fd == d_.sortie_juge) ferme(d_.entree_candidat);
      if (fd == d_.sortie_candidat) ferme(d_.entree_juge);
      ferme(fd);
      return;
    }
    const auto taille = static_cast<std::size_t>(n);
    if (fd == d_.sortie_juge) ecrit_tout(d_.entree_candidat, std::string(bloc, taille));
    if (fd == d_.sortie_candidat) {
      octets_candidat_sortie_ += n;
      ecrit_tout(d_.entree_juge, std::string(bloc, taille));
    }
    if (fd == d_.erreur_candidat) octets_candidat_erreur_ += n;
    Lignes& l = fd == d_.erreur_juge       ? journal_juge_
                : fd == d_.erreur_candidat ? journal_candidat_
                : fd == d_.sortie_juge     ? vers_candidat_
                                           : vers_juge_;
    l.ajoute(bloc, taille, [&](const std::string& ligne) { traite(l, ligne); });
    if (fd == d_.erreur_candidat) verifie_sortie();
  }

  void traite(const Lignes& source, const std::string& ligne) {
    if (&source == &journal_juge_) {
      suit_ligne(fins_.suivi, ligne);
      // Sur un terminal, « Partie 12/1000 » nourrit la ligne d'avancement
      // au lieu de défiler ; un journal dans un fichier les garde toutes.
      const bool sur_l_avancement =
          s_.journal_juge == 2 && s_.terminal && est_ligne_de_partie(ligne);
      if (sur_l_avancement) return;
      if (s_.journal_juge == 2) avancement_.efface();
      ecrit_tout(s_.journal_juge, ligne + '\n');
    } else if (&source == &journal_candidat_) {
      avancement_.efface();
      ecrit_tout(2, "[candidat] " + controles_visibles(ligne) + '\n');
      if (ligne.find("BrokenPipeError") != std::string::npos) fins_.tuyau_casse = true;
    } else {
      ecrit_tout(s_.transcription, (&source == &vers_candidat_ ? "> " : "< ") + ligne + '\n');
    }
  }

  // Les octets de l'échange lus et écrits par le juge : ceux de sa propre
  // transcription, quand il l'écrit lui-même, et de ce qu'il nous dit par
  // le guet n'en sont pas.
  std::optional<Octets> octets_du_juge() const {
    auto octets = octets_de(juge_.pid);
    if (octets) octets->ecrits -= octets_du_guet_;
    struct stat fichier;
    if (octets && !s_.transcription_du_juge.empty() &&
        stat(s_.transcription_du_juge.c_str(), &fichier) == 0)
      octets->ecrits -= fichier.st_size;
    return octets;
  }

  // Une ligne du guet du juge enregistreur (canal_du_guet.h). Une réponse
  // illisible ou une ligne sans fin : le juge ne lira plus rien de juste ;
  // l'échange est arrêté tout de suite plutôt que de s'enliser.
  void ligne_du_guet(const std::string& texte) {
    const auto ligne = guet::lit(texte);
    if (ligne) std::visit([&](const auto& l) { nouvelle_du_guet(l); }, *ligne);
  }

  void nouvelle_du_guet(const guet::Question& q) {
    if (fins_.illisible || fins_.ligne_sans_fin) return;
    fins_.illisible = ReponseIllisible{q.numero, q.posee, q.recue};
    arrete_tout();
  }
  void nouvelle_du_guet(const guet::Longue& l) {
    if (fins_.illisible || fins_.ligne_sans_fin) return;
    fins_.ligne_sans_fin = LigneSansFin{l.octets, l.ou};
    arrete_tout();
  }
  void nouvelle_du_guet(const guet::Illisible& i) {
    fins_.station_illisible = StationIllisible{i.partie, i.ronde, i.gendarme, i.suite};
  }
  void nouvelle_du_guet(const guet::Fin& f) { fin_de_l_entree_du_juge(f.ou); }
  void nouvelle_du_guet(const guet::Attente& a) { reponse_coupee_du_juge(a); }
  // Où le jeu s'est arrêté, dit par le juge enregistreur en finissant.
  void nouvelle_du_guet(const guet::Ronde& r) {
    fins_.suivi.ronde_d_arret = static_cast<int>(std::min(r.ronde, 100L));
  }
  // La réponse à SIGUSR1.
  void nouvelle_du_guet(const guet::Position& p) {
    fins_.suivi.ronde_au_blocage = static_cast<int>(std::min(p.ronde, 100L));
  }
  void nouvelle_du_guet(const guet::Interdit& i) {
    fins_.suivi.coup_interdit = CoupInterditEnClair{i.gendarme, i.recu, i.attendu, i.voisines};
  }

  // Le juge a lu la fin de son entrée : le programme a fermé sa sortie,
  // ou il est fini (planté…), ce qu'on saura dans un instant.
  void fin_de_l_entree_du_juge(const std::string& ou) {
    fins_.fin_de_l_entree = ou;
    if (candidat_.fini || d_.vidange < 0 || arret_demande_) return;
    sortie_fermee_ = ou;
    sortie_fermee_a_verifier_ = Horloge::now() + DELAI_DE_SORTIE_FERMEE;
  }

  // Le programme vit encore, sortie fermée et entrée ouverte : plus rien de
  // ce qu'il fait ne compte. On l'arrête, et on lit à sa place ce que le
  // juge écrit encore, pour qu'il finisse et donne son score.
  void verifie_la_sortie_fermee() {
    if (!sortie_fermee_a_verifier_ || Horloge::now() < *sortie_fermee_a_verifier_) return;
    sortie_fermee_a_verifier_.reset();
    if (candidat_.fini || candidat_.a_fini() || d_.vidange < 0 || arret_demande_) return;
    fins_.sortie_fermee = sortie_fermee_;
    a_vider_ = d_.vidange;
    arrete_candidat();
  }

  // La vidange ne doit pas tenir lieu de lecteur : un programme qui a fermé
  // son entrée laisse le juge bloqué dans write() sur un tube plein ; s'il
  // n'est plus tenu que par nous, le juge doit voir qu'il n'a plus de
  // lecteur (SIGPIPE), comme sans vidange.
  void rend_la_vidange_si_personne_ne_lit() {
    if (d_.vidange < 0 || a_vider_ >= 0 || juge_.fini || attend_d_ecrire(juge_.pid, 1) != true)
      return;
    struct stat tube;
    if (fstat(d_.vidange, &tube) != 0) return;
    for (pid_t p : arbre_du_candidat())
      if (tient_le_tube(p, tube.st_ino)) return;
    ferme(d_.vidange);
  }

  void arrete_la_vidange() {
    a_vider_ = -1;
    ferme(d_.vidange);
  }

  // Une réponse arrêtée après son premier nombre ; gardée jusqu'à ce qu'un
  // blocage dise si c'est bien là.
  void reponse_coupee_du_juge(const guet::Attente& a) {
    derniere_coupee_ = ReponseIllisible{a.numero, a.posee, a.recue};
    const auto octets = octets_du_juge();
    lus_a_la_coupee_ = octets ? octets->lus : -1;
  }

  // Le blocage constaté est-il celui d'une réponse coupée : le juge n'a
  // plus rien lu depuis qu'il l'a dite ?
  bool blocage_d_une_reponse_coupee() {
    const auto octets = octets_du_juge();
    if (!derniere_coupee_ || !octets || octets->lus != lus_a_la_coupee_) return false;
    fins_.reponse_coupee = derniere_coupee_;
    return true;
  }

  // Dans un jeu, le journal ne détaille pas les rondes de chaque partie : on
  // demande la ronde au juge enregistreur (SIGUSR1), qui répond sur le guet
  // dans l'instant ; 200 ms au plus.
  void demande_la_ronde_au_juge() {
    if ((s_.mode != 4 && s_.mode != 5) || d_.guet < 0 || juge_.fini) return;
    fins_.suivi.ronde_au_blocage = 0;
    if (kill(juge_.pid, SIGUSR1) != 0) return;
    const auto limite = Horloge::now() + std::chrono::milliseconds(200);
    while (fins_.suivi.ronde_au_blocage == 0 && d_.guet >= 0 && Horloge::now() < limite) {
      pollfd p{d_.guet, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) lit(d_.guet);
    }
  }

  // Les fins des deux programmes, et ce qu'elles entraînent ; une_fin_annoncee :
  // un pidfd s'est réveillé (ou il en manque un). Un programme n'est récolté
  // qu'après l'annonce de sa fin : un pidfd reste prêt tant qu'il n'est pas
  // récolté, et le premier des deux à finir se lit encore dans /proc.
  void suit_les_fins(bool une_fin_annoncee) {
    if (une_fin_annoncee) recolte_les_fins();
    verifie_la_sortie_fermee();
    if (grace_ && !candidat_.fini && Horloge::now() >= *grace_) {
      fins_.candidat_arrete_apres_juge = true;
      grace_.reset();
      arrete_candidat();
    }
    if (limite_ && !arret_demande_ && Horloge::now() >= *limite_) depasse(Depassement::delai);
  }

  void recolte_les_fins() {
    // Tout ce que le candidat a écrit compte, même une inondation plus brève
    // qu'un tic, que le juge a lue d'un trait (ou des fichiers écrits juste
    // avant de finir) : on compte une dernière fois
    // quand l'un des deux finit, avant de récolter le juge (ses compteurs se
    // lisent jusque-là) ; on note aussi où l'échange en était.
    if (!candidat_.fini && !juge_.fini && (juge_.a_fini() || candidat_.a_fini())) {
      verifie_sortie(true);
      fins_.ou_a_la_premiere_fin = ou_en_est_maintenant();
    }
    const bool candidat_deja_fini = candidat_.fini;
    if (candidat_.recolte() && !candidat_deja_fini) {
      // Sans vidange en cours, le juge doit voir qu'il n'a plus de lecteur.
      if (a_vider_ < 0) ferme(d_.vidange);
      // Le candidat principal est fini : ce qu'il a laissé derrière lui aussi.
      if (groupe_) groupe_->tue_tout();
      if (!d_.espace_pid) kill(-candidat_.pid, SIGKILL);
    }
    const bool juge_deja_fini = juge_.fini;
    if (juge_.recolte() && !juge_deja_fini) {
      arrete_la_vidange();
      if (!candidat_.fini) grace_ = Horloge::now() + GRACE_APRES_JUGE;
    }
  }

  void tic() {
    const auto maintenant = Horloge::now();
    if (!candidat_.fini) verifie_limites();
    if (!candidat_.fini) rend_la_vidange_si_personne_ne_lit();
    if (!juge_.fini && !candidat_.fini && !arret_demande_) {
      const bool nouveau = guetteur_.observe(
          maintenant, juge_.pid, octets_du_juge(), [&] { return arbre_du_candidat(); },
          en_transit_vers_le_candidat());
      const bool coupee = nouveau && blocage_d_une_reponse_coupee();
      if (nouveau) demande_la_ronde_au_juge();
      if (nouveau && s_.arret_au_blocage) {
        // Rien ne peut plus changer le score : le processeur est libéré.
        fins_.ou_en_etait = ou_en_est_maintenant();
        depasse(Depassement::blocage);
      } else if (nouveau) {
        avancement_.efface();
        ecrit_tout(2, coupee ? "brevano-duel : " +
                                   diagnostic_de_la_reponse_coupee(*fins_.reponse_coupee).phrase() +
                                   "\n"
                             : avertissement_de_blocage(ou_en_est_maintenant(), s_.mode,
                                                        guetteur_.en_ecriture()));
      }
    }
    if (!juge_.fini && !candidat_.fini && !arret_demande_)
      guette_un_calcul_sans_reponse(maintenant);
    if (!juge_.fini) avancement_.montre(maintenant - debut_, fins_.suivi, octets_du_juge());
  }

  // Plus un octet depuis 5 s, et le programme calcule (plus de 2 s de
  // processeur dans ce temps) : dit une fois, sur le moment et au bilan.
  void guette_un_calcul_sans_reponse(Horloge::time_point maintenant) {
    const auto immobile = maintenant - guetteur_.immobile_depuis();
    if (immobile < std::chrono::seconds(1) || guetteur_.en_cours()) {
      calcul_au_debut_ = -1;
      return;
    }
    if (calcul_au_debut_ < 0) calcul_au_debut_ = temps_calcul();
    if (!fins_.calcul_sans_reponse.empty() || immobile < std::chrono::seconds(5) ||
        temps_calcul() - calcul_au_debut_ < 2.0)
      return;
    fins_.calcul_sans_reponse = ou_en_est_maintenant();
    avancement_.efface();
    ecrit_tout(
        2, "brevano-duel : votre programme calcule depuis 5 s sans répondre" +
               (fins_.calcul_sans_reponse.empty() ? "" : " (" + fins_.calcul_sans_reponse + ")") +
               " : une boucle qui ne finit pas ?\n");
  }

  std::vector<pid_t> arbre_du_candidat() const {
    if (groupe_) {
      auto pids = groupe_->processus();
      if (!pids.empty()) return pids;
    }
    return arbre_de(candidat_.pid);
  }

  // Ce que le tube du juge vers le programme contient encore, vu par la
  // vidange ; -1 sans elle.
  int en_transit_vers_le_candidat() const {
    int octets = -1;
    if (d_.vidange < 0 || ioctl(d_.vidange, FIONREAD, &octets) != 0) return -1;
    return octets;
  }

  std::string ou_en_est_maintenant() const {
    const auto octets = octets_du_juge();
    return ou_en_est(s_.mode, octets ? octets->ecrits : guetteur_.octets_ecrits_par_le_juge(),
                     fins_.suivi);
  }

  void verifie_limites() {
    if (groupe_ && groupe_->plafonne_memoire() && l_.memoire && groupe_->memoire_depassee())
      return depasse(Depassement::memoire);
    if (l_.processus && trop_de_taches()) return depasse(Depassement::processus);
    if (l_.temps_calcul && temps_calcul() > *l_.temps_calcul)
      return depasse(Depassement::temps_calcul);
    verifie_sortie(true);
  }

  // Octets du candidat sur ses deux sorties : son erreur passe par nous ; sa
  // sortie, soit par le relais, soit directement au juge, qui la lit (rchar).
  void verifie_sortie(bool avec_fichiers = false) {
    if (!l_.sortie || arret_demande_) return;
    long long sortie = octets_candidat_sortie_;
    if (d_.sortie_candidat < 0 && !juge_.fini) {
      if (const auto o = octets_du_juge()) sortie = std::max(sortie, o->lus);
    }
    octets_candidat_sortie_ = sortie;
    const long long plafond = *l_.sortie * MIO, flux = sortie + octets_candidat_erreur_;
    if (flux > plafond) return depasse(Depassement::sortie);
    // Ses fichiers, à chaque tic et à sa fin seulement : un parcours de
    // dossier coûte plus qu'une lecture de compteur. Un compte qui ne peut
    // finir ne tient plus la limite : le programme est arrêté, l'erreur dite.
    if (!avec_fichiers || candidat_.fini) return;
    const Ecrits fichiers = octets_en_fichiers(d_.fichiers, plafond);
    if (!fichiers.erreur.empty()) fins_.fichiers_incomptables = fichiers.erreur;
    if (!fichiers.erreur.empty() || flux + fichiers.octets > plafond) depasse(Depassement::sortie);
  }

  bool trop_de_taches() const {
    if (groupe_ && groupe_->plafonne_processus()) return groupe_->processus_depasses();
    long long taches = 0;
    for (pid_t p : arbre_de(candidat_.pid)) taches += taches_de(p);
    return taches > *l_.processus;
  }

  double temps_calcul() const {
    if (groupe_ && groupe_->compte_calcul()) return groupe_->temps_calcul();
    double total = 0;
    for (pid_t p : arbre_de(candidat_.pid)) total += temps_calcul_de(p);
    return total;
  }

  void depasse(Depassement quoi) {
    if (fins_.depassement == Depassement::aucun) fins_.depassement = quoi;
    if (quoi == Depassement::delai) fins_.bloque = guetteur_.en_cours();
    fins_.bloque_en_ecriture = guetteur_.en_cours() && guetteur_.en_ecriture();
    arrete_tout();
  }

  void interromps(int signal) {
    fins_.signal = signal;
    fins_.ou_en_etait = ou_en_est_maintenant();
    arrete_tout();
  }

  void arrete_candidat() {
    if (!candidat_.fini) mesure_avant_l_arret();
    candidat_.tue();
    if (groupe_) groupe_->tue_tout();
    if (!d_.espace_pid) kill(-candidat_.pid, SIGKILL);
  }

  // Un arbre tué n'est jamais attendu par son init : ce que wait4 en dirait
  // manquerait presque tout. On lit donc /proc juste avant de tuer.
  void mesure_avant_l_arret() {
    if (groupe_ && groupe_->compte_calcul() && groupe_->memoire_max() >= 0) return;
    double calcul = 0;
    long long memoire = 0;
    for (pid_t p : arbre_de(candidat_.pid)) {
      calcul += temps_calcul_de(p);
      memoire = std::max(memoire, memoire_max_de(p));
    }
    avant_l_arret_.temps_calcul = std::max(avant_l_arret_.temps_calcul, calcul);
    avant_l_arret_.memoire_max = std::max(avant_l_arret_.memoire_max, memoire);
  }

  void arrete_tout() {
    arret_demande_ = true;
    juge_.tue();
    arrete_candidat();
  }

  // Les deux programmes sont finis : l'état du candidat, ses ressources, et
  // ce que disent les compteurs du noyau sur une limite atteinte.
  void termine() {
    fins_.etat_juge = juge_.etat;
    fins_.etat_candidat = etat_du_candidat();
    auto& r = fins_.ressources;
    r.duree = std::chrono::duration<double>(Horloge::now() - debut_).count();
    const auto& u = candidat_.usage;
    r.temps_calcul =
        u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    r.memoire_max = static_cast<long long>(u.ru_maxrss) * 1024;
    r.temps_calcul = std::max(r.temps_calcul, avant_l_arret_.temps_calcul);
    r.memoire_max = std::max(r.memoire_max, avant_l_arret_.memoire_max);
    if (groupe_) {
      if (groupe_->compte_calcul()) r.temps_calcul = groupe_->temps_calcul();
      if (const long long m = groupe_->memoire_max(); m >= 0) r.memoire_max = m;
      if (fins_.depassement == Depassement::aucun && l_.memoire && groupe_->memoire_depassee())
        fins_.depassement = Depassement::memoire;
      if (fins_.depassement == Depassement::aucun && l_.processus &&
          groupe_->plafonne_processus() && groupe_->processus_depasses())
        fins_.depassement = Depassement::processus;
    }
    if (fins_.depassement == Depassement::aucun && WIFSIGNALED(fins_.etat_candidat)) {
      if (WTERMSIG(fins_.etat_candidat) == SIGXCPU) fins_.depassement = Depassement::temps_calcul;
      if (WTERMSIG(fins_.etat_candidat) == SIGXFSZ) fins_.depassement = Depassement::sortie;
    }
  }

  // L'état du programme lui-même : transmis par son init, ou par bwrap
  // (qui rend 128 + n pour un programme tué par le signal n).
  int etat_du_candidat() {
    int etat = candidat_.etat;
    if (d_.etat_candidat >= 0) {
      int transmis;
      etat = read(d_.etat_candidat, &transmis, sizeof transmis) == sizeof transmis ? transmis
                                                                                   : SIGKILL;
      ferme(d_.etat_candidat);
    } else if (d_.sous_bwrap && WIFEXITED(etat) && WEXITSTATUS(etat) > 128 &&
               WEXITSTATUS(etat) < 128 + NSIG) {
      etat = WEXITSTATUS(etat) - 128;
    }
    return etat;
  }

  Duel& d_;
  const Sorties& s_;
  const Limites& l_;
  const Groupe* groupe_;
  Enfant juge_, candidat_;
  Horloge::time_point debut_, prochain_tic_;
  std::optional<Horloge::time_point> limite_, grace_;
  bool arret_demande_ = false;
  long long octets_candidat_sortie_ = 0, octets_candidat_erreur_ = 0;
  GuetteurDeBlocage guetteur_;
  std::optional<ReponseIllisible> derniere_coupee_;
  long long lus_a_la_coupee_ = -1;
  long long octets_du_guet_ = 0;
  double calcul_au_debut_ = -1;
  int a_vider_ = -1;  // d_.vidange, une fois le programme arrêté pour sortie fermée
  std::string sortie_fermee_;
  std::optional<Horloge::time_point>
      sortie_fermee_a_verifier_;  // temps de calcul du candidat quand l'échange s'est arrêté
  Ressources avant_l_arret_{0, 0, 0};
  Avancement avancement_;
  Fins fins_;
  Lignes journal_juge_, journal_candidat_, vers_candidat_, vers_juge_, guet_;
};

}  // namespace

Fins surveille(Duel& duel, const Sorties& sorties, const Limites& limites, const Groupe* groupe) {
  Fins f = Surveillance(duel, sorties, limites, groupe).execute();
  for (int* fd : {&duel.entree_juge, &duel.entree_candidat, &duel.vidange}) ferme(*fd);
  return f;
}
