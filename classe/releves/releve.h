// Le relevé d'un élève, relu dans le dossier des résultats : sa
// construction, le résultat de chaque mode noté, son total et ses verdicts
// en français. Toutes les sorties de la classe (results.json, notes.csv,
// classe.html) partent de là.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classe/depot/disposition.h"
#include "classe/depot/rendu.h"
#include "classe/releves/bareme.h"

struct ResultatMode {
  int mode = 0;
  bool present = false;       // la tâche a rendu son rapport
  long long score = 0;        // celui que le juge a écrit, 0 sans ligne de score
  long long score_max = 0;    // 90601 pour un questionnaire, 990000 pour un jeu
  long long score_plein = 0;  // le score brut qui donne tout le poids, au barème
  std::string verdict;        // clé de brevano-duel : termine, delai…
  std::string en_clair;       // « terminé », « délai dépassé »…
  std::string bilan;          // le bilan de brevano-duel, sans préfixe
  std::string diagnostic;     // sa phrase « où, reçu, attendu, que faire », s'il y en a une
  std::string palier;         // le palier de confinement du rapport (« bubblewrap »…)
  double duree_s = 0;
  bool revue = false;  // une page revue.html à côté du rapport
  double points = 0;   // ce que le score vaut au barème, sur points_max
  double points_max = 0;
};

struct Releve {
  std::string identifiant;
  std::string nom;    // le nom complet, quand Moodle le donne
  std::string genre;  // « C++ »… ; vide si non reconnu
  bool construit = false;
  std::string construction;             // verdict de la construction, ou le refus du rendu
  std::string erreurs_de_construction;  // les 50 premières lignes du journal d'un échec
  std::vector<ResultatMode> modes;
  long long total = 0;  // la somme des scores bruts
  double note = 0;      // au barème, arrondie au centième, sur « sur »
  double sur = 0;
  std::string verdicts;  // « terminé », ou ce qui ne va pas, mode par mode
  bool complet = false;  // plus rien à attendre pour cet élève
};

Releve releve_de(const fs::path& resultats, const Rendu& rendu, const std::vector<int>& modes,
                 const Bareme& bareme);

// Le verdict d'un mode tel que notes.csv le dit : « terminé, 301 réponses
// fausses » pour un questionnaire imparfait, sinon son verdict en clair.
std::string verdict_du_mode(const ResultatMode& m);

// Combien de fois chaque verdict en clair, exécutions et rendus refusés
// ou non construits compris (« terminé » : 40, « coup interdit » : 2…).
std::map<std::string, int> compte_des_verdicts(const std::vector<Releve>& classe);

// « Mode 1 : voisinage »…
std::string nom_du_mode(int mode);

// « délai dépassé » pour « delai »…
std::string verdict_en_clair(const std::string& verdict);
