// Ce que brevano-duel retient du journal du juge, ligne par ligne : le score,
// l'avancement des parties, les parties perdues, la cause d'un arrêt.
#pragma once

#include <optional>
#include <string>

struct Suivi {
  std::optional<std::string> ligne_score;  // « SCORE TOTAL n »
  int parties_jouees = 0;
  int parties_prevues = 0;
  int parties_perdues = 0;
  int rondes_jouees = 0;  // dans la partie en cours, quand le journal les détaille
  int ronde_d_arret = 0;  // dite par le juge enregistreur à sa fin ; 0 : inconnue
  int ronde_au_blocage = 0;  // dite par le juge enregistreur quand on la lui demande
  bool entree_epuisee = false;  // le juge attendait encore des réponses
  std::string derniere_ligne;
};

// Met le suivi à jour avec une ligne du journal du juge.
void suit_ligne(Suivi& suivi, const std::string& ligne);

// « Partie 12/1000 » : le début d'une partie.
bool est_ligne_de_partie(const std::string& ligne);
