// Rassemble ce que les tâches ont déjà rendu en fichiers de la classe
// (notes.csv, classe.html, le results.json de chaque élève) et dit ce qui
// manque encore.
#pragma once

#include <string>
#include <vector>

#include "classe/notation/tache.h"
#include "classe/releves/releve.h"

struct Recapitulatif {
  std::vector<Releve> classe;
  std::vector<std::string> manquantes;  // « tâche 7 : alice, mode 4 »
  std::string bareme;                   // le barème en vigueur, en clair
  bool similitude = false;              // similitude.html est à côté
};

Recapitulatif recapitule(const fs::path& resultats, const std::vector<Rendu>& rendus,
                         const std::vector<Tache>& taches, const Configuration& c);

// notes.csv et classe.html ; avec les results.json de chaque élève si
// demandé. Faux si un fichier n'a pas pu être écrit.
bool ecrit_fichiers_de_classe(const fs::path& resultats, const Recapitulatif& r,
                              const std::vector<int>& modes, bool results_json);
