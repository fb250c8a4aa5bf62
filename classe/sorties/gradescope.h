// results.json d'un élève, au format des correcteurs automatiques de
// Gradescope : score (la note au barème), execution_time, output, un test par
// mode (ses points au barème, son diagnostic, ses premières erreurs), le
// score brut de chaque jeu au classement (leaderboard). Le même fichier sert
// dans le dossier de la classe et dans le conteneur de l'autograder.
#pragma once

#include <map>
#include <string>

#include "classe/releves/releve.h"

struct PresentationGradescope {
  // Visibilité du test de chaque mode (hidden, after_due_date,
  // after_published, visible) ; absent : visible.
  std::map<int, std::string> visibilites;
  // Une ligne de plus en tête de la sortie (où le programme a tourné…).
  std::string preambule;
  // Le score d'un jeu caché va quand même au classement, que tous voient
  // (--classement-des-caches) : c'est à l'enseignant de le vouloir.
  bool classement_des_caches = false;
};

std::string results_json(const Releve& r, const PresentationGradescope& p = {});

// Les lignes du bilan d'un mode qui s'adressent à l'enseignant (comment le
// programme a été confiné et limité, l'état de sortie), que results.json
// ne montre pas à l'élève.
std::string bilan_pour_l_enseignant(const std::string& bilan);

// Dans <resultats>/<identifiant>/results.json, atomiquement.
bool ecrit_results_json(const fs::path& resultats, const Releve& r);

// « 1=hidden,4=after_due_date » ; faux et erreur en français sinon.
bool lit_visibilites(const std::string& texte, std::map<int, std::string>* v, std::string* erreur);
