// notes.xlsx, à côté de notes.csv : le même tableau pour un tableur français
// (qui lit un CSV à virgules en une seule colonne), les nombres en nombres,
// les noms en texte, l'en-tête figé ; une feuille par mode avec le verdict et
// le diagnostic de chaque exécution. Par libxlsxwriter ; absent des
// exécutables statiques (Debian n'en a pas d'archive statique).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "classe/releves/releve.h"

// Vrai si cette construction sait écrire notes.xlsx.
bool sait_ecrire_xlsx();

// Écrit le classeur d'un coup (fichier temporaire, puis rename).
bool ecrit_notes_xlsx(const std::filesystem::path& chemin, const std::vector<Releve>& classe,
                      const std::vector<int>& modes);
