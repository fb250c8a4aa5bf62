// brevano-classe moodle : la feuille d'évaluation téléchargée de Moodle,
// remplie avec les notes d'une classe déjà notée, et le zip des retours
// (un dossier « <Nom>_<participant>_assignfeedback_file_ » par élève : son
// bilan et la page de revue de chaque exécution), tous deux à téléverser
// dans Moodle.
#pragma once

#include "classe/plateformes/feuille_moodle.h"
#include "classe/plateformes/options_classe.h"

// Renvoie l'état de sortie de brevano-classe moodle.
int rends_a_moodle(const OptionsClasse& options, const fs::path& feuille, const fs::path& resultats,
                   const fs::path& remplie);
