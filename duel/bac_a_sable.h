// La commande bubblewrap qui enferme le candidat (--isole) : ni réseau, ni
// fichiers de l'utilisateur ; le système en lecture seule, le dossier du
// programme en lecture seule, /tmp privé et borné, un environnement minimal.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct BacASable {
  std::string bwrap;                 // chemin de bwrap
  std::string dossier_programme;     // vu en lecture seule, dossier de travail
  long long taille_tmp;              // octets du tmpfs /tmp
  int fd_filtre;                     // programme seccomp
  bool inscriptible = false;         // le dossier du programme aussi en écriture (construction)
};

// Le dossier du programme : celui du premier argument qui désigne un fichier
// existant par un chemin (le programme, ou le script d'un interpréteur),
// sinon le dossier courant.
std::string dossier_du_programme(const std::vector<std::string>& candidat);

// bwrap introuvable : nullopt.
std::optional<std::string> cherche_bwrap();

// Le programme est-il trouvable et exécutable là où il sera lancé ? Vide si
// oui, sinon la raison (« introuvable »…).
std::string verifie_programme_isole(const std::string& programme);

std::vector<std::string> commande_isolee(const BacASable& bac,
                                         const std::vector<std::string>& candidat);

// Essaie bwrap une fois (espaces de noms permis ?) ; vide si tout va bien,
// sinon ce que bwrap a dit.
std::string essaie_bwrap(const std::string& bwrap);
