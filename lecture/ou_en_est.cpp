/*
 * Builds the phrase for the current place in an exchange, first from the judge's byte count and,
 * when that names no question, from the game counters.
 */
#include "lecture/ou_en_est.h"

#include "lecture/questionnaire.h"

std::string ou_en_est(int mode, long long octets_ecrits_juge, const Suivi& suivi) {
  if (const auto q = question_posee(mode, octets_ecrits_juge)) {
    return "la question " + std::to_string(q->numero) + " sur " + std::to_string(q->total) +
           " (« " + q->texte + " »)";
  }
  if (suivi.parties_prevues == 0) return "";
  std::string ou = "la partie " + std::to_string(suivi.parties_jouees) + " sur " +
                   std::to_string(suivi.parties_prevues);
  // With 11 rounds logged the text says ronde 12, whereas ronde_au_blocage is printed unchanged.
  if (suivi.ronde_au_blocage > 0)
    ou += ", ronde " + std::to_string(suivi.ronde_au_blocage);
  else if (suivi.rondes_jouees > 0)
    ou += ", ronde " + std::to_string(suivi.rondes_jouees + 1);
  return ou;
}
