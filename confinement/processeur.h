// Le processeur d'une exécution : le juge et le candidat y sont épinglés
// ensemble, et il est réservé par un verrou (flock) sur un fichier par
// processeur, pour que deux exécutions lancées en même temps — à la main, par
// brevano-classe, par des tâches sur un même nœud — ne s'empilent pas sur le
// même. Le verrou tombe avec le processus, même tué.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class Processeur {
 public:
  // Le premier processeur permis que personne ne tient ; quand tous sont
  // pris, attend qu'un se libère, en appelant une fois patiente(). Au bout
  // d'ATTENTE_MAX, abandonne (appelle abandonne()) : nullopt, l'exécution
  // se fait sans épinglage. Sans fichier de verrou possible, le premier
  // processeur permis, sans verrou.
  static std::optional<Processeur> reserve(void (*patiente)(), void (*abandonne)() = nullptr);
  ~Processeur();
  Processeur(Processeur&& autre) noexcept;
  Processeur(const Processeur&) = delete;
  Processeur& operator=(const Processeur&) = delete;
  Processeur& operator=(Processeur&&) = delete;

  int numero() const { return numero_; }

 private:
  Processeur(int numero, int verrou) : numero_(numero), verrou_(verrou) {}
  int numero_;
  int verrou_;  // -1 : pas de verrou
};

// Les processeurs que ce processus peut utiliser, par numéro.
std::vector<int> processeurs_permis();

// Où vivent les fichiers de verrou : le dossier de BREVANO_VERROUS s'il est
// donné (les tests y ont chacun le leur), sinon celui de la machine
// (verrous.h).
std::string dossier_des_verrous();

constexpr const char* VARIABLE_DES_VERROUS = "BREVANO_VERROUS";

// Au-delà, une attente de processeur libre est abandonnée : nul ne peut
// tenir toutes les exécutions de la machine en otage.
constexpr std::chrono::seconds ATTENTE_MAX{60};
