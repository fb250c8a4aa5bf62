// Les similitudes d'une classe, écrites pour l'enseignant :
// similitude.csv (une ligne par paire au-delà du seuil, les plus semblables
// d'abord), similitude.json et similitude.html (une page autonome : les
// paires classées, les groupes d'élèves, les deux programmes côte à côte,
// fragments communs surlignés et reliés). Tout texte venu d'un rendu y est
// échappé.
#pragma once

#include <filesystem>

#include "classe/similitude/similitude.h"

namespace fs = std::filesystem;

std::string similitude_csv(const Similitudes& s);
std::string similitude_json(const Similitudes& s);
std::string similitude_html(const Similitudes& s);

// Les trois fichiers dans dossier ; faux si l'un n'a pu être écrit.
bool ecrit_les_similitudes(const fs::path& dossier, const Similitudes& s);
