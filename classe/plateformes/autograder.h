// Gradescope : le zip d'autograder que l'enseignant dépose (setup.sh,
// run_autograder, les exécutables portables), et ce que run_autograder fait
// à chaque rendu dans le conteneur (gradescope-note) : le rendu noté comme
// dans une classe, results.json tenu à jour après chaque mode, pour qu'un
// dépassement du temps de Gradescope laisse toujours un JSON valide.
#pragma once

#include <string>
#include <vector>

#include "classe/notation/etats_de_sortie.h"
#include "classe/plateformes/options_classe.h"

// Les paquets Debian et Ubuntu que les langages des rendus demandent.
extern const char* const PAQUETS_DE_L_AUTOGRADER;

// Écrit le zip ; 0, ou CLASSE_IMPOSSIBLE avec le message sur l'erreur standard.
int ecrit_l_autograder(const OptionsClasse& options, const fs::path& zip);

// Note <soumission> pour Gradescope ; <resultats>/results.json. Renvoie 0
// dès que results.json est écrit, quoi qu'il soit arrivé au rendu.
int note_pour_gradescope(const OptionsClasse& options, const fs::path& soumission,
                         const fs::path& metadonnees, const fs::path& resultats);

// Les points de l'exercice dans submission_metadata.json
// (assignment.total_points, une chaîne ou un nombre) ; 0 si absents.
double points_de_l_exercice(const std::string& metadonnees);

// Un exécutable lié statiquement : pas d'interpréteur (PT_INTERP).
bool est_statique(const fs::path& executable);
