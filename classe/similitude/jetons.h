// Le texte d'un programme réduit à ses jetons, dans un vocabulaire commun à
// C, C++, Java et Python : commentaires, mise en page, inclusions et
// importations disparaissent ; identifiants, nombres et chaînes ne gardent
// que leur sorte (variable, fonction appelée ou définie, nombre,
// chaîne) ; les mots-clés et opérateurs des quatre langues se
// rejoignent (« elif » est « else if », « and » est « && », les types et
// les accolades s'effacent), de sorte qu'un programme traduit d'une langue
// dans l'autre garde l'essentiel de ses jetons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Langue { c, cpp, java, python, autre };

// D'après l'extension : .c .h, .cpp .cc .cxx .hpp .hh, .java, .py.
Langue langue_du_fichier(const std::string& nom);

// « C », « C++ », « Java », « Python ».
std::string nom_de_la_langue(Langue langue);

struct Jeton {
  std::uint16_t code;   // dans le vocabulaire commun
  std::uint32_t ligne;  // à partir de 1
};

std::vector<Jeton> jetons(const std::string& texte, Langue langue);
