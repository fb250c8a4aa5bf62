// Ce que la lecture attend du lanceur après un événement : tout arrêter,
// lui dire ce qu'elle ne sait pas encore (qui attend, le temps de calcul,
// la position du jeu, les octets), revenir la voir à un instant donné.
// Chaque champ est facultatif pour qui ne peut pas le faire : la lecture
// dit alors moins, jamais faux.
#pragma once

#include <optional>

#include "lecture/evenements.h"

struct Suite {
  // L'échange est fini (réponse illisible, ligne sans fin, blocage sous
  // arret_au_blocage) : arrêter les deux programmes.
  bool tout_arreter = false;
  // Plus un octet depuis 2 s : dire qui attend (LectureDeLEchange::attentes).
  bool attentes = false;
  // Plus un octet depuis 1 s : dire le temps de calcul du programme
  // (LectureDeLEchange::temps_calcul).
  bool temps_calcul = false;
  // Un blocage constaté dans un jeu : demander au juge où il en est (SIGUSR1,
  // la ligne « position » du guet), puis appeler position_connue.
  bool position = false;
  // Redonner les octets tout de suite (LectureDeLEchange::octets).
  bool octets = false;
  // Si le programme vit encore à cet instant, il a fermé sa sortie : l'arrêter
  // (et lire à sa place ce que le juge écrit encore), puis le dire par
  // programme_arrete(ArretDuProgramme::sortie_fermee).
  std::optional<Instant> sortie_fermee_a;
  // Si le programme vit encore à cet instant, après la fin du juge : l'arrêter,
  // puis programme_arrete(ArretDuProgramme::apres_le_juge).
  std::optional<Instant> arret_du_programme_a;

  Suite& operator|=(const Suite& autre);
};
