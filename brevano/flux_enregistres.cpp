#include "brevano/flux_enregistres.h"

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

int SortieEnregistree::sync() {
  if (processeur_ >= 0) s_epingle();
  t_.du_juge(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  if (SortieDescripteur::sync() == 0) return 0;
  if (errno == EPIPE) t_.meurt_sans_lecteur();
  return -1;
}

void SortieEnregistree::s_epingle() {
#ifndef __EMSCRIPTEN__  // le navigateur n'a pas de processeurs à choisir
  cpu_set_t un;
  CPU_ZERO(&un);
  CPU_SET(processeur_, &un);
  sched_setaffinity(0, sizeof un, &un);
#endif
  processeur_ = -1;
}

std::string_view EntreeEnregistree::ce_qui_suit() const {
  const std::string_view reste(gptr(), static_cast<std::size_t>(egptr() - gptr()));
  return reste.substr(0, std::min(reste.find('\n'), LecteurDeMots::LIGNE_GARDEE));
}

EntreeEnregistree::int_type EntreeEnregistree::underflow() {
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
  std::size_t lus = admet(0, static_cast<std::size_t>(n));
  lus += complete_la_ligne_fautive(lus);
  setg(tampon_, tampon_, tampon_ + lus);
  return traits_type::to_int_type(*gptr());
}

// Une ligne sans fin, vue par admet(). La transcription d'abord : dès
// qu'il lit le guet, brevano-duel arrête tout.
void EntreeEnregistree::arrete_la_ligne_sans_fin() {
  t_.termine();
  const std::string octets = std::to_string(LIGNE_MAX_DU_CANDIDAT);
  const std::string note = "ligne de " + octets + " octets sans fin de ligne (" + t_.guet().ou() +
                           ") : le juge n'en lit pas plus, l'échange s'arrête là\n";
  (void)!write(2, note.data(), note.size());
  t_.guet().signale_la_ligne_sans_fin(LIGNE_MAX_DU_CANDIDAT);
  std::_Exit(1);
}

// Un mot fautif sans sa fin de ligne : le juge n'en lira plus rien, on
// attend donc ici le reste de la ligne (200 ms au plus), ajouté à la suite
// de ce que le juge verra, pour le montrer entier à l'élève.
std::size_t EntreeEnregistree::attends_la_fin_de_la_ligne_fautive(std::size_t deja) {
  std::size_t ajoute = 0;
  Guet& guet = t_.guet();
  while (guet.attend_la_fin_de_ligne() && deja + ajoute < sizeof tampon_) {
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) break;
    const ssize_t m = read(0, tampon_ + deja + ajoute, sizeof tampon_ - deja - ajoute);
    if (m <= 0) break;
    ajoute += admet(deja + ajoute, static_cast<std::size_t>(m));
  }
  guet.signale_ce_qui_est_la();
  return ajoute;
}

// Au milieu d'une réponse de deux nombres, rien ne vient depuis une
// seconde : dit-le avant d'attendre la suite (un programme qui écrit ses
// deux nombres en deux fois ne fait attendre qu'un instant).
void EntreeEnregistree::attends_la_suite_de_la_reponse() {
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 1000) == 0) t_.guet().signale_l_attente();
}

// L'entrée finie au milieu d'un questionnaire, le juge pose encore ses
// questions à un programme qui, le plus souvent, vient de planter : déjà
// parti, la question suivante tue le juge (SIGPIPE) ; mourant encore, elle
// passe, et le juge finit avec un score. Pour que la note ne dépende pas de
// cette course, on attend (une seconde au plus) que plus personne ne lise la
// sortie du juge, la transcription vidée d'abord : elle s'arrête là, quoi
// qu'il arrive ensuite. Un programme qui a seulement fermé sa sortie garde
// son entrée : l'attente passe, et rien ne change pour lui.
void EntreeEnregistree::attends_que_le_candidat_lache_sa_sortie() {
  if (!t_.guet().pose_un_questionnaire()) return;
  t_.vide();
  if (!sortie_vers_un_programme()) return;
  pollfd p{1, 0, 0};  // POLLERR : plus aucun lecteur
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return;
    const int r = poll(&p, 1, static_cast<int>(reste.count()));
    if (r > 0 && (p.revents & POLLERR)) t_.plus_de_lecteur();
    if (r > 0 || (r < 0 && errno != EINTR)) return;
  }
}

// Un tube vers le programme (dans le navigateur, le périphérique qui en
// tient lieu), pas un fichier qu'on ne verrait jamais se fermer.
bool EntreeEnregistree::sortie_vers_un_programme() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  struct stat s;
  return fstat(1, &s) == 0 && S_ISFIFO(s.st_mode);
#endif
}
