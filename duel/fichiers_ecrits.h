// Ce qu'un programme confiné a écrit dans des fichiers, pour que
// --sortie-max borne ses fichiers comme ses sorties : RLIMIT_FSIZE ne borne
// que chaque fichier, pas leur somme.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

struct LieuxEcrits {
  std::vector<fs::path> dossiers;  // ses dossiers inscriptibles, vus d'ici
  pid_t bwrap = -1;                // sous bubblewrap : ses /tmp et /dev/shm privés
};

// Les octets qu'ils occupent, sans dépasser plafond de beaucoup (le
// parcours s'arrête au-delà).
long long octets_en_fichiers(const LieuxEcrits& lieux, long long plafond);
