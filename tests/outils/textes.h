// Petites fonctions de texte et de fichiers communes aux tests : une seule
// définition pour tous les fichiers de test.
#pragma once

#include <filesystem>
#include <string>

// Le texte contient-il ce morceau ?
bool contient(const std::string& texte, const std::string& morceau);

// Écrit le texte, octet pour octet, dans le fichier chemin (créé avec ses
// dossiers, remplacé s'il existait).
void ecrit(const std::filesystem::path& chemin, const std::string& texte);
