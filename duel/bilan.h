// Le bilan de fin de duel, en français, son verdict et l'état de sortie qui
// en découle.
#pragma once

#include <optional>
#include <string>

#include "duel/diagnostic.h"
#include "duel/echange.h"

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
  std::optional<Diagnostic> diagnostic;  // où et pourquoi, quand on sait le dire
};

// Ce qui, des protections et des limites, est réellement en place.
struct Protections {
  bool isole = false;
  std::string palier;  // « bubblewrap », « landlock », « sans_espaces_de_noms » ; vide sans --isole
  int abi_landlock = 0;  // la version de Landlock au palier landlock
  bool espace_pid = false;
  std::string memoire;    // « cgroup v1 », « RLIMIT_AS »… ; vide : aucune limite
  std::string processus;  // « cgroup v1 »… ; vide : aucune limite
  std::string temps_calcul;
  std::string menage_incomplet;  // la boîte n'a pas pu être supprimée : pourquoi
};

// no_partie : le numéro de partie donné au juge, s'il y en a un.
Bilan fait_bilan(const Fins& fins, int mode, const Limites& limites, const Protections& protections,
                 const std::optional<std::string>& no_partie = {});

// « 1,25 » : un nombre décimal à la française.
std::string decimal(double valeur, int chiffres);
