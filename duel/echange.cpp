#include "duel/echange.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "confinement/fichiers.h"
#include "confinement/groupe.h"
#include "duel/avancement.h"
#include "duel/enfant.h"
#include "duel/interruption.h"
#include "duel/lignes.h"
#include "duel/sonde.h"
#include "terminal/echappement.h"

namespace {

using Horloge = std::chrono::steady_clock;

// Les vérifications périodiques (limites, relevé de l'échange, avancement).
constexpr auto TIC = std::chrono::milliseconds(100);
// Le juge enregistreur répond à SIGUSR1 dans l'instant : ce temps au plus.
constexpr auto ATTENTE_DE_LA_POSITION = std::chrono::milliseconds(200);

Horloge::duration secondes(double s) {
  return std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(s));
}

class Surveillance {
 public:
  Surveillance(Duel& duel, const Sorties& sorties, const Limites& limites, const Groupe* groupe,
               LectureDeLEchange& lecture)
      : d_(duel),
        s_(sorties),
        l_(limites),
        groupe_(groupe),
        lecture_(lecture),
        juge_(duel.juge),
        candidat_(duel.candidat),
        debut_(Horloge::now()),
        avancement_(sorties.terminal) {
    if (l_.delai) limite_ = debut_ + secondes(*l_.delai);
  }

  void execute() {
    prochain_tic_ = debut_ + TIC;
    while (!tout_est_fini()) attend_et_traite();
    for (Lignes* l : {&journal_juge_, &journal_candidat_, &vers_candidat_, &vers_juge_}) {
      l->termine([&](const std::string& ligne) { traite(*l, ligne); });
    }
    avancement_.efface();
    termine();
  }

 private:
  Instant maintenant() const {
    return std::chrono::duration<double>(Horloge::now() - debut_).count();
  }

