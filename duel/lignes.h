// Un flux lu par morceaux et rendu ligne à ligne, sans fin de ligne ; une
// ligne plus longue que la borne est rendue coupée : la mémoire reste
// bornée, à la borne des lignes que garde le juge enregistreur.
#pragma once

#include <cstddef>
#include <string>

#include "brevano/ligne_sans_fin.h"

class Lignes {
 public:
  template <class Traitement>
  void ajoute(const char* donnees, std::size_t n, Traitement traite) {
    reste_.append(donnees, n);
    std::size_t debut = 0;
    for (std::size_t fin; (fin = reste_.find('\n', debut)) != std::string::npos; debut = fin + 1)
      traite(reste_.substr(debut, fin - debut));
    reste_.erase(0, debut);
    if (reste_.size() > LIGNE_MAX_DU_CANDIDAT) {
      traite(reste_);
      reste_.clear();
    }
  }
  // La fin du flux : ce qui reste, s'il reste quelque chose.
  template <class Traitement>
  void termine(Traitement traite) {
    if (!reste_.empty()) traite(reste_);
    reste_.clear();
  }

 private:
  std::string reste_;
};
