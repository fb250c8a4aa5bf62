// Avant de noter : les rendus reconnus, les résultats d'un rendu modifié
// depuis sa note effacés (de tous avec --refaire), les restes d'une notation
// coupée nettoyés, puis configuration.json et taches.txt écrits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rendu.h"
#include "tache.h"

struct Preparation {
  std::vector<Rendu> rendus;
  std::vector<Tache> taches;
};

std::optional<Preparation> prepare(const Configuration& configuration, const fs::path& resultats,
                                   bool refaire, std::string* erreur);

// Les tâches d'une liste de rendus : chaque rendu reconnu, chaque mode.
std::vector<Tache> taches_de(const std::vector<Rendu>& rendus, const std::vector<int>& modes);