  bool tout_est_fini() const {
    return juge_.fini() && candidat_.fini() && d_.erreur_juge < 0 && d_.erreur_candidat < 0 &&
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
      if (e->pidfd() >= 0) attente[n++] = {e->pidfd(), POLLIN, 0};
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
    bool une_fin_annoncee = juge_.pidfd() < 0 || candidat_.pidfd() < 0;
    for (nfds_t i = tubes; pret > 0 && i < pidfds; ++i) une_fin_annoncee |= attente[i].revents != 0;
    if (signal_recu() != 0 && !interrompu_) interromps(signal_recu());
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
      return guet_.ajoute(bloc, static_cast<std::size_t>(n), [&](const std::string& ligne) {
        applique(lecture_.ligne_du_guet(maintenant(), ligne));
      });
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
      // Sur un terminal, « Partie 12/1000 » nourrit la ligne d'avancement
      // au lieu de défiler ; un journal dans un fichier les garde toutes.
      const bool d_avancement = lecture_.ligne_du_juge(ligne);
      if (s_.journal_juge == 2 && s_.terminal && d_avancement) return;
      if (s_.journal_juge == 2) avancement_.efface();
      ecrit_tout(s_.journal_juge, ligne + '\n');
    } else if (&source == &journal_candidat_) {
      lecture_.ligne_du_programme(ligne);
      avancement_.efface();
      ecrit_tout(2, "[candidat] " + controles_visibles(ligne) + '\n');
    } else {
      ecrit_tout(s_.transcription, (&source == &vers_candidat_ ? "> " : "< ") + ligne + '\n');
    }
  }

  // Ce que la lecture demande : on le lui donne, on l'arrête, on y revient.
  void applique(const Suite& s) {
    const Instant t = maintenant();
    if (s.octets) applique(releve_l_echange(t));
    if (s.attentes) applique(lecture_.attentes(t, qui_attend()));
    if (s.position) {
      demande_la_position_au_juge();
      applique(lecture_.position_connue(maintenant()));
    }
    if (s.temps_calcul) lecture_.temps_calcul(t, temps_calcul());
    // Sans vidange, personne ne lirait à la place du programme arrêté.
    if (s.sortie_fermee_a && d_.vidange >= 0)
      sortie_fermee_a_verifier_ = debut_ + secondes(*s.sortie_fermee_a);
    if (s.arret_du_programme_a) grace_ = debut_ + secondes(*s.arret_du_programme_a);
    if (s.tout_arreter) arrete_tout();
    dis_les_annonces();
  }

  void dis_les_annonces() {
    const auto annonces = lecture_.annonces();
    if (annonces.empty()) return;
    avancement_.efface();
    std::string texte;
    for (const auto& a : annonces) texte += "brevano-duel : " + a + '\n';
    ecrit_tout(2, texte);
  }

  [[nodiscard]] Suite releve_l_echange(Instant t) {
    return lecture_.octets(t, octets_du_juge(), en_transit_vers_le_candidat());
  }

  // Les octets de l'échange lus et écrits par le juge : ceux de sa propre
  // transcription, quand il l'écrit lui-même, et de ce qu'il nous dit par
  // le guet n'en sont pas.
  std::optional<Octets> octets_du_juge() const {
    if (juge_.fini()) return std::nullopt;
    auto octets = octets_de(juge_.pid());
    if (octets) octets->ecrits -= octets_du_guet_;
    struct stat fichier;
    if (octets && !s_.transcription_du_juge.empty() &&
        stat(s_.transcription_du_juge.c_str(), &fichier) == 0)
      octets->ecrits -= fichier.st_size;
    return octets;
  }

  // Le juge et l'arbre du candidat, vus dans /proc ; l'arbre n'est parcouru
  // que si le juge attend lui-même.
  Attentes qui_attend() const {
    Attentes a;
    a.juge_lit = attend_de_lire(juge_.pid(), 0) == true;
    a.juge_ecrit = !a.juge_lit && attend_d_ecrire(juge_.pid(), 1) == true;
    if (!a.juge_lit && !a.juge_ecrit) return a;
    for (pid_t p : arbre_du_candidat()) {
      if (a.juge_lit) a.programme_lit = a.programme_lit || attend_de_lire(p, 0) == true;
      if (a.juge_ecrit) a.programme_ecrit = a.programme_ecrit || attend_d_ecrire(p, 1) == true;
    }
    return a;
  }

  // Ce que le tube du juge vers le programme contient encore, vu par la
  // vidange ; -1 sans elle.
  long long en_transit_vers_le_candidat() const {
    int octets = -1;
    if (d_.vidange < 0 || ioctl(d_.vidange, FIONREAD, &octets) != 0) return -1;
    return octets;
  }

  // La ronde en cours, demandée au juge enregistreur (SIGUSR1), qui répond
  // sur le guet dans l'instant.
  void demande_la_position_au_juge() {
    if (d_.guet < 0 || juge_.fini() || kill(juge_.pid(), SIGUSR1) != 0) return;
    const auto limite = Horloge::now() + ATTENTE_DE_LA_POSITION;
    while (lecture_.attend_la_position() && d_.guet >= 0 && Horloge::now() < limite) {
      pollfd p{d_.guet, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) lit(d_.guet);
    }
  }

  // Le programme vit encore, sortie fermée et entrée ouverte : plus rien de
  // ce qu'il fait ne compte. On l'arrête, et on lit à sa place ce que le
  // juge écrit encore, pour qu'il finisse et donne son score.
  void verifie_la_sortie_fermee() {
    if (!sortie_fermee_a_verifier_ || Horloge::now() < *sortie_fermee_a_verifier_) return;
    sortie_fermee_a_verifier_.reset();
    if (candidat_.fini() || candidat_.a_fini() || d_.vidange < 0 || arret_demande_) return;
    lecture_.programme_arrete(maintenant(), ArretDuProgramme::sortie_fermee);
    a_vider_ = d_.vidange;
    arrete_candidat();
  }

  // La vidange ne doit pas tenir lieu de lecteur : un programme qui a fermé
  // son entrée laisse le juge bloqué dans write() sur un tube plein ; s'il
  // n'est plus tenu que par nous, le juge doit voir qu'il n'a plus de
  // lecteur (SIGPIPE), comme sans vidange.
  void rend_la_vidange_si_personne_ne_lit() {
    if (d_.vidange < 0 || a_vider_ >= 0 || juge_.fini() || attend_d_ecrire(juge_.pid(), 1) != true)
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

  // Les fins des deux programmes, et ce qu'elles entraînent ; une_fin_annoncee :
  // un pidfd s'est réveillé (ou il en manque un). Un programme n'est récolté
  // qu'après l'annonce de sa fin : un pidfd reste prêt tant qu'il n'est pas
  // récolté, et le premier des deux à finir se lit encore dans /proc.
  void suit_les_fins(bool une_fin_annoncee) {
    if (une_fin_annoncee) recolte_les_fins();
    verifie_la_sortie_fermee();
    if (grace_ && !candidat_.fini() && Horloge::now() >= *grace_) {
      lecture_.programme_arrete(maintenant(), ArretDuProgramme::apres_le_juge);
      grace_.reset();
      arrete_candidat();
    }
    if (limite_ && !arret_demande_ && Horloge::now() >= *limite_) depasse(Depassement::delai);
  }

  void recolte_les_fins() {
    // Tout ce que le candidat a écrit compte, même une inondation plus brève
    // qu'un tic, que le juge a lue d'un trait (ou des fichiers écrits juste
    // avant de finir) : on compte une dernière fois quand l'un des deux
    // finit, avant de récolter le juge (ses compteurs se lisent jusque-là) ;
    // la lecture note aussi où l'échange en était. Ce qu'elle demanderait
    // de plus n'a plus d'objet : l'un des deux est fini.
    if (!candidat_.fini() && !juge_.fini() && (juge_.a_fini() || candidat_.a_fini())) {
      verifie_sortie(true);
      (void)releve_l_echange(maintenant());
    }
    if (!candidat_.fini() && candidat_.recolte()) {
      lecture_.programme_fini(maintenant());
      // Sans vidange en cours, le juge doit voir qu'il n'a plus de lecteur.
      if (a_vider_ < 0) ferme(d_.vidange);
      // Le candidat principal est fini : ce qu'il a laissé derrière lui aussi.
      if (groupe_) groupe_->tue_tout();
      if (!d_.espace_pid) kill(-candidat_.pid(), SIGKILL);
    }
    if (!juge_.fini() && juge_.recolte()) {
      arrete_la_vidange();
      applique(lecture_.juge_fini(maintenant()));
    }
  }

  void tic() {
    if (!candidat_.fini()) verifie_limites();
    if (!candidat_.fini()) rend_la_vidange_si_personne_ne_lit();
    if (juge_.fini()) return;
    const Instant t = maintenant();
    applique(releve_l_echange(t));
    avancement_.montre(t, lecture_.avancement());
  }

  std::vector<pid_t> arbre_du_candidat() const {
    if (groupe_) {
      auto pids = groupe_->processus();
      if (!pids.empty()) return pids;
    }
    return arbre_de(candidat_.pid());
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
    if (d_.sortie_candidat < 0 && !juge_.fini()) {
      if (const auto o = octets_de(juge_.pid())) sortie = std::max(sortie, o->lus);
    }
    octets_candidat_sortie_ = sortie;
    const long long plafond = *l_.sortie * MIO, flux = sortie + octets_candidat_erreur_;
    if (flux > plafond) return depasse(Depassement::sortie);
    // Ses fichiers, à chaque tic et à sa fin seulement : un parcours de
    // dossier coûte plus qu'une lecture de compteur. Un compte qui ne peut
    // finir ne tient plus la limite : le programme est arrêté, l'erreur dite.
    if (!avec_fichiers || candidat_.fini()) return;
    const Ecrits fichiers = octets_en_fichiers(
        d_.fichiers, plafond, groupe_ ? groupe_->processus() : std::vector<pid_t>{});
    if (!fichiers.erreur.empty() || flux + fichiers.octets > plafond)
      depasse(Depassement::sortie, fichiers.erreur);
  }

  bool trop_de_taches() const {
    if (groupe_ && groupe_->plafonne_processus()) return groupe_->processus_depasses();
    long long taches = 0;
    for (pid_t p : arbre_de(candidat_.pid())) taches += taches_de(p);
    return taches > *l_.processus;
  }

  double temps_calcul() const {
    if (groupe_ && groupe_->compte_calcul()) return groupe_->temps_calcul();
    double total = 0;
    for (pid_t p : arbre_de(candidat_.pid())) total += temps_calcul_de(p);
    return total;
  }

  void depasse(Depassement quoi, const std::string& fichiers_incomptables = "") {
    lecture_.depassement(maintenant(), quoi, fichiers_incomptables);
    arrete_tout();
  }

  void interromps(int signal) {
    interrompu_ = true;
    const Instant t = maintenant();
    (void)releve_l_echange(t);  // où en était l'échange, à jour ; il s'arrête
    lecture_.interruption(t, signal);
    arrete_tout();
  }

  void arrete_candidat() {
    if (!candidat_.fini()) mesure_avant_l_arret();
    tue_le_candidat();
  }

  void tue_le_candidat() {
    candidat_.tue();
    if (groupe_) groupe_->tue_tout();
    if (!d_.espace_pid) kill(-candidat_.pid(), SIGKILL);
  }

  // Un arbre tué n'est jamais attendu par son init : ce que wait4 en dirait
  // manquerait presque tout. On lit donc /proc juste avant de tuer.
  void mesure_avant_l_arret() {
    if (groupe_ && groupe_->compte_calcul() && groupe_->memoire_max() >= 0) return;
    double calcul = 0;
    long long memoire = 0;
    for (pid_t p : arbre_de(candidat_.pid())) {
      calcul += temps_calcul_de(p);
      memoire = std::max(memoire, memoire_max_de(p));
    }
    avant_l_arret_.temps_calcul = std::max(avant_l_arret_.temps_calcul, calcul);
    avant_l_arret_.memoire_max = std::max(avant_l_arret_.memoire_max, memoire);
  }

  // Mesuré avant que le juge ne meure : le programme, qui voit alors la fin
  // de son entrée, pourrait finir de lui-même pendant la mesure (lente sous
  // les sanitiseurs), et l'issue d'un arrêt dépendre de la vitesse de la
  // machine.
  void arrete_tout() {
    arret_demande_ = true;
    if (!candidat_.fini()) mesure_avant_l_arret();
    juge_.tue();
    tue_le_candidat();
  }

  // Les deux programmes sont finis : l'état du candidat, ses ressources, et
  // ce que disent les compteurs du noyau sur une limite atteinte.
  void termine() {
    Ressources r;
    r.duree = maintenant();
    const auto& u = candidat_.usage();
    r.temps_calcul =
        u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    r.memoire_max = static_cast<long long>(u.ru_maxrss) * 1024;
    r.temps_calcul = std::max(r.temps_calcul, avant_l_arret_.temps_calcul);
    r.memoire_max = std::max(r.memoire_max, avant_l_arret_.memoire_max);
    if (groupe_) {
      if (groupe_->compte_calcul()) r.temps_calcul = groupe_->temps_calcul();
      if (const long long m = groupe_->memoire_max(); m >= 0) r.memoire_max = m;
      const auto aucun = [&] { return lecture_.fins().depassement == Depassement::aucun; };
      if (aucun() && l_.memoire && groupe_->memoire_depassee())
        lecture_.depassement(r.duree, Depassement::memoire);
      if (aucun() && l_.processus && groupe_->plafonne_processus() && groupe_->processus_depasses())
        lecture_.depassement(r.duree, Depassement::processus);
    }
    lecture_.compte(fin_de(juge_.etat()), fin_de(etat_du_candidat()), r);
  }

  // L'état du programme lui-même : transmis par son init, ou par bwrap
  // (qui rend 128 + n pour un programme tué par le signal n).
  int etat_du_candidat() {
    int etat = candidat_.etat();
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
  LectureDeLEchange& lecture_;
  Enfant juge_, candidat_;
  Horloge::time_point debut_, prochain_tic_;
  std::optional<Horloge::time_point> limite_, grace_, sortie_fermee_a_verifier_;
  bool arret_demande_ = false;
  bool interrompu_ = false;
  long long octets_candidat_sortie_ = 0, octets_candidat_erreur_ = 0;
  long long octets_du_guet_ = 0;
  int a_vider_ = -1;  // d_.vidange, une fois le programme arrêté pour sortie fermée
  // Le temps de calcul et la mémoire du candidat lus juste avant de l'arrêter.
  Ressources avant_l_arret_{0, 0, 0};
  Avancement avancement_;
  Lignes journal_juge_, journal_candidat_, vers_candidat_, vers_juge_, guet_;
};

}  // namespace

void surveille(Duel& duel, const Sorties& sorties, const Limites& limites, const Groupe* groupe,
               LectureDeLEchange& lecture) {
  Surveillance(duel, sorties, limites, groupe, lecture).execute();
  for (int* fd : {&duel.entree_juge, &duel.entree_candidat, &duel.vidange}) ferme(*fd);
}
