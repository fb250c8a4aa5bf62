// Ce qu'un programme écrit sur son erreur standard, et tout nom venu d'un
// rendu (fichier, dossier, entrée d'archive, nom complet de Moodle),
// arrive sur le terminal de qui le lance ou dans ses fichiers : ses
// caractères de contrôle y sont montrés, jamais interprétés, pour qu'aucune
// ligne ne puisse être effacée, réécrite ou imitée (retour chariot,
// séquences d'échappement, titre de fenêtre), ni lue à rebours (les
// contrôles bidirectionnels de « Trojan Source », CVE-2021-42574).
#pragma once

#include <string>

// Chaque octet de contrôle (C0 sauf la tabulation, DEL, et les contrôles
// C1 encodés en UTF-8) devient « \xHH », chaque contrôle bidirectionnel
// (U+061C, U+200E, U+200F, U+202A à U+202E, U+2066 à U+2069) « \u202e » ;
// le reste passe tel quel.
std::string controles_visibles(const std::string& ligne);
