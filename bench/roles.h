// Les deux programmes minimaux du banc, lancés comme « banc --role … » :
// un juge plancher qui rejoue les lignes exactes du vrai juge et un candidat
// rapide qui répond juste, tous deux avec un read() et un write() par ligne.
#pragma once

#include <string>

// Rejoue le fichier de lignes du juge ; lit une réponse après chaque ligne,
// sauf après la première (questionnaires) ou la dernière (jeu).
int plancher_juge(const std::string& lignes, bool jeu);

// Répond à chaque ligne reçue par la réponse suivante du fichier, sauf à la
// première (questionnaires) ou à la dernière (jeu).
int candidat_rapide(const std::string& reponses, bool jeu);
