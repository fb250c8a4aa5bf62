// Ce que results.json montre à l'élève, et quand : un jeu caché jusqu'à la
// publication ne laisse rien voir avant, sauf au classement si
// l'enseignant le veut ; les lignes de l'enseignant lui restent.
#include "classe/sorties/gradescope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

Releve releve_a_deux_modes() {
  const std::string bilan =
      "SCORE TOTAL 600900\nlimite de mémoire appliquée par RLIMIT_AS (512 Mio)\nétat de sortie 0\n";
  Releve r;
  r.identifiant = "alice";
  r.construit = true;
  r.construction = "construit (C)";
  r.modes = {
      {1, true, 90601, 90601, 90601, "termine", "terminé", "SCORE TOTAL 90601\n", "", "", 1, false,
       10, 10},
      {4, true, 600900, 990000, 900000, "termine", "terminé", bilan, "", "", 2, false, 20, 30}};
  r.note = 30;
  r.complet = true;
  return r;
}

}  // namespace

TEST(Gradescope, UnJeuCacheNeSeVoitQuAuClassementDemande) {
  const Releve r = releve_a_deux_modes();
  for (const bool classement : {false, true}) {
    const json j = json::parse(results_json(r, {{{4, "after_published"}}, "", classement}));
    const std::string sortie = j["output"];
    EXPECT_NE(sortie.find("Mode 1"), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find("Mode 4"), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find("600900"), std::string::npos) << sortie;
    EXPECT_EQ(j["tests"][1]["visibility"], "after_published");
    EXPECT_EQ(j["leaderboard"].size(), classement ? 1u : 0u) << j["leaderboard"];
    // Les lignes de l'enseignant ne sont dans aucun texte de l'élève.
    EXPECT_EQ(j.dump().find("RLIMIT_AS"), std::string::npos);
  }
  EXPECT_EQ(bilan_pour_l_enseignant(r.modes[1].bilan),
            "limite de mémoire appliquée par RLIMIT_AS (512 Mio)\nétat de sortie 0\n");
}
