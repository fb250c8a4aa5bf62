// Écriture d'une ligne complète en un seul morceau : le journal et la sortie
// d'un candidat ne peuvent alors pas s'entremêler au milieu d'une ligne.
#pragma once

#include <ostream>
#include <string>

inline void ecrit_ligne(std::ostream& flux, std::string ligne) {
  ligne += '\n';
  flux.write(ligne.data(), static_cast<std::streamsize>(ligne.size()));
  flux.flush();
}
