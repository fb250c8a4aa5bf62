// La fin d'un programme, portable (ni waitpid ni <sys/wait.h>), et dite en
// français comme brevano-duel la dit.
#pragma once

#include <string>

struct FinDeProgramme {
  int statut = 0;  // sans signal : son état de sortie
  int signal = 0;  // tué par ce signal (numéros de Linux) ; 0 : aucun
  bool tue_par(int s) const { return signal == s; }
};

// « terminé avec le statut 0 », « tué par le signal 11 (SIGSEGV) ».
std::string en_clair(const FinDeProgramme& fin);

// « SEGV » pour 11 ; vide pour un numéro sans nom (temps réel, inconnu).
std::string nom_du_signal(int signal);
