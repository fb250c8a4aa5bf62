// Ce qu'un programme écrit sur son erreur standard arrive sur le terminal de
// qui le lance : ses caractères de contrôle y sont montrés, jamais
// interprétés, pour qu'aucune ligne ne puisse être effacée, réécrite ou
// imitée (retour chariot, séquences d'échappement, titre de fenêtre).
#pragma once

#include <string>

// Chaque octet de contrôle (C0 sauf la tabulation, DEL, et les contrôles
// C1 encodés en UTF-8) devient « \xHH » ; le reste passe tel quel.
std::string controles_visibles(const std::string& ligne);
