// Modes 1 à 3 : les questionnaires d'adjacence, de distance et de station
// suivante, et de stations terminales. Chacun pose ses questions une à une,
// lit la réponse et renvoie les points gagnés (90601 au plus).
//
// Les réponses sont lues par l'extraction formatée d'un int : après une
// lecture ratée, les questions restantes sont posées et notées sur les
// valeurs que l'extraction a laissées. Une réponse jamais lue vaut -1, qui
// n'est juste nulle part.
#pragma once

#include <istream>
#include <ostream>

int quiz_adjacence(std::istream& entree, std::ostream& sortie);
int quiz_distances(std::istream& entree, std::ostream& sortie);
int quiz_terminaux(std::istream& entree, std::ostream& sortie);
