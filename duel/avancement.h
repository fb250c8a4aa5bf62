// La ligne d'avancement sur un terminal : barre, pourcentage, temps écoulé
// et restant, parties gagnées et perdues ; redessinée en place, effacée
// proprement avant toute autre écriture. Rien hors d'un terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "duel/sonde.h"
#include "duel/suivi.h"

class Avancement {
 public:
  Avancement(bool terminal, int mode) : actif_(terminal), mode_(mode) {}
  // octets : ce que le juge a écrit de l'échange (un questionnaire s'y suit).
  void montre(std::chrono::steady_clock::duration ecoule, const Suivi& suivi,
              const std::optional<Octets>& octets);
  void efface();

 private:
  bool actif_;
  int mode_;
  bool affiche_ = false;
  std::string derniere_;
};
