#include "avancement.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "fichiers.h"
#include "questionnaire.h"
#include "sonde.h"

namespace {

std::string duree(double s) {
  const long long total = std::llround(std::max(0.0, s));
  const std::string sec = std::to_string(total % 60);
  return std::to_string(total / 60) + ':' + (sec.size() < 2 ? "0" : "") + sec;
}

}  // namespace

int largeur_du_terminal() {
  winsize w{};
  if (ioctl(2, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
  return 80;
}

namespace {

// Nombre de caractères affichés d'un texte UTF-8.
int colonnes(const std::string& texte) {
  return static_cast<int>(std::count_if(texte.begin(), texte.end(),
                                        [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string accorde(long long n, const std::string& singulier, const std::string& pluriel,
                    const std::string& aucun) {
  if (n == 0) return aucun;
  return std::to_string(n) + ' ' + (n == 1 ? singulier : pluriel);
}

std::string ligne_d_avancement(double part, double ecoule_s, const std::string& detail,
                               int largeur) {
  std::string temps = duree(ecoule_s);
  if (part > 0 && part < 1) temps += ", reste ~" + duree(ecoule_s * (1 - part) / part);
  std::string fin = detail.empty() ? temps : temps + " · " + detail;
  if (part < 0) return fin.substr(0, static_cast<std::size_t>(std::max(0, largeur - 1)));
  const std::string pourcent = std::to_string(static_cast<int>(part * 100)) + " % ";
  // La barre prend la place qui reste, de 10 à 40 colonnes ; sur un
  // terminal étroit, le détail disparaît d'abord, puis la barre.
  auto place = [&] { return largeur - 1 - colonnes(pourcent) - 3 - colonnes(fin); };
  if (place() < 10) fin = temps;
  const int barre = std::clamp(place(), 0, 40);
  if (barre < 5) return (pourcent + fin).substr(0, static_cast<std::size_t>(std::max(0, largeur - 1)));
  const int pleins = static_cast<int>(std::lround(part * barre));
  std::string ligne = "[";
  for (int i = 0; i < barre; ++i) ligne += i < pleins ? "█" : "░";
  return ligne + "] " + pourcent + fin;
}

void Avancement::montre(std::chrono::steady_clock::duration ecoule, const Suivi& s,
                        const std::optional<Octets>& octets) {
  if (!actif_) return;
  double part = -1;
  std::string detail;
  if (const auto o = mode_ >= 1 && mode_ <= 3 ? octets : std::nullopt) {
    if (const auto q = question_posee(mode_, o->ecrits)) {
      part = static_cast<double>(q->numero - 1) / static_cast<double>(q->total);
      detail = "question " + std::to_string(q->numero) + '/' + std::to_string(q->total);
    }
  } else if (s.parties_prevues == 1) {
    part = std::min(1.0, s.rondes_jouees / 100.0);
    detail = "ronde " + std::to_string(s.rondes_jouees + 1);
  } else if (s.parties_prevues > 1) {
    const int finies = std::max(0, s.parties_jouees - 1);
    part = static_cast<double>(finies) / s.parties_prevues;
    detail = "partie " + std::to_string(s.parties_jouees) + '/' +
             std::to_string(s.parties_prevues) + " : " +
             accorde(finies - s.parties_perdues, "gagnée", "gagnées", "aucune gagnée") + ", " +
             accorde(s.parties_perdues, "perdue", "perdues", "aucune perdue");
  }
  const double secondes = std::chrono::duration<double>(ecoule).count();
  const std::string ligne = ligne_d_avancement(part, secondes, detail, largeur_du_terminal());
  if (ligne == derniere_) return;
  derniere_ = ligne;
  ecrit_tout(2, "\r\033[K" + ligne);
  affiche_ = true;
}

void Avancement::efface() {
  if (affiche_) ecrit_tout(2, "\r\033[K");
  affiche_ = false;
  derniere_.clear();
}
