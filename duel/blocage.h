// Un échange bloqué : le juge attend de lire, le candidat aussi, et plus un
// octet ne passe entre eux : la dernière réponse du candidat est restée dans
// son tampon de sortie, ou il lit plus que la question ne contient.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "duel/sonde.h"
#include "duel/suivi.h"

class GuetteurDeBlocage {
 public:
  using Horloge = std::chrono::steady_clock;
  // À chaque tic ; vrai la première fois qu'un blocage est constaté.
  // L'arbre du candidat n'est cherché qu'après 2 s sans un octet échangé.
  // octets : ce que le juge a lu et écrit de l'échange (octets_de, moins
  // sa transcription). en_transit : les octets que le juge a écrits et que
  // le programme n'a pas encore lus (-1 : inconnu) ; tant qu'il y en a, le
  // programme n'attend pas vraiment de lire, il n'a pas encore été servi
  // par le processeur.
  bool observe(Horloge::time_point maintenant, pid_t juge, const std::optional<Octets>& octets,
               const std::function<std::vector<pid_t>()>& arbre_du_candidat, int en_transit = -1);
  bool en_cours() const { return en_cours_; }
  // Le blocage constaté est celui de deux écritures (tubes pleins).
  bool en_ecriture() const { return en_ecriture_; }
  long long octets_ecrits_par_le_juge() const { return ecrits_; }
  // Depuis quand plus un octet n'est passé (le dernier tic qui en a vu).
  Horloge::time_point immobile_depuis() const { return immobile_depuis_; }

 private:
  long long lus_ = -1, ecrits_ = -1;
  Horloge::time_point immobile_depuis_{};
  bool en_cours_ = false;
  bool signale_ = false;
  bool en_ecriture_ = false;
};

// Où en est l'échange, en clair : « la question 5 sur 90601 (« 0 4 ») »,
// « la partie 3 sur 1000, ronde 12 »… ; vide si on ne sait pas.
std::string ou_en_est(int mode, long long octets_ecrits_juge, const Suivi& suivi);

// L'avertissement, sur plusieurs lignes terminées par un saut de ligne.
// en_ecriture : les deux écrivent dans des tubes pleins, plutôt qu'ils ne lisent.
std::string avertissement_de_blocage(const std::string& ou, int mode, bool en_ecriture = false);
