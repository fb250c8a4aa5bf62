// Ligne de commande de brevano-classe :
//   brevano-classe note   [options] <rendus> <resultats>
//   brevano-classe taches [options] <rendus> <resultats>
//   brevano-classe tache  <resultats> <N>
//   brevano-classe bilan  <rendus> <resultats>
//   brevano-classe gradescope [options] <autograder.zip>
//   brevano-classe gradescope-note [options] <soumission> <metadonnees> <resultats>
//   brevano-classe prairielearn [options] [<soumission> <resultats>]
//   brevano-classe moodle [options] <feuille> <resultats> <feuille remplie>
//   brevano-classe similitude [--modele DIR]… [--archive DIR]… <rendus> <sortie>
#pragma once

#include <optional>
#include <string>

#include "classe/notation/etats_de_sortie.h"
#include "classe/plateformes/options_classe.h"

extern const char* const AIDE_CLASSE;

// nullopt et erreur vide : l'aide est demandée.
std::optional<OptionsClasse> lit_options_classe(int argc, char* argv[], std::string* erreur);
