// Le rapport d'un duel en JSON (--rapport) : verdict, score, fins des deux
// programmes, ressources du candidat, protections et limites en place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lecture/bilan.h"

struct Contexte {
  std::string mode;
  std::optional<std::string> no_partie;
  Limites limites;
  Protections protections;
  std::vector<std::string> parties;  // l'empreinte des coups de chaque partie jouée
};

// Écrit le rapport dans chemin (fichier temporaire puis renommage) ; faux
// en cas d'échec.
bool ecrit_rapport(const std::string& chemin, const Contexte& contexte, const Fins* fins,
                   const Bilan& bilan);
