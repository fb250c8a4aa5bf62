// Ce qu'occupent les fichiers effacés qu'une identité du bac à sable tient
// encore ouverts : un fichier ouvert puis effacé (ou créé O_TMPFILE) garde
// ses blocs sur le disque, mais aucun parcours de dossier ne le voit plus.
#pragma once

#include <string>
#include <vector>

#include "confinement/identite.h"

struct Tenus {
  long long octets = 0;
  std::string erreur;  // un processus cache ses descripteurs : octets n'est pas le vrai
};

// Les octets des fichiers ordinaires sans nom (st_nlink nul) ouverts ou
// projetés en mémoire par un processus qui tourne sous l'identité, chacun
// compté une fois, lus par /proc/<pid>/fd et /proc/<pid>/maps (une
// projection dont la taille ne se lit pas compte pour par_fichier, la
// borne de RLIMIT_FSIZE) ; à root seul (identite.change), qui les lit sous son nom
// ou, sans CAP_SYS_PTRACE (un conteneur), sous celui de l'identité. Aucun
// fichier ne s'ouvre : seul son inode est regardé. Les processus regardés :
// ceux de la liste (le groupe de contrôle du programme, qui les tient tous
// et se lit d'un coup) ; liste vide, tous ceux de /proc, dont le status de
// chacun se lit en ~20 µs : 1,3 ms par relevé pour 75 processus, dix fois
// par seconde.
Tenus octets_effaces_tenus(const Identite& identite, long long par_fichier,
                           const std::vector<int>& processus = {});
