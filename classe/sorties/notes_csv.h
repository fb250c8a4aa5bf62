// notes.csv : une ligne par élève, UTF-8, virgules, guillemets à la
// RFC 4180, une ligne d'en-tête (identifiant, un score par mode noté,
// total, verdicts, note au barème, nom) : s'importe dans un carnet de notes.
#pragma once

#include <string>
#include <vector>

#include "classe/releves/releve.h"

std::string notes_csv(const std::vector<Releve>& classe, const std::vector<int>& modes);

// Un champ entre guillemets s'il contient une virgule, un guillemet ou un
// saut de ligne ; ses guillemets doublés.
std::string champ_csv(const std::string& texte);
