// Ce qu'un programme confiné a écrit dans des fichiers, pour que
// --sortie-max borne ses fichiers comme ses sorties : RLIMIT_FSIZE ne borne
// que chaque fichier, pas leur somme.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "confinement/identite.h"

namespace fs = std::filesystem;

struct LieuxEcrits {
  std::vector<fs::path> dossiers;  // ses dossiers inscriptibles, vus d'ici
  pid_t bwrap = -1;                // sous bubblewrap : ses /tmp et /dev/shm privés
  // Hors de bubblewrap, lancé par root : les fichiers effacés que son
  // identité tient ouverts, sur le disque de la machine.
  Identite identite{0, 0, false};
};

struct Ecrits {
  long long octets = 0;
  std::string erreur;  // le compte n'a pas pu finir : octets n'est pas le vrai
};

// Les octets qu'ils occupent, sans dépasser plafond de beaucoup (le
// parcours s'arrête au-delà), à toute profondeur. Un compte qui ne peut
// finir (dossier déplacé pendant la mesure, plus d'un million d'entrées)
// est une erreur, jamais un total. processus : ceux de son groupe de
// contrôle, s'il en a un où il est entré (vide : ceux de toute la machine
// sont passés en revue).
Ecrits octets_en_fichiers(const LieuxEcrits& lieux, long long plafond,
                          const std::vector<pid_t>& processus = {});
