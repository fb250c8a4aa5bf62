#include "bench/roles.h"

#include <unistd.h>

#include <fstream>
#include <vector>

namespace {

std::vector<std::string> lignes_du_fichier(const std::string& chemin) {
  std::ifstream fichier(chemin);
  std::vector<std::string> lignes;
  for (std::string l; std::getline(fichier, l);) lignes.push_back(l + '\n');
  return lignes;
}

bool ecrit(const std::string& ligne) {
  return write(1, ligne.data(), ligne.size()) == static_cast<ssize_t>(ligne.size());
}

// Appelle traite() pour chaque ligne reçue sur l'entrée, jusqu'à la fin
// ou jusqu'à ce que traite() rende faux.
template <class Traitement>
void pour_chaque_ligne(Traitement traite) {
  char bloc[65536];
  for (ssize_t n; (n = read(0, bloc, sizeof bloc)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (bloc[i] == '\n' && !traite()) return;
    }
  }
}

}  // namespace

int plancher_juge(const std::string& fichier, bool jeu) {
  const auto lignes = lignes_du_fichier(fichier);
  std::size_t envoyees = 0;
  // Envoie les lignes jusqu'à celle qui attend une réponse.
  auto envoie = [&] {
    while (envoyees < lignes.size()) {
      if (!ecrit(lignes[envoyees])) return false;
      ++envoyees;
      const bool attend = jeu ? envoyees < lignes.size() : envoyees > 1;
      if (attend) return true;
    }
    return false;
  };
  if (envoie()) pour_chaque_ligne(envoie);
  return 0;
}

int candidat_rapide(const std::string& fichier, bool jeu) {
  const auto reponses = lignes_du_fichier(fichier);
  std::size_t suivante = 0;
  bool premiere = true;
  pour_chaque_ligne([&] {
    const bool sans_reponse = premiere && !jeu;  // la ligne d'ouverture d'un questionnaire
    premiere = false;
    if (sans_reponse || suivante == reponses.size()) return true;
    return ecrit(reponses[suivante++]);
  });
  return 0;
}
