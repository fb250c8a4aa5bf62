// Lecture et écriture rapides des nombres du protocole.
//
// lit_entier a exactement le sens de « entree >> valeur » pour un int
// (blancs quelconques, signe, chiffres ; après un échec, plus rien n'est lu ;
// pas de nombre : 0 ; hors des int : la borne la plus proche ; fin de
// l'entrée avant un nombre : valeur inchangée), sans le coût des facettes de
// la locale : c'est le chemin de chaque réponse du candidat. Il lit en place
// dans la zone de lecture du streambuf du flux, quel qu'il soit.
//
// ecrit_ligne_nombres écrit « a\n » ou « a b\n » en un seul morceau, formé
// dans la zone d'écriture du flux quand il y a la place, puis vide le flux :
// une ligne, un write().
#pragma once

#include <istream>
#include <ostream>

std::istream& lit_entier(std::istream& entree, int& valeur);

void ecrit_ligne_nombres(std::ostream& sortie, int a);
void ecrit_ligne_nombres(std::ostream& sortie, int a, int b);
