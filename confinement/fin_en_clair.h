// La fin d'un processus dite en français, telle que waitpid l'a rendue.
#pragma once

#include <string>

// « terminé avec le statut 0 », « tué par le signal 11 (SIGSEGV) »…
std::string fin_en_clair(int etat);
