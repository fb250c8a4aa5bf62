// La ligne d'avancement sur un terminal : barre, pourcentage, temps écoulé
// et restant, et le détail que donne la lecture de l'échange ; redessinée
// en place, effacée proprement avant toute autre écriture. Rien hors d'un
// terminal.
#pragma once

#include <string>

#include "lecture/avance.h"

class Avancement {
 public:
  explicit Avancement(bool terminal) : actif_(terminal) {}
  // ecoule : secondes depuis le lancement.
  void montre(double ecoule, const Avance& avance);
  void efface();

 private:
  bool actif_;
  bool affiche_ = false;
  std::string derniere_;
};
