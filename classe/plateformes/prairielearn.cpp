/*
 * Grades one submission for PrairieLearn and turns its record into results.json.
 * note_pour_prairielearn gives note_pour_un_correcteur a waiting text, a function for failures and
 * results_prairielearn for records. A failure and a build that did not succeed both go through
 * non_notable, which marks the submission as not gradable.
 */
#include "classe/plateformes/prairielearn.h"

#include <nlohmann/json.hpp>

#include "classe/plateformes/un_rendu.h"

using json = nlohmann::json;

namespace {

// PrairieLearn refuse un results.json de plus de 1 Mo : chaque texte est
// borné, les modes sont au plus cinq.
constexpr std::size_t TEXTE_MAX = 60000;

std::string borne(const std::string& texte) {
  if (texte.size() <= TEXTE_MAX) return texte;
  return texte.substr(0, TEXTE_MAX) + "\n[…]";
}

std::string en_json(const json& j) {
  // borne cuts by bytes and may split an accented character; the replace handler substitutes the
  // broken bytes where dump would otherwise throw.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string non_notable(const std::string& raison, const std::string& sortie = "") {
  return en_json(
      {{"gradable", false}, {"score", 0}, {"message", raison}, {"output", borne(sortie)}});
}

}  // namespace

std::string results_prairielearn(const Releve& r) {
  if (!r.construit) return non_notable(r.construction, r.erreurs_de_construction);
  json tests = json::array();
  double points = 0;  // non arrondis : le score de PrairieLearn va de 0 à 1
  for (const auto& m : r.modes) {
    // Three modes worth 10/3 points each are shown as 3.33, but the sum used for the score stays
    // at 10 and not 9.99.
    points += m.points;
    tests.push_back({{"name", nom_du_mode(m.mode)},
                     {"description", "score brut " + std::to_string(m.score) + " sur " +
                                         std::to_string(m.score_max)},
                     {"points", au_centieme(m.points)},
                     {"max_points", au_centieme(m.points_max)},
                     {"message", m.present ? m.en_clair : "pas encore noté"},
                     {"output", borne(m.bilan)}});
  }
  // A record without a scale scores 0 instead of dividing by zero; the result is then held between
  // 0 and 1.
  const double score = r.sur > 0 ? points / r.sur : 0;
  return en_json({{"gradable", true},
                  {"score", std::min(1.0, std::max(0.0, score))},
                  {"message", r.verdicts},
                  {"output", r.construction},
                  {"tests", tests}});
}

int note_pour_prairielearn(const OptionsClasse& options, const fs::path& soumission,
                           const fs::path& resultats) {
  std::error_code e;
  fs::create_directories(resultats, e);
  // Access is reduced to the owner before grading starts.
  fs::permissions(resultats, fs::perms::owner_all, e);
  const FormatDuCorrecteur format{
      non_notable("notation en cours, ou arrêtée par le délai de PrairieLearn"),
      [](const std::string& raison) { return non_notable(raison); },
      [](const Releve& r, const fs::path&) { return results_prairielearn(r); }};
  return note_pour_un_correcteur(options.configuration, soumission, resultats / "results.json",
                                 format);
}
