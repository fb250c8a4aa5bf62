// Le pavage glouton de deux suites de jetons (« greedy string tiling »,
// Wise 1993, celui de JPlag) : les plus longs fragments communs d'abord,
// sans chevauchement, jusqu'à une longueur minimale. Les jetons marqués
// (code du modèle, fragments communs à la classe) n'entrent dans aucun
// fragment.
#pragma once

#include <cstdint>
#include <vector>

// En jetons : dans une même syntaxe (une langue, ou C, C++ et Java entre
// eux), et de Python à une autre, où une traduction coupe les fragments aux
// lectures et aux tournures propres à chacune. Les variables y sont rangées
// par leur usage (jetons.h) : deux élèves honnêtes partagent moins de
// suites de cette longueur que lorsque toute variable était la même.
constexpr int FRAGMENT_MINIMAL = 10;
constexpr int FRAGMENT_MINIMAL_TRADUIT = 7;

struct Tuile {
  std::uint32_t a, b;      // premiers jetons dans chaque suite
  std::uint32_t longueur;  // en jetons
};

std::vector<Tuile> pavage(const std::vector<std::uint16_t>& a, const std::vector<bool>& exclus_a,
                          const std::vector<std::uint16_t>& b, const std::vector<bool>& exclus_b,
                          int minimum = FRAGMENT_MINIMAL);
