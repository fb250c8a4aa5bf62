// brevano-classe similitude, et la fin de note : les rendus d'une classe
// (et ceux des années données) lus, comparés, écrits dans un dossier.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct DemandeDeSimilitude {
  fs::path rendus;                 // le dossier des rendus (déjà déposé)
  fs::path sortie;                 // où écrire similitude.*
  std::vector<fs::path> modeles;   // du code de départ de plus
  std::vector<fs::path> archives;  // des classes d'autres années
};

// Écrit les trois fichiers et dit en une ligne sur l'erreur standard ce
// qu'on y trouve ; faux si un fichier n'a pu être écrit.
bool fais_les_similitudes(const DemandeDeSimilitude& d);
