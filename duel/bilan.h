// Le bilan de fin de duel, en français, et l'état de sortie qui en découle.
#pragma once

#include <string>

#include "echange.h"

// États de sortie propres à brevano-duel (0 et 1 sont ceux du juge).
constexpr int SORTIE_USAGE = 2;
constexpr int SORTIE_LANCEMENT = 3;
constexpr int SORTIE_CANDIDAT = 4;
constexpr int SORTIE_DELAI = 5;
constexpr int SORTIE_JUGE = 6;

struct Bilan {
  std::string texte;  // lignes terminées par un saut de ligne
  int statut;
};

Bilan fait_bilan(const Fins& fins, bool partie_de_jeu);
