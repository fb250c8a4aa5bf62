// Le jeu du voleur et des gendarmes : l'arbitre joue nb_parties parties
// contre le candidat, lit les stations des deux gendarmes à chaque ronde,
// répond -1 (voleur pris), -2 (centième ronde écoulée) ou la station du
// voleur, compte les points et tient le journal. La première partie est
// dessinée dans trace.html à la fin.
#pragma once

#include <istream>
#include <ostream>

constexpr int MAX_PARTIES = 1000;
constexpr int MAX_RONDES = 100;

extern int nb_parties;

// Renvoie le statut de sortie : 0 quand toutes les parties ont été jouées
// (les points gagnés sont ajoutés à score), 1 quand un coup interdit ou une
// entrée illisible a arrêté la série, après un message dans le journal.
int joue_parties(int mode, std::istream& entree, std::ostream& sortie, std::ostream& journal,
                 int& score);
