/*
 * Turns one student's record into the text of results.json and writes it to that student's folder.
 * A single pass over the modes builds the tests, the summed duration and the summary; the total
 * comes from the record and is not recomputed here.
 */
#include "gradescope.h"

#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

json test_du_mode(const Releve& r, const ResultatMode& m) {
  std::string sortie;
  if (!r.construit) sortie = r.construction + "\n\n" + r.erreurs_de_construction;
  else if (!m.present) sortie = "pas encore noté";
  else sortie = m.en_clair + "\n\n" + m.bilan;
  // Réussi : allé au bout sans faute, et pour un questionnaire, sans erreur.
  const bool reussi = m.present && m.verdict == "termine" &&
                      (m.score_max != 90601 || m.score == m.score_max);
  // With a maximum of 990000, a finished run passes at any score; with 90601, a score of 90600
  // fails.
  return {{"name", nom_du_mode(m.mode)},
          {"number", std::to_string(m.mode)},
          {"score", m.score},
          {"max_score", m.score_max},
          {"status", reussi ? "passed" : "failed"},
          {"output", sortie},
          {"visibility", "visible"}};
}

}  // namespace

std::string results_json(const Releve& r) {
  json tests = json::array();
  double duree = 0;
  std::string resume = r.construction + "\n";
  for (const auto& m : r.modes) {
    tests.push_back(test_du_mode(r, m));
    duree += m.duree_s;
    if (r.construit)
      resume += nom_du_mode(m.mode) + " : " +
                (m.present ? std::to_string(m.score) + " / " + std::to_string(m.score_max) + " (" +
                                 m.en_clair + ")"
                           : "pas encore noté") +
                "\n";
  }
  // Durations are summed first and rounded up once: 1.2 s and 0.5 s give 2, not 3.
  const json j = {{"score", r.total},
                  {"execution_time", static_cast<long long>(std::ceil(duree))},
                  {"output", resume},
                  {"visibility", "visible"},
                  {"stdout_visibility", "visible"},
                  {"tests", tests}};
  // By default dump throws on text that is not valid UTF-8; replace substitutes the faulty bytes,
  // so the file is still produced.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool ecrit_results_json(const fs::path& resultats, const Releve& r) {
  return ecrit_atomiquement(dossier_eleve(resultats, r.identifiant) / "results.json",
                            results_json(r));
}
