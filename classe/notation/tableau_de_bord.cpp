/*
 * Keeps one progress line at the bottom of the error output and prints lasting messages above it.
 * A message first erases the line, and the next redraw brings it back.
 */
#include "classe/notation/tableau_de_bord.h"

#include <iostream>

#include "terminal/barre.h"
#include "terminal/echappement.h"

TableauDeBord::TableauDeBord(bool terminal, std::size_t total, std::size_t deja_faites)
    : terminal_(terminal), total_(total), deja_faites_(deja_faites) {}

void TableauDeBord::annonce(const std::string& ligne) {
  efface();
  std::cerr << controles_visibles(ligne) << '\n';
}

void TableauDeBord::montre(const std::vector<std::string>& en_cours) {
  const auto maintenant = std::chrono::steady_clock::now();
  // Callers may call this as often as they like: off a terminal, or within 100 ms of the last
  // drawing, it does nothing.
  if (!terminal_ || maintenant - dernier_trace_ < std::chrono::milliseconds(100)) return;
  dernier_trace_ = maintenant;
  const double ecoule = std::chrono::duration<double>(maintenant - debut_).count();
  const std::size_t fini = deja_faites_ + faites_;
  std::string detail = std::to_string(fini) + "/" + std::to_string(total_) + " exécutions";
  if (!en_cours.empty()) {
    detail += " · en cours : ";
    for (std::size_t i = 0; i < en_cours.size(); ++i)
      detail += (i ? ", " : "") + controles_visibles(en_cours[i]);
  }
  // La barre et le temps restant portent sur les exécutions de cette
  // séance : celles d'une séance précédente n'ont rien coûté cette fois.
  const std::size_t a_faire = total_ - deja_faites_;
  // With 30 runs, 18 already done and 3 finished now, the text shows 21/30 but the bar stands at
  // 3/12, a quarter.
  const double part = a_faire == 0 ? 1.0 : static_cast<double>(faites_) / a_faire;
  std::cerr << '\r' << ligne_d_avancement(part, ecoule, detail, largeur_du_terminal()) << "\x1b[K"
            << std::flush;
  affiche_ = true;
}

void TableauDeBord::efface() {
  // Without a drawn line no escape codes go out, which keeps redirected output plain.
  if (!affiche_) return;
  std::cerr << "\r\x1b[K" << std::flush;
  affiche_ = false;
}
