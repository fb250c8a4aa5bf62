// La construction d'un rendu : ses sources copiées dans le dossier de
// l'élève, compilées dans le bac à sable (g++, gcc, javac, py_compile), et
// la commande qui lancera le programme. Les erreurs du compilateur restent
// dans construction/journal.txt pour l'élève.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classe/construction/confinement.h"
#include "classe/depot/rendu.h"

struct Construction {
  bool reussie = false;
  bool interrompue = false;  // rien n'est mis en place : à refaire
  std::string genre;         // « C++ », « Python »…
  std::string verdict;     // en français : « construit », « échec de la construction : … »
  std::string interprete;  // vide : programme est un exécutable
  std::string programme;   // relatif au dossier construction/programme
};

// Construit le rendu, une fois pour toutes : une construction déjà faite
// (par cette tâche ou une autre) est relue, pas refaite.
Construction construit(const Rendu& rendu, const fs::path& resultats,
                       const LimitesConstruction& limites);

std::optional<Construction> lit_construction(const fs::path& resultats,
                                             const std::string& identifiant);

// La commande qui lance le programme construit.
std::vector<std::string> commande_du_programme(const Construction& c, const fs::path& resultats,
                                               const std::string& identifiant);
