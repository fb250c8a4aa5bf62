// Ce qui est fixé avant l'échange et que la lecture doit savoir : le mode
// du juge, la partie demandée, ce qu'il faut faire d'un blocage, et les
// mots qui nomment ce que le lanceur offre pour borner ou interrompre un
// échange (une option de brevano-duel, un bouton de la page) : partout
// ailleurs, les mots sont ceux de brevano-duel.
#pragma once

#include <optional>
#include <string>

struct Mots {
  // La fin de l'avertissement d'un blocage : « (on continue d'attendre : un
  // programme lent n'est pas bloqué ; <ceci>) ».
  std::string borne_de_l_attente = "--delai borne l'attente";
  // « interrompu par <ceci> : les deux programmes ont été arrêtés » ; vide :
  // le signal reçu (« le signal 2 (SIGINT) »).
  std::string interrompu_par;
  // Le bilan finit par « état de sortie N » (celui de brevano-duel).
  bool etat_de_sortie = true;

  // Les mots de la page : son bouton Arrêter, aucun état de sortie.
  static Mots de_la_page() {
    return {"le bouton Arrêter l'interrompt", "le bouton Arrêter", false};
  }
};

struct Cadre {
  int mode = 1;                          // 1 à 3 : un questionnaire ; 4, 5 : le jeu
  std::optional<std::string> no_partie;  // le numéro de partie donné au juge, s'il y en a un
  bool arret_au_blocage = false;         // un blocage constaté fait tout arrêter
  Mots mots;

  bool questionnaire() const { return mode >= 1 && mode <= 3; }
};
