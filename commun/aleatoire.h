// Générateur pseudo-aléatoire du juge : le générateur additif à rétroaction
// de random()/srandom() de la glibc (table de 34 mots, sorties sur 31 bits),
// réécrit ici pour que les parties soient les mêmes sur toute plateforme.
#pragma once

#include <cstdint>

// Équivalent de srandom(graine).
void graine_aleatoire(std::uint32_t graine);

// Équivalent de random() : un entier de 0 à 2^31 - 1.
int tirage_aleatoire();
