// Le processeur d'une exécution : le juge et le candidat y sont épinglés
// ensemble, et il est réservé par un verrou (flock) sur un fichier par
// processeur, pour que deux exécutions lancées en même temps — à la main, par
// brevano-classe, par des tâches sur un même nœud — ne s'empilent pas sur le
// même. Le verrou tombe avec le processus, même tué.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Processeur {
 public:
  // Le premier processeur permis que personne ne tient ; quand tous sont
  // pris, attend qu'un se libère, en appelant une fois patiente(). Sans
  // fichier de verrou possible, le premier processeur permis, sans verrou.
  static std::optional<Processeur> reserve(void (*patiente)());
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

// Où vivent les fichiers de verrou : /run/lock, ou /tmp à défaut.
std::string dossier_des_verrous();
