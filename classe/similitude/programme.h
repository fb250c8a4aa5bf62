// Un programme à comparer : les sources d'un rendu (ou d'un dossier de
// modèle, d'une classe d'une autre année), lues sans suivre de lien, mises
// bout à bout en une suite de jetons dont chacun sait d'où il vient.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jetons.h"

namespace fs = std::filesystem;

struct Source {
  std::string nom;    // chemin relatif au rendu, en UTF-8 sûr
  std::string texte;
  Langue langue;
};

struct Place {
  std::uint32_t fichier;  // indice dans sources
  std::uint32_t ligne;
};

struct Programme {
  std::string identifiant;
  bool archive = false;  // d'une autre année : comparé à la classe, jamais aux siens
  std::vector<Source> sources;
  std::vector<std::uint16_t> codes;
  std::vector<Place> places;        // une par jeton
  std::vector<bool> modele;         // jeton du code de départ (exclu des deux côtés)
  std::vector<bool> commun;         // jeton d'un fragment que beaucoup partagent
  std::set<Langue> langues;
  // Le jeu de chaque mode joué (4, 5) : l'empreinte des coups de chaque
  // partie, relue dans les rapports de la notation.
  std::map<int, std::vector<std::string>> parties;
};

// Les sources C, C++, Java et Python sous chemin (un dossier, ou un fichier
// seul), 200 fichiers, 1 Mio chacun et 4 Mio en tout au plus, triées par
// nom ; les liens et
// fichiers spéciaux sont ignorés.
Programme lit_programme(const std::string& identifiant, const fs::path& chemin);

// Un programme d'un seul texte (les candidats de départ du projet).
Programme programme_du_texte(const std::string& nom, const std::string& texte);

// Le nombre de jetons qui comptent : ni du modèle.
std::size_t jetons_comptes(const Programme& p);
