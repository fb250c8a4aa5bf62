// La notation sur cette machine : les tâches qui restent, lancées chacune
// comme un processus « brevano-classe tache », -j à la fois (chaque
// exécution réserve son propre processeur), avec le tableau de bord et les
// fichiers de la classe tenus à jour. Ctrl-C, SIGTERM ou SIGHUP arrêtent
// les tâches en cours et tout ce qu'elles ont lancé ; rien de fini n'est perdu.
#pragma once

#include "ligne_de_commande.h"
#include "preparation.h"

// Renvoie l'état de sortie de brevano-classe note.
int note_la_classe(const OptionsClasse& options, const fs::path& resultats, const Preparation& p);
