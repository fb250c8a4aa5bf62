// brevano-enregistreur : le juge brevano qui, de surcroît, enregistre tout
// l'échange dans une transcription (« > » ce qu'il écrit, « < » ce qu'il
// lit), au format de brevano-duel --transcription. L'enregistrement se fait
// là où l'échange passe déjà, dans le processus du juge : ni relais ni tube
// de plus, d'où un coût à peine mesurable. brevano-duel le lance à la place
// de brevano, toujours quand il le trouve posé à côté de lui.
//
// Avec --guet FD, il guette aussi ce qu'il lit comme l'extraction du juge
// le verra (des mots séparés par des blancs) et, au premier mot qui n'est
// pas un entier, écrit sur FD une ligne « question<TAB>n<TAB>question
// posée<TAB>ligne reçue » : brevano-duel peut dire à l'élève quelle réponse
// le juge n'a pas pu lire, au lieu d'attendre un échange qui ne finira pas.
// Dans un jeu, il suit de même les parties et les rondes d'après ce qu'il
// écrit, et dit en finissant « ronde<TAB>partie<TAB>ronde » : là où le jeu
// s'est arrêté, pour un coup interdit au milieu de 1000 parties ; à chaque
// SIGUSR1 (brevano-duel constate un blocage), il dit de même
// « position<TAB>partie<TAB>ronde », sans rien coûter à l'échange. En mode 2,
// quand la réponse d'une question s'arrête après son premier nombre et que
// rien ne vient pendant une seconde, il écrit « attente<TAB>n<TAB>question
// posée<TAB>nombre reçu » : l'échange est sans doute bloqué là, et
// brevano-duel peut dire ce qui manque. À la fin de son entrée, il écrit
// « fin<TAB>où » (« question 3 (« 0 2 ») », « partie 2, ronde 5 ») : plus
// rien de ce que fait le programme ne peut changer le score. Un coup
// interdit, il le dit avec ses stations nommées et leurs voisines
// (« interdit<TAB>… ») : brevano-duel n'a pas à connaître le réseau.
// Avec --processeur N, il s'épingle au processeur N à son premier envoi :
// ses tables se calculent à côté du démarrage du candidat, déjà épinglé là
// par brevano-duel, puis l'échange se fait sur un seul processeur.
// La transcription « - » n'écrit aucun fichier.
//   brevano-enregistreur [--guet FD] [--processeur N] <transcription|-> <mode> [<no_partie>]
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "coup_interdit.h"
#include "descripteurs.h"
#include "juge.h"
#include "reseau.h"

namespace {

// Une horloge monotone en millisecondes, lue à chaque lecture du juge : la
// grossière suffit et coûte moins qu'une lecture du compteur du processeur.
// Le navigateur ne l'a pas : la fine, alors.
long long millisecondes() {
  timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) != 0)
#endif
    clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Le premier mot lu qui n'est pas un entier (signe facultatif, chiffres,
// dans les bornes d'un int), avec la question à laquelle il répondait :
// celle que désigne le compte des mots lus avant lui, quelle que soit la
// façon dont les lectures ont découpé l'échange. Questionnaires seulement
// (un jeu s'arrête de lui-même, en le disant).
class Guet {
 public:
  Guet(int fd, int mode) : fd_(fd), mode_(mode) {}

