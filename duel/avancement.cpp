#include "duel/avancement.h"

#include <algorithm>

#include "confinement/fichiers.h"
#include "duel/questionnaire.h"
#include "duel/sonde.h"
#include "terminal/accords.h"
#include "terminal/barre.h"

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
