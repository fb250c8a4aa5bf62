// Chronométrage de programmes reliés par des tubes : une paire juge et
// candidat, sortie de l'un dans l'entrée de l'autre, sur un même processeur
// ou non ; ou une commande seule.
#pragma once

#include <string>
#include <vector>

using Commande = std::vector<std::string>;

// Secondes écoulées du lancement à la fin des deux.
double chronometre_paire(const Commande& juge, const Commande& candidat, bool meme_processeur);

// Secondes d'une commande seule, entrées et sorties sur /dev/null ; si
// entree n'est pas vide, l'entrée standard est lue dans ce fichier et la
// sortie écrite dans sortie.
double chronometre(const Commande& commande, const std::string& entree = "",
                   const std::string& sortie = "/dev/null");
