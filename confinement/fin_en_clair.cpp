/*
 * Turns a waitpid status into French text: the exit code after a normal end, otherwise the signal
 * number, with its abbreviation when one exists.
 */
#include "confinement/fin_en_clair.h"

#include <sys/wait.h>

#include <cstring>

std::string fin_en_clair(int etat) {
  if (WIFEXITED(etat)) {
    return "terminé avec le statut " + std::to_string(WEXITSTATUS(etat));
  }
  const int signal = WTERMSIG(etat);
  const char* nom = sigabbrev_np(signal);
  return "tué par le signal " + std::to_string(signal) +
         (nom ? " (SIG" + std::string(nom) + ")" : "");
}
