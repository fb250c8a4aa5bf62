// Lancement des deux programmes reliés par des tubes, et description en
// français de la façon dont un processus s'est terminé.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Descripteurs côté brevano-duel ; -1 quand le tube n'existe pas.
struct Duel {
  pid_t juge = -1;
  pid_t candidat = -1;
  int erreur_juge = -1;      // on y lit le journal du juge
  int erreur_candidat = -1;  // on y lit le journal du candidat
  // Avec relais seulement : les quatre bouts des échanges.
  int sortie_juge = -1, entree_juge = -1;
  int sortie_candidat = -1, entree_candidat = -1;
};

// Lance le juge puis le candidat. Sans relais, la sortie de chacun est
// branchée directement sur l'entrée de l'autre. Avec epinglage, les deux
// partagent un même processeur. En cas d'échec, rien ne reste lancé et
// *erreur dit quel programme et pourquoi.
std::optional<Duel> lance_duel(const std::vector<std::string>& juge,
                               const std::vector<std::string>& candidat, bool relais,
                               bool epinglage, std::string* erreur);

// « terminé normalement (statut 0) », « tué par le signal 11 (SIGSEGV) »…
std::string fin_en_clair(int etat);
