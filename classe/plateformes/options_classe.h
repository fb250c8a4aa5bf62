// Les options de brevano-classe, telles que la ligne de commande les lit
// et que les plateformes (Moodle, Gradescope, PrairieLearn) les reçoivent.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "classe/notation/preparation.h"
#include "classe/notation/tache.h"
#include "classe/plateformes/feuille_moodle.h"

struct OptionsClasse {
  std::string commande;                    // note, taches, tache, bilan, gradescope…
  std::vector<std::string> chemins;        // <rendus> <resultats>, ou <resultats>
  long numero = -1;                        // tache N
  int paralleles = 0;                      // -j ; 0 : un par processeur permis
  Refaire refaire;                         // --refaire, --refaire=ID,ID
  bool bareme_donne = false;               // --bareme, --plein ou --sur
  std::set<std::string> limites_donnees;   // « --delai »… : données, pas par défaut
  std::map<int, std::string> visibilites;  // --visibilite (Gradescope)
  bool classement_des_caches = false;      // --classement-des-caches (Gradescope)
  std::string retours;                     // --retours ZIP (Moodle)
  ColonnesMoodle colonnes;                 // --colonne-note… (Moodle)
  std::vector<std::string> modeles;        // --modele DIR (similitude)
  std::vector<std::string> archives;       // --archive DIR (similitude)
  bool sans_similitude = false;            // --sans-similitude (note)
  Configuration configuration;             // modes et limites ; rendus rempli par main
};
