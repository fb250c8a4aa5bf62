// La notation sur cette machine : les tâches qui restent, lancées chacune
// dans un processus à elle, comme « brevano-classe tache » mais sans exec,
// -j à la fois (chaque exécution réserve son propre processeur), avec le
// tableau de bord et les fichiers de la classe tenus à jour. Ctrl-C, SIGTERM ou SIGHUP arrêtent
// les tâches en cours et tout ce qu'elles ont lancé ; rien de fini n'est perdu.
#pragma once

#include "classe/notation/preparation.h"
#include "classe/notation/tache.h"

// La tâche numero (à partir de 0) du dossier des résultats, telle que
// « brevano-classe tache » la fait : renvoie son état de sortie, et dit sur
// l'erreur standard ce qui l'a empêchée.
int fais_la_tache(const fs::path& resultats, long numero);

// Renvoie l'état de sortie de brevano-classe note.
int note_la_classe(const Configuration& configuration, int paralleles, const fs::path& resultats,
                   const Preparation& p);
