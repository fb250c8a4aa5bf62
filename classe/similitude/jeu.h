// Le jeu comparé entre élèves : dans un mode de jeu, deux élèves qui
// jouent presque toutes leurs parties coup pour coup de la même façon. Une
// stratégie que beaucoup partagent (celle du code de départ) se lit comme
// commune : on dit combien d'élèves jouent exactement ainsi, et le jeu d'un
// programme qui n'est guère que le code de départ est celui du départ ; une
// paire qui est seule à partager un jeu ressort, même si son code diffère.
#pragma once

#include "classe/similitude/similitude.h"

// Écrit la phrase « comportement » des paires concernées, et ajoute celles
// que leur code seul n'avait pas montrées.
void compare_le_jeu(Similitudes& s, std::size_t taille_de_la_classe);
