// classe.html : une page autonome (aucune requête réseau) avec le tableau
// de la classe, triable par n'importe quelle colonne, le compte des
// verdicts et l'histogramme des scores de chaque mode.
#pragma once

#include <string>
#include <vector>

#include "classe/releves/releve.h"

// bareme : le barème en vigueur, en clair, dit sous le titre ; avec
// similitude, un lien vers similitude.html.
std::string page_classe(const std::vector<Releve>& classe, const std::vector<int>& modes,
                        const std::string& bareme, bool similitude = false);

// Le texte échappé pour HTML (& < > " ').
std::string echappe_html(const std::string& texte);
