/*
 * Tells how far an exchange has got, as a fraction and a label. Modes 1 to 3 read it from the
 * question found in the judge's bytes; otherwise the counters in Suivi serve, and a default Avance
 * (part -1) means nothing is known yet.
 */
#include "lecture/avance.h"

#include <algorithm>

#include "lecture/questionnaire.h"
#include "terminal/accords.h"

Avance avance(int mode, const std::optional<Octets>& octets, const Suivi& s) {
  if (const auto o = mode >= 1 && mode <= 3 ? octets : std::nullopt) {
    if (const auto q = question_posee(mode, o->ecrits)) {
      return {static_cast<double>(q->numero - 1) / static_cast<double>(q->total),
              "question " + std::to_string(q->numero) + '/' + std::to_string(q->total)};
    }
    return {};
  }
  if (s.parties_prevues == 1)
    return {std::min(1.0, s.rondes_jouees / 100.0), "ronde " + std::to_string(s.rondes_jouees + 1)};
  if (s.parties_prevues > 1) {
    // The game in progress is already counted in parties_jouees: at 3 of 1000 with no loss, 2 are
    // finished, giving 0.002 and « 2 gagnées ».
    const int finies = std::max(0, s.parties_jouees - 1);
    return {static_cast<double>(finies) / s.parties_prevues,
            "partie " + std::to_string(s.parties_jouees) + '/' + std::to_string(s.parties_prevues) +
                " : " + accorde(finies - s.parties_perdues, "gagnée", "gagnées", "aucune gagnée") +
                ", " + accorde(s.parties_perdues, "perdue", "perdues", "aucune perdue")};
  }
  return {};
}
