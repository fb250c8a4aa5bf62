// Avant de noter : les rendus reconnus, les résultats d'un rendu modifié
// depuis sa note effacés (et ceux que --refaire désigne), les restes d'une notation
// coupée nettoyés, puis configuration.json et taches.txt écrits.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "classe/depot/rendu.h"
#include "classe/notation/tache.h"

// Ce que --refaire demande de noter à nouveau : tout, ou ces élèves.
struct Refaire {
  bool tous = false;
  std::set<std::string> identifiants;
  bool concerne(const std::string& identifiant) const {
    return tous || identifiants.count(identifiant) > 0;
  }
};

struct Preparation {
  std::vector<Rendu> rendus;
  std::vector<Tache> taches;
};

std::optional<Preparation> prepare(const Configuration& configuration, const fs::path& resultats,
                                   const Refaire& refaire, std::string* erreur);

// Les tâches d'une liste de rendus : chaque rendu reconnu, chaque mode.
std::vector<Tache> taches_de(const std::vector<Rendu>& rendus, const std::vector<int>& modes);
