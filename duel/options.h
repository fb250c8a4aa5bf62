// Ligne de commande de brevano-duel :
//   brevano-duel [options] <mode> [<no_partie>] -- <programme> [arguments…]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "confinement/limites.h"

struct Options {
  std::string juge;           // vide : le brevano posé à côté de brevano-duel
  std::string journal;        // vide : le journal du juge sur notre erreur standard
  std::string transcription;  // vide : pas de relais, pas de transcription
  std::string revue;          // vide : pas de page de revue
  std::string rapport;        // vide : pas de rapport JSON
  bool isole = false;
  bool accepte_reduit = false;    // --accepte-palier sans_espaces_de_noms
  bool arret_au_blocage = false;  // --arret-au-blocage
  Limites limites;
  bool epinglage = true;
  bool version = false;                     // --version : rien d'autre à faire
  std::vector<std::string> arguments_juge;  // mode, puis numéro de partie éventuel
  std::vector<std::string> candidat;        // programme et ses arguments
};

// Les limites que --isole pose quand on n'en donne pas d'autre.
constexpr long long ISOLE_MEMOIRE_MIO = 1024;
constexpr long long ISOLE_PROCESSUS = 64;
constexpr long long ISOLE_SORTIE_MIO = 64;

extern const char* const AIDE;

// Renvoie les options, ou une erreur en clair dans *erreur (l'aide demandée
// donne nullopt et une erreur vide).
std::optional<Options> lit_options(int argc, char* argv[], std::string* erreur);
