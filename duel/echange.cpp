#include "echange.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using Horloge = std::chrono::steady_clock;

void ecrit_tout(int fd, const std::string& texte) {
  std::size_t fait = 0;
  while (fd >= 0 && fait < texte.size()) {
    const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // lecteur parti : sa fin dira pourquoi
    fait += static_cast<std::size_t>(n);
  }
}

void ferme(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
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
  }
  template <class Traitement>
  void termine(Traitement traite) {
    if (!reste.empty()) traite(reste);
    reste.clear();
  }
};

class Surveillance {
 public:
  Surveillance(Duel& duel, const Sorties& sorties) : d_(duel), s_(sorties) {
    if (s_.delai) {
      limite_ = Horloge::now() + std::chrono::duration_cast<Horloge::duration>(
                                     std::chrono::duration<double>(*s_.delai));
    }
  }

  Fins execute() {
    while (lit_ce_qui_arrive()) {
    }
    for (Lignes* l : {&journal_juge_, &journal_candidat_, &vers_candidat_, &vers_juge_}) {
      l->termine([&](const std::string& ligne) { traite(*l, ligne); });
    }
    attend_les_fins();
    efface_avancement();
    return fins_;
  }

 private:
  // Un tour d'attente ; faux quand tout est fermé ou le délai dépassé.
  bool lit_ce_qui_arrive() {
    int* sources[] = {&d_.erreur_juge, &d_.erreur_candidat, &d_.sortie_juge, &d_.sortie_candidat};
    pollfd attente[4];
    int* ouvertes[4];
    nfds_t n = 0;
    for (int* fd : sources) {
      if (*fd < 0) continue;
      attente[n] = {*fd, POLLIN, 0};
      ouvertes[n++] = fd;
    }
    if (n == 0) return false;
    const int pret = poll(attente, n, delai_restant_ms());
    if (pret < 0 && errno == EINTR) return true;
    if (pret == 0) {
      arrete_au_delai();
      return false;
    }
    for (nfds_t i = 0; i < n; ++i) {
      if (attente[i].revents != 0) lit(*ouvertes[i]);
    }
    return true;
  }

  void lit(int& fd) {
    char bloc[65536];
    const ssize_t n = read(fd, bloc, sizeof bloc);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      // Fin d'un sens du relais : on la transmet à l'autre programme.
      if (fd == d_.sortie_juge) ferme(d_.entree_candidat);
      if (fd == d_.sortie_candidat) ferme(d_.entree_juge);
      ferme(fd);
      return;
    }
    const auto taille = static_cast<std::size_t>(n);
    if (fd == d_.sortie_juge) ecrit_tout(d_.entree_candidat, std::string(bloc, taille));
    if (fd == d_.sortie_candidat) ecrit_tout(d_.entree_juge, std::string(bloc, taille));
    Lignes& l = fd == d_.erreur_juge       ? journal_juge_
                : fd == d_.erreur_candidat ? journal_candidat_
                : fd == d_.sortie_juge     ? vers_candidat_
                                           : vers_juge_;
    l.ajoute(bloc, taille, [&](const std::string& ligne) { traite(l, ligne); });
  }

  void traite(const Lignes& source, const std::string& ligne) {
    if (&source == &journal_juge_) {
      const bool avance = suit_ligne(fins_.suivi, ligne);
      if (s_.journal_juge == 2) efface_avancement();
      ecrit_tout(s_.journal_juge, ligne + '\n');
      if (avance) affiche_avancement();
    } else if (&source == &journal_candidat_) {
      efface_avancement();
      ecrit_tout(2, "[candidat] " + ligne + '\n');
      affiche_avancement();
    } else {
      ecrit_tout(s_.transcription, (&source == &vers_candidat_ ? "> " : "< ") + ligne + '\n');
    }
  }

  void affiche_avancement() {
    const Suivi& s = fins_.suivi;
    if (!s_.avancement || s.parties_prevues == 0) return;
    ecrit_tout(2, "\r\033[Kparties : " + std::to_string(s.parties_jouees) + '/' +
                      std::to_string(s.parties_prevues));
    avancement_affiche_ = true;
  }

  void efface_avancement() {
    if (avancement_affiche_) ecrit_tout(2, "\r\033[K");
    avancement_affiche_ = false;
  }

  int delai_restant_ms() const {
    if (!s_.delai) return -1;
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite_ - Horloge::now());
    return static_cast<int>(std::max<long long>(0, reste.count()));
  }

  void arrete_au_delai() {
    fins_.delai_depasse = true;
    int etat;
    if (waitpid(d_.candidat, &etat, WNOHANG) == d_.candidat) {
      fins_.candidat_fini_avant = true;
      fins_.etat_candidat = etat;
      candidat_attendu_ = true;
    }
    kill(d_.juge, SIGKILL);
    if (!candidat_attendu_) kill(d_.candidat, SIGKILL);
  }

  // Les tubes sont fermés ; les programmes peuvent encore tourner (un
  // processus fils qui garde un tube, par exemple) : le délai vaut toujours.
  void attend_les_fins() {
    bool juge_attendu = false;
    for (;;) {
      if (!juge_attendu) juge_attendu = waitpid(d_.juge, &fins_.etat_juge, WNOHANG) == d_.juge;
      if (!candidat_attendu_) {
        candidat_attendu_ = waitpid(d_.candidat, &fins_.etat_candidat, WNOHANG) == d_.candidat;
      }
      if (juge_attendu && candidat_attendu_) break;
      if (s_.delai && !fins_.delai_depasse && Horloge::now() >= limite_) arrete_au_delai();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int* fd : {&d_.entree_juge, &d_.entree_candidat}) ferme(*fd);
  }

  Duel& d_;
  const Sorties& s_;
  Horloge::time_point limite_{};
  Fins fins_;
  bool avancement_affiche_ = false;
  bool candidat_attendu_ = false;
  Lignes journal_juge_, journal_candidat_, vers_candidat_, vers_juge_;
};

}  // namespace

Fins surveille(Duel& duel, const Sorties& sorties) { return Surveillance(duel, sorties).execute(); }
