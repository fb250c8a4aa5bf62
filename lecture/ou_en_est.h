// Où en est l'échange, en clair, d'après ce que le juge a écrit et ce que
// son journal a dit.
#pragma once

#include <string>

#include "lecture/suivi.h"

// « la question 5 sur 90601 (« 0 4 ») », « la partie 3 sur 1000, ronde 12 »… ;
// vide si on ne sait pas.
std::string ou_en_est(int mode, long long octets_ecrits_juge, const Suivi& suivi);
