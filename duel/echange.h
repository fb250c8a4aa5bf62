// Surveillance d'un duel lancé : journaux des deux programmes (celui du juge
// tel quel, celui du candidat préfixé), relais et transcription éventuels,
// avancement à l'écran, délai, puis attente des deux fins.
#pragma once

#include <optional>
#include <string>

#include "processus.h"
#include "suivi.h"

struct Sorties {
  int journal_juge;             // où recopier le journal du juge
  int transcription;            // -1 : aucune
  bool avancement;              // afficher l'avancement des parties
  std::optional<double> delai;  // en secondes
};

struct Fins {
  int etat_juge = 0;
  int etat_candidat = 0;
  bool delai_depasse = false;
  bool candidat_fini_avant = false;  // au délai, le candidat était fini, pas le juge
  Suivi suivi;
};

Fins surveille(Duel& duel, const Sorties& sorties);
