// Une série de mesures résumée : sa médiane et son étendue (min–max). Un
// chiffre du banc ne se cite qu'avec son étendue, et seulement quand des
// passages successifs tombent dans celle des autres.
#pragma once

#include <string>
#include <vector>

struct Serie {
  double mediane, min, max;
};

Serie resume(std::vector<double> mesures);

// « 1.012 (0.998–1.031) », chaque nombre au format printf donné.
std::string en_texte(const Serie& s, const char* format = "%.3f");
