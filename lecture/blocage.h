// Un échange bloqué : le juge attend de lire, le programme aussi, et plus un
// octet ne passe entre eux : la dernière réponse du programme est restée
// dans son tampon de sortie, ou il lit plus que la question ne contient. Ou
// bien chacun écrit dans un tube plein que l'autre ne lit plus.
#pragma once

#include <string>
#include <vector>

#include "lecture/cadre.h"
#include "lecture/evenements.h"

class GuetteurDeBlocage {
 public:
  // À chaque relevé des octets de l'échange : s'ils ont bougé, l'échange
  // n'est plus immobile, ni bloqué.
  void releve(Instant t, const Octets& octets);
  // Plus un octet depuis 2 s, et aucun blocage en cours : il faut savoir
  // qui attend.
  bool veut_les_attentes(Instant t) const;
  // Qui attend ; vrai la première fois qu'un blocage est constaté.
  // en_transit : ce que le juge a écrit et que le programme n'a pas encore
  // lu (-1 : inconnu) ; tant qu'il y en a, le programme n'attend pas
  // vraiment de lire, il n'a pas encore été servi par le processeur.
  bool attentes(const Attentes& a, long long en_transit);

  bool en_cours() const { return en_cours_; }
  // Le blocage constaté est celui de deux écritures (tubes pleins).
  bool en_ecriture() const { return en_ecriture_; }
  // Le dernier relevé ; -1 avant le premier.
  long long octets_ecrits_par_le_juge() const { return ecrits_; }
  long long octets_lus_par_le_juge() const { return lus_; }
  // Depuis quand plus un octet n'est passé (le dernier relevé qui en a vu).
  Instant immobile_depuis() const { return immobile_depuis_; }

 private:
  long long lus_ = -1, ecrits_ = -1;
  Instant immobile_depuis_ = 0;
  bool en_cours_ = false;
  bool signale_ = false;
  bool en_ecriture_ = false;
};

// L'avertissement, une ligne par entrée, sans préfixe.
// en_ecriture : les deux écrivent dans des tubes pleins, plutôt qu'ils ne lisent.
std::vector<std::string> avertissement_de_blocage(const std::string& ou, int mode, bool en_ecriture,
                                                  const Mots& mots);