  void du_candidat(const char* s, std::size_t n) {
    if (fd_ < 0 || signale_ || !questionnaire()) return;
    const std::size_t simples = lignes_simples(s, n);
    s += simples;
    n -= simples;
    for (std::size_t i = 0; i < n && !signale_; ++i) {
      const char c = s[i];
      if (c == '\n') {
        termine_le_mot();
        if (fautif_) signale();
        ligne_.clear();
        continue;
      }
      if (ligne_.size() < LIGNE_GARDEE) ligne_ += c;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
        termine_le_mot();
      } else if (!fautif_) {
        mot_ += c;
        // « 1.0 » est fautif dès le point : le juge, lui, ne lira plus
        // la suite, qui n'arrivera peut-être jamais ici.
        if (!prolonge_l_entier(c)) fautif_ = true;
      }
    }
  }

  // Après la ligne d'ouverture, chaque ligne du juge d'un jeu est la
  // station du voleur d'une ronde, ou -1, -2 qui finissent la partie.
  void du_juge(const char* s, std::size_t n) {
    if (fd_ < 0 || !jeu()) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (s[i] != '\n') {
        if (debut_de_ligne_) fin_de_partie_ = s[i] == '-';
        debut_de_ligne_ = false;
        continue;
      }
      debut_de_ligne_ = true;
      if (ouverture_lue_ && fin_de_partie_) {
        partie_.store(partie_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        ronde_.store(0, std::memory_order_relaxed);
      } else if (ouverture_lue_) {
        ronde_.store(ronde_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      }
      ouverture_lue_ = true;
    }
  }

  // Où le jeu en est : la partie et la ronde en cours, à partir de 1.
  void dit_ou_en_est_le_jeu() const {
    if (fd_ < 0 || !jeu()) return;
    const std::string note =
        "ronde\t" + std::to_string(partie_ + 1) + '\t' + std::to_string(ronde_ + 1) + '\n';
    (void)!write(fd_, note.data(), note.size());
  }

  // « position<TAB>partie<TAB>ronde », depuis un gestionnaire de signal :
  // ni allocation ni flux, un seul write().
  void annonce_la_position() const {
    char note[64] = "position\t";
    std::size_t n = 9;
    n = ecrit_entier(note, n, partie_.load(std::memory_order_relaxed) + 1);
    note[n++] = '\t';
    n = ecrit_entier(note, n, ronde_.load(std::memory_order_relaxed) + 1);
    note[n++] = '\n';
    (void)!write(fd_, note, n);
  }

  bool suit_un_jeu() const { return fd_ >= 0 && jeu(); }
  bool pose_un_questionnaire() const { return questionnaire(); }

  // Une réponse de deux nombres dont seul le premier est arrivé.
  bool au_milieu_d_une_reponse() const {
    return fd_ >= 0 && mode_ == 2 && !signale_ && !fautif_ && mot_.empty() && mots_lus_ % 2 == 1;
  }

  // Dit la réponse arrêtée après son premier nombre.
  void signale_l_attente() {
    const long question = mots_lus_ / 2;
    const std::string note = "attente\t" + std::to_string(question + 1) + '\t' + posee(question) + '\t' +
                             dernier_mot() + '\n';
    (void)!write(fd_, note.data(), note.size());
  }

  // La fin de l'entrée, une fois : où en était l'échange.
  void signale_la_fin() {
    if (fd_ < 0 || fin_signalee_ || (!questionnaire() && !jeu())) return;
    fin_signalee_ = true;
    const long question = mots_lus_ / (mode_ == 2 ? 2 : 1);
    const std::string ou = jeu() ? "partie " + std::to_string(partie_ + 1) + ", ronde " + std::to_string(ronde_ + 1)
                                 : "question " + std::to_string(question + 1) + " (« " + posee(question) + " »)";
    const std::string note = "fin\t" + ou + '\n';
    (void)!write(fd_, note.data(), note.size());
  }

  // Un mot fautif dont la ligne n'est pas encore arrivée en entier.
  bool attend_la_fin_de_ligne() const { return fd_ >= 0 && questionnaire() && fautif_ && !signale_; }

  // Signale le mot fautif avec ce qui est arrivé de sa ligne.
  void signale_ce_qui_est_la() {
    if (attend_la_fin_de_ligne()) signale();
  }

 private:
  static constexpr std::size_t LIGNE_GARDEE = 200;

  static std::size_t ecrit_entier(char* texte, std::size_t n, long v) {
    char chiffres[24];
    std::size_t k = 0;
    do chiffres[k++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) > 0 && k < sizeof chiffres);
    while (k > 0) texte[n++] = chiffres[--k];
    return n;
  }

  // Le cas de presque toutes les réponses : des lignes entières de nombres
  // d'au plus neuf chiffres, séparés d'une espace, au début d'une ligne. Le
  // chemin octet par octet n'y trouverait rien à dire ; on compte leurs mots
  // d'un coup. Rend le nombre d'octets de ces lignes, au début de s.
  std::size_t lignes_simples(const char* s, std::size_t n) {
    if (!mot_.empty() || !ligne_.empty() || fautif_) return 0;
    std::size_t faites = 0, mots = 0, chiffres = 0, mots_de_la_ligne = 0;
    std::size_t debut_du_mot = 0, debut_du_dernier = 0, fin_du_dernier = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9' && chiffres < 9) {
        if (chiffres++ == 0) debut_du_mot = i;
        continue;
      }
      if (chiffres == 0 || (c != ' ' && c != '\n')) break;
      chiffres = 0;
      ++mots_de_la_ligne;
      if (c == '\n') {
        mots += mots_de_la_ligne;
        mots_de_la_ligne = 0;
        faites = i + 1;
        debut_du_dernier = debut_du_mot;
        fin_du_dernier = i;
      }
    }
    if (faites == 0) return 0;
    mots_lus_ += static_cast<long>(mots);
    // Il ne sert qu'à dire une réponse de deux nombres coupée après le premier.
    if (mode_ == 2) {
      longueur_du_dernier_court_ = fin_du_dernier - debut_du_dernier;
      std::memcpy(dernier_court_, s + debut_du_dernier, longueur_du_dernier_court_);
    }
    return faites;
  }

  // Le dernier mot lu : d'une ligne simple (au plus neuf chiffres), gardé
  // sans allocation dans dernier_court_ ; sinon dans dernier_mot_.
  std::string dernier_mot() const {
    return longueur_du_dernier_court_ > 0 ? std::string(dernier_court_, longueur_du_dernier_court_)
                                          : dernier_mot_;
  }

  bool questionnaire() const { return mode_ >= 1 && mode_ <= 3; }
  bool jeu() const { return mode_ == 4 || mode_ == 5; }

  void termine_le_mot() {
    if (mot_.empty() || fautif_) return;
    if (mot_ == "+" || mot_ == "-") {
      fautif_ = true;
    } else {
      ++mots_lus_;
      dernier_mot_ = mot_;
      longueur_du_dernier_court_ = 0;
    }
    mot_.clear();
    valeur_ = 0;
    negatif_ = false;
  }

  // Le mot, prolongé de c (déjà ajouté), peut-il encore être un entier :
  // signe facultatif, chiffres, dans les bornes d'un int ? Sa valeur se
  // tient au fil des chiffres : le chemin de chaque réponse ne refait pas
  // le mot entier à chaque octet.
  bool prolonge_l_entier(char c) {
    if (mot_.size() == 1 && (c == '+' || c == '-')) {
      negatif_ = c == '-';
      return true;
    }
    if (c < '0' || c > '9') return false;
    constexpr long long AU_DELA = static_cast<long long>(INT_MAX) + 2;  // plus rien ne tient
    valeur_ = valeur_ >= AU_DELA ? AU_DELA : std::min(AU_DELA, valeur_ * 10 + (c - '0'));
    return valeur_ <= static_cast<long long>(INT_MAX) + (negatif_ ? 1 : 0);
  }

  void signale() {
    signale_ = true;
    std::string ligne = ligne_;
    for (char& c : ligne)
      if (c == '\t') c = ' ';
    const long question = mots_lus_ / (mode_ == 2 ? 2 : 1);  // à partir de 0
    const std::string note =
        "question\t" + std::to_string(question + 1) + '\t' + posee(question) + '\t' + ligne + '\n';
    (void)!write(fd_, note.data(), note.size());
  }

  // La question n (à partir de 0) telle que le juge l'a posée.
  std::string posee(long question) const {
    return mode_ == 3 ? std::to_string(question)
                      : std::to_string(question / NB_STATIONS) + ' ' + std::to_string(question % NB_STATIONS);
  }

  int fd_;
  int mode_;
  bool fautif_ = false, signale_ = false, fin_signalee_ = false;
  long mots_lus_ = 0;
  std::string mot_, ligne_, dernier_mot_;
  char dernier_court_[9] = {};
  std::size_t longueur_du_dernier_court_ = 0;
  long long valeur_ = 0;  // du mot en cours, sans son signe
  bool negatif_ = false;
  bool ouverture_lue_ = false, debut_de_ligne_ = true, fin_de_partie_ = false;
  // Lus aussi par le gestionnaire de SIGUSR1 : des atomiques sans verrou,
  // qu'un accès relâché ne ralentit pas.
  std::atomic<long> partie_{0}, ronde_{0};
};

