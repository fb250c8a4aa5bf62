// La ligne d'avancement sur un terminal : barre, pourcentage, temps écoulé
// et restant, parties gagnées et perdues ; redessinée en place, effacée
// proprement avant toute autre écriture. Rien hors d'un terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "sonde.h"
#include "suivi.h"

class Avancement {
 public:
  Avancement(bool terminal, int mode) : actif_(terminal), mode_(mode) {}
  // octets : ce que le juge a écrit de l'échange (un questionnaire s'y suit).
  void montre(std::chrono::steady_clock::duration ecoule, const Suivi& suivi,
              const std::optional<Octets>& octets);
  void efface();

 private:
  bool actif_;
  int mode_;
  bool affiche_ = false;
  std::string derniere_;
};

// La ligne elle-même, pour une largeur de terminal donnée (testée à part).
// part : de 0 à 1, négative si inconnue.
std::string ligne_d_avancement(double part, double ecoule_s, const std::string& detail,
                               int largeur);

// Colonnes du terminal de l'erreur standard (80 si inconnu).
int largeur_du_terminal();

// « 1 partie perdue », « 2 parties perdues », « aucune partie perdue ».
std::string accorde(long long n, const std::string& singulier, const std::string& pluriel,
                    const std::string& aucun);
