// Surveillance d'un duel lancé : la boucle qui attend les tubes, les fins
// et les signaux ; le relais des journaux (celui du juge tel quel, celui du
// candidat préfixé), de l'échange et de la transcription éventuels ;
// l'avancement à l'écran ; les limites ; l'interruption ; puis la fin des
// deux programmes et de tout l'arbre du candidat. Ce qu'il faut conclure de
// l'échange, et dire, est demandé à sa lecture (lecture/lecture.h).
#pragma once

#include <string>

#include "confinement/limites.h"
#include "duel/processus.h"
#include "lecture/lecture.h"

class Groupe;

struct Sorties {
  int journal_juge = 2;               // où recopier le journal du juge
  int transcription = -1;             // -1 : aucune
  bool terminal = false;              // l'erreur standard est un terminal : avancement affiché
  int interruptions = -1;             // tube des signaux reçus, -1 : aucun
  std::string transcription_du_juge;  // le fichier que le juge enregistreur écrit, s'il y en a un
};

// Surveille le duel jusqu'à la fin des deux programmes, en nourrissant la
// lecture de l'échange, qui en fait ensuite le bilan.
void surveille(Duel& duel, const Sorties& sorties, const Limites& limites, const Groupe* groupe,
               LectureDeLEchange& lecture);