const Guet* guet_a_interroger = nullptr;

void sur_demande_de_position(int) {
  const int erreur = errno;
  if (guet_a_interroger) guet_a_interroger->annonce_la_position();
  errno = erreur;
}

// SA_RESTART : la lecture ou l'écriture interrompue reprend d'elle-même.
void repond_aux_demandes_de_position(const Guet& guet) {
  if (!guet.suit_un_jeu()) return;
  guet_a_interroger = &guet;
  struct sigaction a {};
  a.sa_handler = sur_demande_de_position;
  a.sa_flags = SA_RESTART;
  sigemptyset(&a.sa_mask);
  sigaction(SIGUSR1, &a, nullptr);
}

// Le journal du juge, passé tel quel à l'erreur standard ; chaque ligne de
// coup interdit est de plus dite au guet, en clair.
class JournalGuette : public std::streambuf {
 public:
  JournalGuette(std::streambuf* erreur, int guet) : erreur_(erreur), guet_(guet) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char octet = traits_type::to_char_type(c);
    return xsputn(&octet, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) {
      if (s[i] != '\n') {
        if (ligne_.size() < 200) ligne_ += s[i];
        continue;
      }
      if (const auto note = note_du_coup_interdit(ligne_)) (void)!write(guet_, note->data(), note->size());
      ligne_.clear();
    }
    return erreur_->sputn(s, n);
  }
  int sync() override { return erreur_->pubsync(); }

 private:
  std::streambuf* erreur_;
  int guet_;
  std::string ligne_;
};

