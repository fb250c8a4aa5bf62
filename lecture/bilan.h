// Le bilan de fin d'échange, dans les mots de brevano-duel, son verdict et
// l'état de sortie qui en découle.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "confinement/limites.h"
#include "lecture/cadre.h"
#include "lecture/diagnostic.h"
#include "lecture/fins.h"

// États de sortie propres à brevano-duel (0 et 1 sont ceux du juge).
constexpr int SORTIE_USAGE = 2;
constexpr int SORTIE_LANCEMENT = 3;
constexpr int SORTIE_CANDIDAT = 4;
constexpr int SORTIE_TEMPS = 5;
constexpr int SORTIE_JUGE = 6;
constexpr int SORTIE_MEMOIRE = 7;
constexpr int SORTIE_PROCESSUS_OU_SORTIE = 8;

struct Bilan {
  std::vector<std::string> lignes;  // sans préfixe ni fin de ligne
  std::string verdict;              // clé ASCII : termine, coup_interdit, delai…
  int statut = 0;
  std::optional<Diagnostic> diagnostic;  // où et pourquoi, quand on sait le dire
  // Un questionnaire fini sans toutes ses réponses justes : ses premières
  // réponses fausses ont leur place dans le bilan (ajoute_les_premieres_erreurs).
  bool premieres_erreurs_a_dire = false;
  // Où elles vont : avant « état de sortie N », à la fin sans cette ligne.
  std::size_t place_des_erreurs = 0;
  // Ce qui se dit après le bilan, hors de lui (ni verdict ni rapport) : la
  // carte que le juge a écrite.
  std::vector<std::string> apres;

  // Les lignes, chacune précédée de prefixe et finie par une fin de ligne.
  std::string texte(const std::string& prefixe = "brevano-duel : ") const;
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

// protections : nullptr là où rien ne protège ni ne limite (la page) ; le
// bilan n'en dit rien.
Bilan fait_bilan(const Fins& fins, const Cadre& cadre, const Limites& limites,
                 const Protections* protections);

// Les premières réponses fausses, telles que brevano-revue --resume les
// dit (une par ligne, sans préfixe), à leur place dans le bilan. Sans
// revue montrée, le bilan dit comment les voir toutes.
void ajoute_les_premieres_erreurs(Bilan& bilan, const std::vector<std::string>& erreurs,
                                  bool revue_montree);

// « 1,25 » : un nombre décimal à la française.
std::string decimal(double valeur, int chiffres);
