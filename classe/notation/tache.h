// La notation découpée en tâches indépendantes — un rendu, un mode — que
// n'importe quel moteur peut lancer : le pool de brevano-classe note, un
// tableau de tâches Slurm, GNU parallel. Tout ce qu'une tâche doit savoir est
// dans le dossier des résultats : configuration.json et taches.txt.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "classe/depot/disposition.h"
#include "classe/releves/bareme.h"

struct Configuration {
  fs::path rendus;  // absolu
  std::vector<int> modes;
  // Options de limite passées telles quelles à brevano-duel : {"--delai", "120"}…
  std::vector<std::pair<std::string, std::string>> limites;
  Bareme bareme;
  // La similitude : le code de départ donné (--modele) et les classes
  // d'autres années (--archive), absolus, repris par chaque note suivante.
  std::vector<fs::path> modeles;
  std::vector<fs::path> archives;
};

struct Tache {
  int mode = 0;
  std::string identifiant;
  std::string entree;  // le nom du rendu dans <rendus>
};

// --accepte-palier sans_espaces_de_noms est parmi les options d'exécution.
bool accepte_le_palier_reduit(const Configuration& c);

bool ecrit_configuration(const fs::path& resultats, const Configuration& c);
std::optional<Configuration> lit_configuration(const fs::path& resultats);

// taches.txt : une tâche par ligne, numérotées à partir de 0,
// « mode<TAB>identifiant<TAB>entrée ».
bool ecrit_taches(const fs::path& resultats, const std::vector<Tache>& taches);
std::vector<Tache> lit_taches(const fs::path& resultats);

// Faite : son rapport est en place, ou le rendu n'a pas pu être construit.
bool tache_faite(const fs::path& resultats, const Tache& t);

// États de sortie d'une tâche (brevano-classe tache).
constexpr int TACHE_FAITE = 0;
constexpr int TACHE_ECHEC = 1;  // rien d'écrit : à relancer

// Lance la tâche ; une tâche déjà faite est sautée. Son résultat est mis en
// place d'un coup : deux exécutions simultanées de la même tâche en laissent
// un seul, entier. Renvoie TACHE_FAITE, TACHE_ECHEC ou 128+n si un signal
// l'a interrompue.
int execute_tache(const fs::path& resultats, const Configuration& c, const Tache& t,
                  std::string* probleme);