// La transcription, ligne à ligne (rien sans fichier), dans un tampon à
// nous : chaque ligne y entre d'un bloc, sans passer par stdio et ses
// verrous, le plus lourd de ce que l'enregistrement coûtait par échange. Le
// tampon est vidé quand le juge se met à attendre, au plus dix fois par
// seconde : un juge tué en perd au plus le dernier dixième de seconde.
class Transcription {
 public:
  Transcription(int fd, Guet& guet) : fd_(fd), guet_(guet), tampon_(fd >= 0 ? TAILLE : 0) {}
  ~Transcription() {
    if (fd_ < 0) return;
    termine(juge_, "> ");
    termine(candidat_, "< ");
    vide();
    close(fd_);
  }
  void du_juge(const char* s, std::size_t n) {
    guet_.du_juge(s, n);
    if (fd_ >= 0 && !sans_lecteur_) ajoute(juge_, "> ", s, n);
  }
  void du_candidat(const char* s, std::size_t n) {
    guet_.du_candidat(s, n);
    if (fd_ >= 0) ajoute(candidat_, "< ", s, n);
  }
  // Plus personne ne lit le juge : ce qu'il écrirait encore n'est posé à
  // personne, et la transcription s'arrête là.
  void plus_de_lecteur() { sans_lecteur_ = true; }
  // Le juge meurt comme un programme qui écrit dans un tube sans lecteur
  // (SIGPIPE), sa transcription vidée d'abord : elle finit, à coup sûr, sur
  // la question qui n'a pas trouvé de lecteur. Sans signaux (dans le
  // navigateur), il sort avec le statut qu'un shell donne à cette mort.
  [[noreturn]] void meurt_sans_lecteur() {
    vide();
#ifndef __EMSCRIPTEN__
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
#endif
    std::_Exit(128 + SIGPIPE);
  }
  Guet& guet() { return guet_; }
  void vide() {
    ecrit_tout(tampon_.data(), rempli_);
    rempli_ = 0;
  }
  void vide_de_temps_en_temps() {
    if (fd_ < 0) return;
    const long long maintenant = millisecondes();
    if (maintenant - videe_ < 100) return;
    vide();
    videe_ = maintenant;
  }

 private:
  static constexpr std::size_t TAILLE = 1 << 20;

