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

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "feuille_moodle.h"
#include "preparation.h"
#include "tache.h"

struct OptionsClasse {
  std::string commande;               // note, taches, tache, bilan, gradescope…
  std::vector<std::string> chemins;   // <rendus> <resultats>, ou <resultats>
  long numero = -1;                   // tache N
  int paralleles = 0;                 // -j ; 0 : un par processeur permis
  Refaire refaire;                    // --refaire, --refaire=ID,ID
  bool bareme_donne = false;          // --bareme, --plein ou --sur
  std::set<std::string> limites_donnees;     // « --delai »… : données, pas par défaut
  std::map<int, std::string> visibilites;    // --visibilite (Gradescope)
  bool classement_des_caches = false;        // --classement-des-caches (Gradescope)
  std::string retours;                       // --retours ZIP (Moodle)
  ColonnesMoodle colonnes;                   // --colonne-note… (Moodle)
  std::vector<std::string> modeles;          // --modele DIR (similitude)
  std::vector<std::string> archives;         // --archive DIR (similitude)
  bool sans_similitude = false;              // --sans-similitude (note)
  Configuration configuration;        // modes et limites ; rendus rempli par main
};

extern const char* const AIDE_CLASSE;

// États de sortie de brevano-classe.
constexpr int CLASSE_INCOMPLETE = 1;   // des tâches manquent encore
constexpr int CLASSE_USAGE = 2;
constexpr int CLASSE_IMPOSSIBLE = 3;   // dossiers illisibles, confinement impossible

// nullopt et erreur vide : l'aide est demandée.
std::optional<OptionsClasse> lit_options_classe(int argc, char* argv[], std::string* erreur);
