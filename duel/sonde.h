// Ce que le noyau dit des processus lancés, par /proc : octets lus et
// écrits, appel système en cours, descendance. Là où /proc manque, chaque
// fonction répond « inconnu » (nullopt, ou une liste vide).
#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

#include "lecture/evenements.h"

// rchar et wchar.
std::optional<Octets> octets_de(pid_t pid);

// Une tâche de pid attend-elle dans read() sur ce descripteur ?
std::optional<bool> attend_de_lire(pid_t pid, int fd);

// Une tâche du processus est-elle bloquée dans write() sur fd (un tube plein) ?
std::optional<bool> attend_d_ecrire(pid_t pid, int fd);

// Le processus tient-il un descripteur sur ce tube (« pipe:[inode] ») ?
bool tient_le_tube(pid_t pid, ino_t tube);

// pid et tous ses descendants vivants, par le champ PPid de /proc.
std::vector<pid_t> arbre_de(pid_t pid);

// Temps de calcul (utilisateur + système) d'un processus vivant et de ses
// enfants déjà attendus, en secondes.
double temps_calcul_de(pid_t pid);

// La mémoire résidente la plus haute d'un processus vivant (VmHWM), en
// octets ; 0 si inconnue.
long long memoire_max_de(pid_t pid);

// Nombre de tâches (fils d'exécution) d'un processus vivant.
int taches_de(pid_t pid);
