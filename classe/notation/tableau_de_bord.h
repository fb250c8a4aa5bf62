// Ce que voit l'enseignant pendant la notation : sur un terminal, une ligne
// d'avancement redessinée en place (exécutions faites sur le total, celles
// en cours avec leur élève et leur mode, temps restant estimé) ; hors d'un
// terminal, une ligne par exécution finie.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class TableauDeBord {
 public:
  TableauDeBord(bool terminal, std::size_t total, std::size_t deja_faites);

  // Une exécution finie : « alice, mode 2 : 90601 (terminé) ».
  void annonce(const std::string& ligne);
  void compte_une_de_plus() { ++faites_; }
  // Redessine la ligne, au plus 10 fois par seconde.
  void montre(const std::vector<std::string>& en_cours);
  void efface();

 private:
  bool terminal_;
  std::size_t total_, deja_faites_, faites_ = 0;
  std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point dernier_trace_{};
  bool affiche_ = false;
};
