// La page de revue : un seul fichier HTML, CSS, JavaScript et données
// compris, qui ne demande rien au réseau. Pour un jeu, la carte du réseau,
// chaque partie pas à pas (flèches, espace, #partie=K&ronde=R) et la liste
// des parties ; pour un questionnaire, les réponses fausses, et pour le
// mode 2 les plus courts chemins de chacune sur la carte.
//
// DOM stable, pour les tests et les scripts : #voleur, #gendarme1,
// #gendarme2 (attribut data-station), et dans #parties un élément par partie
// avec data-partie (son numéro) et data-issue (ronde de la prise, ou
// « perdue »).
#pragma once

#include <string>

#include "revue/rejeu.h"

// premiere : le numéro de la première partie de la transcription, tel que
// l'élève l'a demandé (brevano-duel 4 17 : 17).
std::string page_revue(const Rejeu& r, long premiere = 1);
