// Exécution d'un mode du juge, une fois les tables construites : la ligne
// d'ouverture, puis l'export (0), un questionnaire (1 à 3) ou le jeu (tout
// autre mode). Les flux sont fournis par l'appelant, pour que les tests et
// les cibles de fuzzing jouent un mode entier sans processus.
#pragma once

#include <istream>
#include <ostream>

// Renvoie le statut de sortie ; les points gagnés sont ajoutés à score.
int execute_mode(int mode, std::istream& entree, std::ostream& sortie, std::ostream& journal,
                 int& score);
