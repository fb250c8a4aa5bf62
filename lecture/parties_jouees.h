// Les coups du programme, partie par partie, relus dans la transcription :
// une empreinte par partie (16 chiffres hexadécimaux), pour comparer le jeu
// de deux élèves sans garder leurs transcriptions. Deux parties jouées coup
// pour coup de la même façon ont la même empreinte.
#pragma once

#include <string>
#include <vector>

// Vide si la transcription manque ou ne contient aucune partie finie.
std::vector<std::string> empreintes_des_parties(const std::string& transcription);
