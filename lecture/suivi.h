// Ce que brevano-duel retient du journal du juge, ligne par ligne : le score,
// l'avancement des parties, les parties perdues, la cause d'un arrêt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Un coup interdit tel que le juge enregistreur le dit, stations nommées.
struct CoupInterditEnClair {
  int gendarme = 0;      // 1 ou 2
  std::string recu;      // « 224 (Porte de Vincennes) »
  std::string attendu;   // « 105 (Nation) »
  std::string voisines;  // ses voisines, en clair, séparées par des virgules
};

struct Suivi {
  std::optional<std::string> ligne_score;  // « SCORE TOTAL n »
  int parties_jouees = 0;
  int parties_prevues = 0;
  int parties_perdues = 0;
  int rondes_jouees = 0;     // dans la partie en cours, quand le journal les détaille
  int ronde_d_arret = 0;     // dite par le juge enregistreur à sa fin ; 0 : inconnue
  int ronde_au_blocage = 0;  // dite par le juge enregistreur quand on la lui demande
  std::optional<CoupInterditEnClair> coup_interdit;  // dit par le juge enregistreur
  bool entree_epuisee = false;                       // le juge attendait encore des réponses
  bool trace_ecrite = false;  // le juge a écrit la carte de la première partie (trace.html)
  std::string derniere_ligne;
};

// Met le suivi à jour avec une ligne du journal du juge.
void suit_ligne(Suivi& suivi, std::string_view ligne);

// « Partie 12/1000 » : le début d'une partie.
bool est_ligne_de_partie(std::string_view ligne);
