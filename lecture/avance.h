// L'avancement d'un échange, de quoi dessiner une barre : la part faite et
// son détail (« question 12/90601 », « partie 3/1000 : 2 gagnées, aucune
// perdue », « ronde 4 »). Le dessin est l'affaire du lanceur.
#pragma once

#include <optional>
#include <string>

#include "lecture/evenements.h"
#include "lecture/suivi.h"

struct Avance {
  double part = -1;  // de 0 à 1 ; -1 : inconnue
  std::string detail;
};

// octets : ce que le juge a écrit de l'échange (un questionnaire s'y suit).
Avance avance(int mode, const std::optional<Octets>& octets, const Suivi& suivi);
