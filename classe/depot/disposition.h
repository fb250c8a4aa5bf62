// Où chaque chose est rangée dans le dossier des résultats, et l'écriture
// atomique (fichier temporaire, puis rename) de tout ce qu'on y pose :
//   <resultats>/configuration.json, taches.txt, notes.csv, classe.html
//   <resultats>/<identifiant>/empreinte, results.json
//   <resultats>/<identifiant>/construction/{construction.json,journal.txt,programme/}
//   <resultats>/<identifiant>/mode<N>/{rapport.json,journal.txt,bilan.txt[,trace.html]}
#pragma once

#include <filesystem>
#include <string>

#include "confinement/fichiers.h"  // lit_fichier

namespace fs = std::filesystem;

fs::path dossier_eleve(const fs::path& resultats, const std::string& identifiant);
fs::path dossier_construction(const fs::path& resultats, const std::string& identifiant);
fs::path dossier_mode(const fs::path& resultats, const std::string& identifiant, int mode);

// Un dossier de travail à côté de sa destination, propre à ce processus
// (« .en-cours-<nom>-<machine>-<pid> ») : on le remplit, puis on le met en
// place d'un coup avec installe().
fs::path dossier_en_cours(const fs::path& destination);

// Met en place un dossier préparé à côté. Si la destination existe déjà
// (un autre processus a fait le même travail), garde la sienne et supprime
// la nôtre. Faux seulement si rien n'a pu être mis en place.
bool installe(const fs::path& prepare, const fs::path& destination);

// Supprime les dossiers « .en-cours-… » laissés par un processus de cette
// machine qui n'existe plus (coupure, kill -9).
void nettoie_les_restes(const fs::path& dossier);

// Écrit le fichier d'un coup : on ne trouve jamais qu'un fichier entier.
bool ecrit_atomiquement(const fs::path& chemin, const std::string& contenu);

// Verrou exclusif (flock) sur un fichier, tenu jusqu'à la destruction :
// sérialise ce que plusieurs tâches d'un même élève font à son dossier.
class Verrou {
 public:
  explicit Verrou(const fs::path& fichier);
  ~Verrou();
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;

 private:
  int fd_;
};
