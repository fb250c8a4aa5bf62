// Ce qui n'allait pas dans le programme, dit à l'élève là où c'est arrivé :
// où (partie, ronde, gendarme), ce qui a été reçu, ce qui était attendu, et
// quoi faire. Le juge écrit ses propres lignes, exactes ; l'explication est
// celle de brevano-duel.
#pragma once

#include <optional>
#include <string>

#include "lecture/suivi.h"

struct ReponseIllisible;
struct LigneSansFin;
struct StationIllisible;

struct Diagnostic {
  std::string genre;    // clé ASCII : « coup_interdit »…
  std::string ou;       // « partie 3, ronde 12, gendarme 2 »
  std::string recu;     // « 224 (Porte de Vincennes) »
  std::string attendu;  // « 105 (Nation) ou une station voisine : … »
  std::string conseil;  // ce qu'il faut faire
  std::string phrase() const;
};

// Le coup interdit que décrit la dernière ligne du juge
// (« déplacement non autorisé (hors voisinage) [ a b ] vers [ c d ] »), ou
// nullopt. no_partie : le numéro de partie donné au juge, s'il y en a un (le
// juge compte alors sa partie unique comme la première).
std::optional<Diagnostic> diagnostic_du_coup_interdit(const Suivi& suivi,
                                                      const std::optional<std::string>& no_partie);

// Un programme tué par un signal qu'il s'est attiré (accès mémoire
// invalide, division par zéro, abort…) : le signal en mots, où l'échange en
// était (« la question 5 sur 90601 (« 0 4 ») », vide si inconnu), et les
// outils qui montrent la ligne fautive. nullopt pour un autre signal.
std::optional<Diagnostic> diagnostic_du_plantage(int signal, const std::string& ou);

// Mode 2 : une réponse arrêtée après son premier nombre, l'échange bloqué là.
Diagnostic diagnostic_de_la_reponse_coupee(const ReponseIllisible& coupee);

// La première réponse d'un questionnaire que le juge n'a pas pu lire.
Diagnostic diagnostic_de_l_illisible(const ReponseIllisible& illisible, int mode);

// Une ligne du programme sans fin de ligne, à la borne du juge enregistreur.
Diagnostic diagnostic_de_la_ligne_sans_fin(const LigneSansFin& ligne);

// Dans un jeu, la station d'un gendarme illisible, ce qui suivait cité.
// no_partie : comme pour un coup interdit.
Diagnostic diagnostic_de_la_station_illisible(const StationIllisible& station,
                                              const std::optional<std::string>& no_partie);
