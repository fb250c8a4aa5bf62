// Les limites qu'on peut imposer au candidat ; chacune est facultative.
#pragma once

#include <optional>

struct Limites {
  std::optional<double> delai;         // secondes d'horloge, pour toute l'exécution
  std::optional<double> temps_calcul;  // secondes de processeur, tout l'arbre du candidat
  std::optional<long long> memoire;    // Mio, tout l'arbre, échange compris
  std::optional<long long> processus;  // tâches à la fois dans l'arbre
  std::optional<long long> sortie;     // Mio écrits sur ses sorties et dans des fichiers
};

constexpr long long MIO = 1024 * 1024;
