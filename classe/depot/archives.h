// Les archives qui entrent et sortent de brevano-classe : le zip d'une
// classe ou d'un élève (zip, tar, tar.gz…) déballé par libarchive sans rien
// écrire hors de sa destination, et les zip qu'on rend (autograder, retours
// aux élèves) écrits par minizip, celui de zlib (l'écriture de libarchive
// tirerait tous ses formats, et libxml2 avec, dans un exécutable statique).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "confinement/boite.h"  // Plafond

namespace fs = std::filesystem;

// .zip, .tar, .tar.gz, .tgz, .tar.xz, .tar.bz2
bool est_une_archive(const fs::path& chemin);

struct Deballage {
  bool reussi = false;
  bool trop_gros = false;             // plafond atteint : on s'est arrêté là
  std::string probleme;               // archive illisible…
  std::vector<std::string> ignorees;  // « lien x », « chemin absolu /x »…
};

// Déballe l'archive dans destination, qui existe et est vide. Seuls les
// dossiers et les fichiers ordinaires sortent, sous un chemin relatif sans
// « .. » ; liens, périphériques et chemins absolus sont ignorés (et listés).
// Les octets réellement écrits et le nombre d'entrées sont plafonnés, quoi
// que l'archive déclare. Rien n'est suivi ni écrasé (O_NOFOLLOW, O_EXCL).
Deballage deballe(const fs::path& archive, const fs::path& destination, const Plafond& plafond);

struct EntreeZip {
  std::string nom;  // chemin dans le zip, « / » entre les dossiers
  std::string contenu;
  bool executable = false;
};

// Écrit le zip d'un coup (fichier temporaire, puis rename).
bool ecrit_zip(const fs::path& zip, const std::vector<EntreeZip>& entrees, std::string* erreur);
