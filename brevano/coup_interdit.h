// Le coup interdit d'un jeu, dit en clair pour brevano-duel : le juge, qui
// connaît le réseau, nomme les stations ; le lanceur n'a qu'à le redire.
#pragma once

#include <optional>
#include <string>

// Pour la ligne du journal « déplacement non autorisé (hors voisinage)
// [ a b ] vers [ c d ] », la note du guet « interdit<TAB>gendarme<TAB>reçu
// <TAB>attendu<TAB>voisines » (stations numérotées et nommées) ; nullopt
// pour toute autre ligne.
std::optional<std::string> note_du_coup_interdit(const std::string& ligne_du_journal);
