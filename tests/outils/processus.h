// Lancement des vrais exécutables depuis les tests : en une fois avec une
// entrée écrite d'avance, ou en dialogue ligne à ligne avec un candidat
// programmé dans le test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Un répertoire neuf, supprimé avec son contenu à la destruction.
class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

 private:
  std::filesystem::path chemin_;
};

struct Resultat {
  std::string sortie;
  std::string erreur;
  int statut;  // code de sortie, ou 128 + signal
};

// Lance programme (chemin complet) dans dossier, l'entrée standard lue dans
// le texte donné.
Resultat execute(const std::vector<std::string>& commande, const std::string& entree,
                 const std::filesystem::path& dossier);

// Le juge avec ces arguments, dans dossier.
Resultat execute_juge(const std::vector<std::string>& arguments, const std::string& entree,
                      const std::filesystem::path& dossier);

// Un dialogue avec un processus : on écrit sur son entrée, on lit sa sortie
// ligne à ligne ; son erreur standard va dans un fichier lu à la fin.
class Dialogue {
 public:
  Dialogue(const std::vector<std::string>& commande, const std::filesystem::path& dossier);
  ~Dialogue();
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  void envoie(const std::string& texte);
  // nullopt à la fin de la sortie.
  std::optional<std::string> lit_ligne();
  // Ferme l'entrée, attend la fin ; sortie contient ce qui n'a pas été lu.
  Resultat termine();

 private:
  pid_t pid_ = -1;
  int vers_processus_ = -1;
  int depuis_processus_ = -1;
  std::string tampon_;
  DossierTemporaire journal_;
};

// Le délai par exécution d'une classe de test, relatif à ce que la machine
// mesure à cet instant : au moins 8 s, sinon cinq fois la durée d'une
// exécution de référence (le candidat Python d'exemple en mode 1), mesurée
// une fois par programme de test. Une machine chargée allonge les deux.
std::string delai_relatif();

std::string lit_fichier(const std::filesystem::path& chemin);
std::vector<std::string> lignes(const std::string& texte);
std::string repete(const std::string& texte, int fois);