  // Les lignes finies de s, précédées de leur préfixe ; le début d'une
  // ligne encore inachevée attend dans ligne.
  void ajoute(std::string& ligne, const char* prefixe, const char* s, std::size_t n) {
    while (n > 0) {
      const char* fin = static_cast<const char*>(std::memchr(s, '\n', n));
      if (fin == nullptr) {
        ligne.append(s, n);
        return;
      }
      const std::size_t longueur = static_cast<std::size_t>(fin - s) + 1;
      place(prefixe, 2);
      if (!ligne.empty()) {
        place(ligne.data(), ligne.size());
        ligne.clear();
      }
      place(s, longueur);
      s += longueur;
      n -= longueur;
    }
  }
  void place(const char* s, std::size_t n) {
    if (rempli_ + n > tampon_.size()) {
      vide();
      if (n > tampon_.size()) return ecrit_tout(s, n);
    }
    std::memcpy(tampon_.data() + rempli_, s, n);
    rempli_ += n;
  }
  void ecrit_tout(const char* s, std::size_t n) {
    for (std::size_t fait = 0; fait < n;) {
      const ssize_t e = write(fd_, s + fait, n - fait);
      if (e < 0 && errno == EINTR) continue;
      if (e <= 0) return;
      fait += static_cast<std::size_t>(e);
    }
  }
  void termine(std::string& ligne, const char* prefixe) {
    if (!ligne.empty()) ajoute(ligne, prefixe, "\n", 1);
  }
  int fd_;
  Guet& guet_;
  std::vector<char> tampon_;
  std::size_t rempli_ = 0;
  std::string juge_, candidat_;
  bool sans_lecteur_ = false;
  long long videe_ = 0;
};

// La sortie du juge, écrite sur la sortie standard : chaque ligne, au
// moment où elle part, va aussi à la transcription.
class SortieEnregistree : public SortieDescripteur {
 public:
  SortieEnregistree(Transcription& t, int processeur)
      : SortieDescripteur(1), t_(t), processeur_(processeur) {}
  ~SortieEnregistree() override { SortieEnregistree::sync(); }

 protected:
  int sync() override {
    if (processeur_ >= 0) s_epingle();
    t_.du_juge(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (SortieDescripteur::sync() == 0) return 0;
    if (errno == EPIPE) t_.meurt_sans_lecteur();
    return -1;
  }

 private:
  // Épinglé au premier envoi seulement : les tables se calculent à côté du
  // démarrage du candidat, qui a déjà son processeur.
  void s_epingle() {
#ifndef __EMSCRIPTEN__  // le navigateur n'a pas de processeurs à choisir
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(processeur_, &un);
    sched_setaffinity(0, sizeof un, &un);
#endif
    processeur_ = -1;
  }

  Transcription& t_;
  int processeur_;
};

// L'entrée du juge : lue par read() sur l'entrée standard, comme le ferait
// son flux, et recopiée dans la transcription à mesure qu'elle arrive.
class EntreeEnregistree : public std::streambuf {
 public:
  explicit EntreeEnregistree(Transcription& t) : t_(t) {}

 protected:
  int_type underflow() override {
    t_.vide_de_temps_en_temps();
    guette_une_reponse_coupee();
    ssize_t n;
    do n = read(0, tampon_, sizeof tampon_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      if (n == 0 && !entree_finie_) {
        entree_finie_ = true;
        t_.guet().signale_la_fin();
        attends_que_le_candidat_lache_sa_sortie();
      }
      return traits_type::eof();
    }
    t_.du_candidat(tampon_, static_cast<std::size_t>(n));
    n += complete_la_ligne_fautive(n);
    setg(tampon_, tampon_, tampon_ + n);
    return traits_type::to_int_type(*gptr());
  }


 private:
  // Un mot fautif sans sa fin de ligne : le juge n'en lira plus rien, on
  // attend donc ici le reste de la ligne (200 ms au plus), ajouté à la suite
  // de ce que le juge verra, pour le montrer entier à l'élève.
  ssize_t complete_la_ligne_fautive(ssize_t deja) {
    ssize_t ajoute = 0;
    Guet& guet = t_.guet();
    while (guet.attend_la_fin_de_ligne() && deja + ajoute < static_cast<ssize_t>(sizeof tampon_)) {
      pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) break;
      const ssize_t m = read(0, tampon_ + deja + ajoute, sizeof tampon_ - static_cast<std::size_t>(deja + ajoute));
      if (m <= 0) break;
      t_.du_candidat(tampon_ + deja + ajoute, static_cast<std::size_t>(m));
      ajoute += m;
    }
    guet.signale_ce_qui_est_la();
    return ajoute;
  }

