// results.json d'un élève, au format des correcteurs automatiques de
// Gradescope (score, execution_time, output, tests) : le même fichier sert
// tel quel dans un conteneur d'autograder.
#pragma once

#include <string>

#include "releve.h"

std::string results_json(const Releve& r);

// Dans <resultats>/<identifiant>/results.json, atomiquement.
bool ecrit_results_json(const fs::path& resultats, const Releve& r);
