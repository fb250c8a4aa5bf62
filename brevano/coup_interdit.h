// Le coup interdit d'un jeu, dit en clair pour brevano-duel : le juge, qui
// connaît le réseau, nomme les stations ; le lanceur n'a qu'à le redire.
#pragma once

#include <optional>
#include <string>

#include "brevano/canal_du_guet.h"

// Pour la ligne du journal « déplacement non autorisé (hors voisinage)
// [ a b ] vers [ c d ] », la note « interdit » du guet (stations numérotées
// et nommées) ; nullopt pour toute autre ligne.
std::optional<guet::Interdit> note_du_coup_interdit(const std::string& ligne_du_journal);
