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

#include "classe/similitude/jetons.h"

namespace fs = std::filesystem;

struct Source {
  std::string nom;  // chemin relatif au rendu, en UTF-8 sûr
  std::string texte;
  Langue langue;
};

struct Place {
  std::uint32_t fichier;  // indice dans sources
  std::uint32_t ligne;
};

struct Programme {
  std::string identifiant;
  std::string nom;       // le nom complet de l'élève, quand la classe le donne (Moodle)
  bool archive = false;  // d'une autre année : comparé à la classe, jamais aux siens
  std::vector<Source> sources;
  std::vector<std::uint16_t> codes;
  std::vector<Place> places;  // une par jeton
  std::vector<bool> modele;   // jeton d'un code de départ donné (exclu des deux côtés)
  std::vector<bool> depart;   // jeton du code de départ trouvé dans la classe (de même)
  std::vector<bool> commun;   // jeton d'un fragment que beaucoup partagent (de même)
  std::set<Langue> langues;
  // Le jeu de chaque mode joué (4, 5) : l'empreinte des coups de chaque
  // partie, relue dans les rapports de la notation.
  std::map<int, std::vector<std::string>> parties;
};

// Les sources C, C++, Java et Python sous chemin (un dossier, ou un fichier
// seul), 200 fichiers, 1 Mio chacun et 4 Mio en tout au plus, triées par
// nom, à 16 niveaux de dossiers et 20 000 entrées lues au plus (la mémoire
// et le temps bornés quelle que soit la forme du dossier) ; les liens et
// fichiers spéciaux sont ignorés.
Programme lit_programme(const std::string& identifiant, const fs::path& chemin);

// Un programme d'un seul texte (les candidats de départ du projet).
Programme programme_du_texte(const std::string& nom, const std::string& texte);

// Le nombre de jetons qui comptent, ceux que l'élève a écrits lui-même :
// ni du modèle, ni du départ trouvé, ni communs.
std::size_t jetons_comptes(const Programme& p);
