/*
 * Redraws one line on standard error, skipping identical text; efface forgets the last line, so
 * the next montre draws even the same one again.
 */
#include "duel/avancement.h"

#include "confinement/fichiers.h"
#include "terminal/barre.h"

void Avancement::montre(double ecoule, const Avance& avance) {
  if (!actif_) return;
  const std::string ligne =
      ligne_d_avancement(avance.part, ecoule, avance.detail, largeur_du_terminal());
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
