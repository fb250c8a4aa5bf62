// Le résumé des réponses fausses d'un questionnaire, pour le terminal :
// combien, et les premières (question, reçu, attendu). brevano-duel le
// demande à brevano-revue (--resume) à la fin d'un questionnaire imparfait.
#pragma once

#include <string>

#include "revue/rejeu.h"

// Une ligne par fait, sans préfixe ; vide pour un jeu ou un questionnaire
// sans faute.
std::string resume_des_erreurs(const Rejeu& r, std::size_t premieres);