  // Au milieu d'une réponse de deux nombres, rien ne vient depuis une
  // seconde : dit-le avant d'attendre la suite (un programme qui écrit ses
  // deux nombres en deux fois ne fait attendre qu'un instant).
  void guette_une_reponse_coupee() {
    Guet& guet = t_.guet();
    if (!guet.au_milieu_d_une_reponse()) return;
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 1000) == 0) guet.signale_l_attente();
  }

  // L'entrée finie au milieu d'un questionnaire, le juge pose encore ses
  // questions à un programme qui, le plus souvent, vient de planter : déjà
  // parti, la question suivante tue le juge (SIGPIPE) ; mourant encore,
  // elle passe, et le juge finit avec un score. Pour que la note ne dépende
  // pas de cette course, on attend (une seconde au plus) que plus personne
  // ne lise la sortie du juge, la transcription vidée d'abord : elle s'arrête
  // là, quoi qu'il arrive ensuite. Un programme qui a seulement fermé sa
  // sortie garde son entrée : l'attente passe, et rien ne change pour lui.
  void attends_que_le_candidat_lache_sa_sortie() {
    if (!t_.guet().pose_un_questionnaire()) return;
    t_.vide();
    if (!sortie_vers_un_programme()) return;
    pollfd p{1, 0, 0};  // POLLERR : plus aucun lecteur
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
      if (reste.count() <= 0) return;
      const int r = poll(&p, 1, static_cast<int>(reste.count()));
      if (r > 0 && (p.revents & POLLERR)) t_.plus_de_lecteur();
      if (r > 0 || (r < 0 && errno != EINTR)) return;
    }
  }

  // Un tube vers le programme (dans le navigateur, le périphérique qui en
  // tient lieu), pas un fichier qu'on ne verrait jamais se fermer.
  static bool sortie_vers_un_programme() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    struct stat s;
    return fstat(1, &s) == 0 && S_ISFIFO(s.st_mode);
#endif
  }

  Transcription& t_;
  bool entree_finie_ = false;
  char tampon_[65536];
};

}  // namespace

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  // Écrire à un programme parti rend EPIPE : le juge vide d'abord sa
  // transcription, puis meurt de SIGPIPE comme sans cela.
  std::signal(SIGPIPE, SIG_IGN);
  int guet = -1, processeur = -1;
  for (const auto& [option, valeur] : {std::pair{"--guet", &guet}, {"--processeur", &processeur}}) {
    if (argc >= 3 && std::strcmp(argv[1], option) == 0) {
      *valeur = std::atoi(argv[2]);
      argv[2] = argv[0];
      argc -= 2;
      argv += 2;
    }
  }
  // « --help » ou « -x » n'est pas un nom de transcription : rien n'est
  // créé ni vidé sous ce nom.
  const std::string nom = argc >= 2 ? argv[1] : "";
  if (nom.empty() || (nom[0] == '-' && nom != "-")) {
    std::cerr << "Usage : brevano-enregistreur [--guet FD] [--processeur N] <transcription|-> <mode> "
                 "[<no_partie>]\n";
    return 2;
  }
  const int f = nom == "-" ? -1 : open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (nom != "-" && f < 0) {
    std::cerr << "brevano-enregistreur : impossible d'écrire « " << argv[1] << " »\n";
    return 2;
  }
  int statut;
  {
    Guet guetteur(guet, argc >= 3 ? std::atoi(argv[2]) : 0);
    repond_aux_demandes_de_position(guetteur);
    Transcription transcription(f, guetteur);
    SortieEnregistree sortie_enregistree(transcription, processeur);
    EntreeEnregistree entree_enregistree(transcription);
    std::ostream sortie(&sortie_enregistree);
    std::istream entree(&entree_enregistree);
    JournalGuette journal_guette(std::cerr.rdbuf(), guet);
    std::ostream journal(guet >= 0 ? &journal_guette : std::cerr.rdbuf());
    // argv[1], la transcription, tient la place du nom du programme.
    statut = lance_le_juge(argc - 1, argv + 1, entree, sortie, journal);
    sortie.flush();
    guetteur.dit_ou_en_est_le_jeu();
    signal(SIGUSR1, SIG_IGN);
    guet_a_interroger = nullptr;
  }
  return statut;
}
