/*
 * Builds the progress line as text to fit a given width, and reads that width from the terminal
 * through ioctl.
 */
#include "terminal/barre.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>

namespace {

// Nombre de caractères affichés d'un texte UTF-8.
int colonnes(const std::string& texte) {
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts "é" as one.
  return static_cast<int>(
      std::count_if(texte.begin(), texte.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string minutes_secondes(double s) {
  // Rounding comes before the split, so 59.6 s gives 1:00 and not 0:60.
  const long long total = std::llround(std::max(0.0, s));
  const std::string sec = std::to_string(total % 60);
  return std::to_string(total / 60) + ':' + (sec.size() < 2 ? "0" : "") + sec;
}

int largeur_du_terminal() {
  winsize w{};
  if (ioctl(2, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
  return 80;
}

std::string ligne_d_avancement(double part, double ecoule_s, const std::string& detail,
                               int largeur) {
  std::string temps = minutes_secondes(ecoule_s);
  // A quarter done in 30 s leaves 30 * 0.75 / 0.25 = 90 s. The lower bound also keeps part = 0
  // from dividing.
  if (part > 0 && part < 1) temps += ", reste ~" + minutes_secondes(ecoule_s * (1 - part) / part);
  std::string fin = detail.empty() ? temps : temps + " · " + detail;
  if (part < 0) return fin.substr(0, static_cast<std::size_t>(std::max(0, largeur - 1)));
  const std::string pourcent = std::to_string(static_cast<int>(part * 100)) + " % ";
  // La barre prend la place qui reste, de 10 à 40 colonnes ; sur un
  // terminal étroit, le détail disparaît d'abord, puis la barre.
  auto place = [&] { return largeur - 1 - colonnes(pourcent) - 3 - colonnes(fin); };
  if (place() < 10) fin = temps;
  // place captures fin by reference, so this call measures the text as it now stands, shortened or
  // not.
  const int barre = std::clamp(place(), 0, 40);
  if (barre < 5)
    return (pourcent + fin).substr(0, static_cast<std::size_t>(std::max(0, largeur - 1)));
  const int pleins = static_cast<int>(std::lround(part * barre));
  std::string ligne = "[";
  for (int i = 0; i < barre; ++i) ligne += i < pleins ? "█" : "░";
  return ligne + "] " + pourcent + fin;
}
