// Le français des messages : l'accord d'un nom avec son nombre.
#pragma once

#include <string>

// « 1 partie perdue », « 2 parties perdues », « aucune partie perdue ».
std::string accorde(long long n, const std::string& singulier, const std::string& pluriel,
                    const std::string& aucun);
