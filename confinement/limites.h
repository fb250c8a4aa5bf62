// Les limites qu'on peut imposer au code d'un élève ; chacune est
// facultative. Posées par setrlimit dans l'enfant, juste avant exec ; le
// reste (groupe de contrôle, sondage) est l'affaire de qui surveille.
#pragma once

#include <optional>

struct Limites {
  std::optional<double> delai;         // secondes d'horloge, pour toute l'exécution
  std::optional<double> temps_calcul;  // secondes de processeur, tout l'arbre du candidat
  std::optional<long long> memoire;    // Mio, tout l'arbre, échange compris
  std::optional<long long> processus;  // tâches à la fois dans l'arbre
  std::optional<long long> sortie;     // Mio écrits sur ses sorties et dans des fichiers
};

constexpr long long MIO = 1024 * 1024;

// Les systèmes de fichiers en mémoire du bac à sable (/tmp, /dev/shm) et
// ce qui reste pour l'espace d'adressage : leur somme ne dépasse jamais la
// limite de mémoire, qu'un groupe de contrôle compte les tmpfs ou non.
struct Memoire {
  long long tmp;             // octets
  long long shm;             // octets
  long long espace_adresse;  // octets pour RLIMIT_AS, faute de groupe ; 0 : aucune
};
Memoire partage_de_la_memoire(const Limites& limites);

// Dans l'enfant : pas de fichier core, 1024 descripteurs, puis chaque
// limite donnée (RLIMIT_CPU en filet, RLIMIT_FSIZE) et, faute de groupe de
// contrôle, RLIMIT_AS à espace_adresse octets (0 : aucune).
void pose_les_limites(const Limites& limites, long long espace_adresse);
