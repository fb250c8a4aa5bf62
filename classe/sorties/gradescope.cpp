/*
 * Turns one student's record into the results document that Gradescope reads. results_json walks
 * the modes once and feeds three outputs from each: a test entry, a line of the general output
 * and, from mode 4 up, a leaderboard entry. The text made by score_du_mode serves both the test
 * and the general output. One list of line prefixes splits each mode's report into a student half
 * and a teacher half. Visibility is looked up per mode in the presentation, whose map has the form
 * that lit_visibilites fills.
 */
#include "classe/sorties/gradescope.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// These words are compared exactly, case included, and go unchanged into the JSON.
const char* const VISIBILITES[] = {"hidden", "after_due_date", "after_published", "visible"};

std::string visibilite(const PresentationGradescope& p, int mode) {
  // The lookup uses find because the map is const and a mode without an entry must read as
  // visible.
  const auto v = p.visibilites.find(mode);
  return v == p.visibilites.end() ? "visible" : v->second;
}

// Visible de l'élève dès maintenant : ni caché, ni montré plus tard.
bool visible_tout_de_suite(const PresentationGradescope& p, int mode) {
  return visibilite(p, mode) == "visible";
}

// Les lignes du bilan destinées à l'un ou à l'autre.
std::string lignes_du_bilan(const std::string& bilan, bool pour_l_enseignant) {
  // A line belongs to the teacher only if it starts with one of these prefixes; the same words
  // further along leave it with the student. A new kind of teacher line needs its prefix here, or
  // it appears in the student's output.
  static const char* const POUR_L_ENSEIGNANT[] = {"confinement",
                                                  "limite de mémoire appliquée",
                                                  "limite de processus surveillée",
                                                  "temps de calcul compté",
                                                  "pas d'espace de PID",
                                                  "état de sortie",
                                                  "revue dans"};
  std::string texte;
  std::size_t debut = 0;
  while (debut < bilan.size()) {
    std::size_t fin = bilan.find('\n', debut);
    // A last line without a newline is still taken, and comes out with one.
    if (fin == std::string::npos) fin = bilan.size();
    const std::string ligne = bilan.substr(debut, fin - debut);
    const bool de_l_enseignant =
        std::any_of(std::begin(POUR_L_ENSEIGNANT), std::end(POUR_L_ENSEIGNANT),
                    [&](const char* p) { return ligne.rfind(p, 0) == 0; });
    // Comparing the two flags makes the two calls complementary: each line goes to exactly one
    // side, and an empty line, matching no prefix, goes to the student.
    if (de_l_enseignant == pour_l_enseignant) texte += ligne + "\n";
    debut = fin + 1;
  }
  return texte;
}

// Le score brut contre le plein du barème, puis ce qu'il vaut.
std::string score_du_mode(const ResultatMode& m) {
  // Points pass through au_centieme here as they do in the test entry, so text and numeric fields
  // are rounded alike.
  return std::to_string(m.score) + " sur " + std::to_string(m.score_plein) + " (" + m.en_clair +
         ") : " + note_en_texte(au_centieme(m.points)) + " / " +
         note_en_texte(au_centieme(m.points_max));
}

std::string sortie_du_mode(const Releve& r, const ResultatMode& m) {
  // The build is tested first, so a program that did not build shows its errors under each mode
  // instead of "pas encore noté".
  if (!r.construit) return r.construction + "\n\n" + r.erreurs_de_construction;
  if (!m.present) return "pas encore noté";
  return "score brut " + score_du_mode(m) + "\n\n" + lignes_du_bilan(m.bilan, false);
}

// With a score_max of 90601 the full score is required: 90600 gives "failed" even when the verdict
// is "termine". With another score_max the verdict alone decides, whatever the score.
json test_du_mode(const Releve& r, const ResultatMode& m, const PresentationGradescope& p) {
  // Réussi : allé au bout sans faute, et pour un questionnaire, sans erreur.
  const bool reussi =
      m.present && m.verdict == "termine" && (m.score_max != 90601 || m.score == m.score_max);
  return {{"name", nom_du_mode(m.mode)},
          {"number", std::to_string(m.mode)},
          {"score", au_centieme(m.points)},
          {"max_score", au_centieme(m.points_max)},
          {"status", reussi ? "passed" : "failed"},
          {"output", sortie_du_mode(r, m)},
          {"visibility", visibilite(p, m.mode)}};
}

}  // namespace

std::string bilan_pour_l_enseignant(const std::string& bilan) {
  return lignes_du_bilan(bilan, true);
}

std::string results_json(const Releve& r, const PresentationGradescope& p) {
  json tests = json::array(), classement = json::array();
  double duree = 0;
  // The preamble is joined without a separator, so it must bring its own line break.
  std::string resume = p.preambule + r.construction + "\n";
  for (const auto& m : r.modes) {
    tests.push_back(test_du_mode(r, m, p));
    duree += m.duree_s;
    // Un mode caché jusqu'à la publication ne laisse rien voir avant : ni
    // ligne ici, ni entrée au classement, sauf si l'enseignant l'y veut.
    const bool visible = visible_tout_de_suite(p, m.mode);
    if (visible && r.construit)
      resume +=
          nom_du_mode(m.mode) + " : " + (m.present ? score_du_mode(m) : "pas encore noté") + "\n";
    if (m.mode >= 4 && (visible || p.classement_des_caches))
      classement.push_back({{"name", nom_du_mode(m.mode)}, {"value", m.score}, {"order", "desc"}});
  }
  // The summed duration is rounded up to whole seconds: 2.1 s and 0.3 s give 3.
  const json j = {
      {"score", r.note},         {"execution_time", static_cast<long long>(std::ceil(duree))},
      {"output", resume},        {"output_format", "text"},
      {"visibility", "visible"}, {"stdout_visibility", "hidden"},
      {"tests", tests},          {"leaderboard", classement}};
  // The replace handler matters because dump would otherwise throw on invalid UTF-8; bad bytes
  // become the replacement character instead.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Uses the default presentation: no preamble, and each mode visible.
bool ecrit_results_json(const fs::path& resultats, const Releve& r) {
  return ecrit_atomiquement(dossier_eleve(resultats, r.identifiant) / "results.json",
                            results_json(r));
}

// Pairs are stored as they are read: a repeated mode keeps its last value, and pairs ahead of a
// bad one are already in the map when false is returned.
bool lit_visibilites(const std::string& texte, std::map<int, std::string>* v, std::string* erreur) {
  std::size_t debut = 0;
  // With <=, an empty text or a trailing comma yields one more, empty pair, which is refused.
  // After a normal last pair, debut is size + 1 and the loop ends.
  while (debut <= texte.size()) {
    std::size_t fin = texte.find(',', debut);
    if (fin == std::string::npos) fin = texte.size();
    const std::string paire = texte.substr(debut, fin - debut);
    const std::string valeur = paire.size() > 2 ? paire.substr(2) : "";
    bool connue = false;
    for (const char* x : VISIBILITES) connue = connue || valeur == x;
    // The length is tested first so that the indexing stays in range. The mode is a single digit
    // from 1 to 5, so "12=hidden" fails on its second character, and a space after a comma fails
    // too.
    if (paire.size() < 3 || paire[0] < '1' || paire[0] > '5' || paire[1] != '=' || !connue) {
      *erreur =
          "--visibilite attend mode=hidden, after_due_date, after_published ou visible : "
          "1=visible,4=hidden";
      return false;
    }
    (*v)[paire[0] - '0'] = valeur;
    debut = fin + 1;
  }
  return true;
}
