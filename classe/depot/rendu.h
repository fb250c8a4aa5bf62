// Les rendus des élèves : une entrée du dossier <rendus> par élève, nommée
// par son identifiant (un fichier seul : son nom sans extension). On y
// reconnaît un langage et la façon de le construire, ou on dit pourquoi non.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

enum class Genre { cpp, c, python, java, executable, commande, inconnu };

struct Rendu {
  std::string identifiant;
  std::string entree;  // le nom de l'entrée dans <rendus>
  fs::path chemin;     // l'entrée, ou le seul dossier qu'elle contient (« tp-metro/ »)
  Genre genre = Genre::inconnu;
  std::string refus;  // pour un genre inconnu : « rendu non reconnu : … »
  std::string nom;    // le nom complet de l'élève, quand Moodle le donne
  // Ce qui n'est pas du programme, à toute profondeur, une ligne par sorte :
  // « 2 fichiers ._* (._main.py, __MACOSX/tp/._a.py) ».
  std::vector<std::string> ignores;
};

// Tous les rendus, dans l'ordre des identifiants. Les entrées cachées
// (« .… ») et le dossier des résultats, s'il est dedans, sont ignorés.
std::vector<Rendu> liste_des_rendus(const fs::path& rendus, const fs::path& resultats);

// Le rendu d'une entrée de <rendus>.
Rendu reconnait(const fs::path& chemin);

// Un nom qui n'est pas de l'UTF-8 valide : ses octets fautifs deviennent
// « %XX ». L'élève est noté sous ce nom-là, et un rendu d'un seul fichier
// est copié sous ce nom-là pour être construit.
std::string en_utf8(const std::string& nom);

// Les sources du rendu (chemins relatifs à sa racine, triés) d'une extension
// parmi celles données ; un fichier seul donne son nom (en_utf8).
std::vector<std::string> sources(const Rendu& rendu, const std::vector<std::string>& extensions);

// Le fichier qu'un rendu Python lance : main.py, sinon le seul qui porte
// « if __name__ == "__main__" », sinon le seul qui lit l'entrée standard ;
// vide si rien ne le désigne.
std::string entree_python(const Rendu& rendu);

// Empreinte du contenu (noms, types et octets de tous les fichiers) : un
// rendu modifié depuis sa note change d'empreinte.
std::string empreinte(const fs::path& chemin);

// « C++ », « Python »…
std::string nom_du_genre(Genre genre);
