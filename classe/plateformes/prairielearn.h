// PrairieLearn : son correcteur externe lance brevano-classe prairielearn
// dans le conteneur ; le rendu de /grade/student est noté comme dans une
// classe et /grade/results/results.json écrit au format de PrairieLearn
// (gradable, score de 0 à 1, un test par mode), moins de 1 Mo.
#pragma once

#include <string>

#include "classe/plateformes/options_classe.h"
#include "classe/releves/releve.h"

std::string results_prairielearn(const Releve& r);

// Écrit toujours results.json (gradable: false et la raison si le rendu
// n'a pas pu être noté) ; 0 dès qu'il est écrit.
int note_pour_prairielearn(const OptionsClasse& options, const fs::path& soumission,
                           const fs::path& resultats);
