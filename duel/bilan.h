// Le bilan de fin de duel, en français, son verdict et l'état de sortie qui
// en découle.
#pragma once

#include <string>

#include "echange.h"

// États de sortie propres à brevano-duel (0 et 1 sont ceux du juge).
constexpr int SORTIE_USAGE = 2;
constexpr int SORTIE_LANCEMENT = 3;
constexpr int SORTIE_CANDIDAT = 4;
constexpr int SORTIE_TEMPS = 5;
constexpr int SORTIE_JUGE = 6;
constexpr int SORTIE_MEMOIRE = 7;
constexpr int SORTIE_PROCESSUS_OU_SORTIE = 8;

struct Bilan {
  std::string texte;    // lignes terminées par un saut de ligne
  std::string verdict;  // clé ASCII : termine, coup_interdit, delai…
  int statut;
};

// Ce qui, des protections et des limites, est réellement en place.
struct Protections {
  bool isole = false;
  std::string palier;     // « bubblewrap », « sans_espaces_de_noms » ; vide sans --isole
  bool espace_pid = false;
  std::string memoire;    // « cgroup v1 », « RLIMIT_AS »… ; vide : aucune limite
  std::string processus;  // « cgroup v1 »… ; vide : aucune limite
  std::string temps_calcul;
};

Bilan fait_bilan(const Fins& fins, bool partie_de_jeu, const Limites& limites,
                 const Protections& protections);

// « 1,25 » : un nombre décimal à la française.
std::string decimal(double valeur, int chiffres);
