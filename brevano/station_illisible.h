// La station d'un gendarme que le juge n'a pas pu lire, dite avec ce qui
// suivait dans son entrée : le journal dit où et quoi, le guet ajoute le
// texte reçu (la page et brevano-duel le citent, comme pour un
// questionnaire).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "brevano/canal_du_guet.h"

// Pour la ligne du journal « partie P, ronde R : la station du gendarme G
// était attendue, mais ce qui suit n'est pas un nombre entier », la note
// « illisible » du guet, citant ce_qui_suit (tête bornée) ; nullopt pour
// toute autre ligne.
std::optional<guet::Illisible> station_illisible(const std::string& ligne_du_journal,
                                                 std::string_view ce_qui_suit);
