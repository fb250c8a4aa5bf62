// Landlock, le contrôle d'accès du noyau que tout processus peut se poser
// à lui-même : le palier de confinement où les espaces de noms sont
// refusés (un conteneur, le profil par défaut de Docker). Le programme n'y
// lit et n'exécute que les dossiers du système, n'écrit que dans sa boîte
// et son dossier de travail ; selon la version du noyau, ni TCP (ABI 4),
// ni socket UNIX abstraite ni signal hors du bac à sable (ABI 6).
//
// Les constantes viennent d'ici, pas de <linux/landlock.h> : les en-têtes
// d'une Debian stable sont plus vieux que les noyaux où elle tourne.
#pragma once

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// La version de l'API Landlock du noyau (1 à 7…), 0 s'il n'en a pas ou si
// un filtre (celui d'un conteneur) la refuse.
int abi_landlock();

struct ReglesLandlock {
  fs::path boite;  // lue et exécutée ; écrite si inscriptible
  bool inscriptible = false;
  fs::path travail;  // lu et écrit : TMPDIR et HOME
};

// Un descripteur sur le jeu de règles prêt à poser (O_CLOEXEC), ou -1 et
// la raison.
int prepare_landlock(const ReglesLandlock& regles, std::string* raison);

// Dans l'enfant, avant exec : pose le jeu de règles sur le processus (et
// tout ce qu'il lancera). Faux si le noyau refuse.
bool pose_landlock(int jeu_de_regles);
