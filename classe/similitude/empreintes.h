// Les empreintes d'une suite de jetons, choisies par « winnowing »
// (Schleimer, Wilkerson, Aiken, 2003) : le hachage de chaque suite de K
// jetons, et dans chaque fenêtre de W hachages consécutifs le plus petit
// (le plus à droite en cas d'égalité). Deux programmes qui partagent un
// fragment d'au moins K + W - 1 jetons partagent au moins une empreinte.
#pragma once

#include <cstdint>
#include <vector>

constexpr int JETONS_PAR_EMPREINTE = 8;  // K
constexpr int FENETRE = 4;               // W

struct Empreinte {
  std::uint64_t valeur;
  std::uint32_t position;  // le premier jeton de la suite hachée
};

std::vector<Empreinte> empreintes(const std::vector<std::uint16_t>& codes);

// Le hachage de la suite de K jetons qui commence à chaque position.
std::vector<std::uint64_t> hachages(const std::vector<std::uint16_t>& codes, int k);
