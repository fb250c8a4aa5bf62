// brevano-revue : les réponses fausses d'un questionnaire sont exactement
// celles qu'on a plantées ; une série de jeu est relue partie par partie,
// autant de perdues que le juge en a compté ; une transcription coupée ou
// abîmée donne une page et dit où et pourquoi elle s'arrête.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "commun/tables.h"
#include "tests/outils/processus.h"

using json = nlohmann::json;

namespace {

// Les données de la page : le JSON de <script id="donnees">.
json donnees_de(const std::string& page) {
  const std::string debut = "<script id=\"donnees\" type=\"application/json\">";
  const auto a = page.find(debut);
  if (a == std::string::npos) return nullptr;
  const auto b = page.find("</script>", a);
  return json::parse(page.substr(a + debut.size(), b - a - debut.size()), nullptr, false);
}

class Revue : public ::testing::Test {
 protected:
  Resultat revue(const std::string& transcription) {
    std::ofstream(dossier_ / "t.txt") << transcription;
    return execute({BREVANO_REVUE_CHEMIN, "t.txt", "page.html"}, "", dossier_.chemin());
  }
  json page() const { return donnees_de(lit_fichier(dossier_ / "page.html")); }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Revue, LesReponsesFaussesPlanteesSontCellesListees) {
  compute_distances();
  determine_terminals();
  // Mode 2 : toutes les réponses justes, sauf trois (distance fausse,
  // suivante fausse, suivante hors du réseau).
  const std::set<int> plantees = {3, 4000, 90601};
  std::string t = "> 2 90601\n";
  for (int i = 0; i < 90601; ++i) {
    const int a = i / 301, b = i % 301;
    int h = b;
    for (int v : graph[a])
      if (dist[a][b] > 1 && dist[v][b] == dist[a][b] - 1) h = v;
    int d = dist[a][b];
    if (i + 1 == 3) d += 1;
    if (i + 1 == 4000) h = a;
    if (i + 1 == 90601) h = 999;
    t += "> " + std::to_string(a) + ' ' + std::to_string(b) + "\n< " + std::to_string(d) + ' ' +
         std::to_string(h) + '\n';
  }
  const Resultat r = revue(t);
  EXPECT_EQ(r.statut, 0) << r.erreur;
  const json d = page();
  ASSERT_TRUE(d.is_object());
  std::set<int> listees;
  for (const auto& e : d["erreurs"]) listees.insert(e["q"].get<int>());
  EXPECT_EQ(listees, plantees);
  const auto& premiere = d["erreurs"][0];  // question 3 : « 0 2 »
  EXPECT_EQ(premiere["d"], dist[0][2]);
  EXPECT_FALSE(premiere["h"].empty()) << "les suivantes acceptables sont données";
  EXPECT_NE(lit_fichier(dossier_ / "page.html").find("score 90598 sur 90601"), std::string::npos);
}

TEST_F(Revue, UneSerieDeJeuEstRelueEnEntier) {
  const Resultat duel = execute({BREVANO_DUEL_CHEMIN, "--transcription", "t.txt", "--journal",
                                 "journal.txt", "4", "--", CANDIDAT_BRUT_CHEMIN},
                                "", dossier_.chemin());
  ASSERT_EQ(duel.statut, 0) << duel.erreur;
  const Resultat r = execute({BREVANO_REVUE_CHEMIN, "t.txt", "page.html"}, "", dossier_.chemin());
  EXPECT_EQ(r.statut, 0) << r.erreur;
  const json d = page();
  ASSERT_EQ(d["parties"].size(), 1000u);
  int perdues = 0;
  for (const auto& p : d["parties"]) perdues += p["prise"] == 0;
  const std::string journal = lit_fichier(dossier_ / "journal.txt");
  int perdues_au_journal = 0;
  for (std::size_t i = 0; (i = journal.find(" perdue au bout de ", i)) != std::string::npos; ++i)
    ++perdues_au_journal;
  EXPECT_EQ(perdues, perdues_au_journal);
  // Aucune adresse, hors l'espace de noms de SVG (qui ne se charge pas).
  const std::string html = lit_fichier(dossier_ / "page.html");
  std::size_t adresses = 0, svg = 0;
  for (std::size_t i = 0; (i = html.find("http", i)) != std::string::npos; ++i) ++adresses;
  for (std::size_t i = 0; (i = html.find("http://www.w3.org/2000/svg", i)) != std::string::npos;
       ++i)
    ++svg;
  EXPECT_EQ(adresses, svg) << "la page ne doit rien demander au réseau";
}

// --revue sans --transcription enregistre dans /tmp : rien n'y reste, même
// quand le programme n'a pas pu être lancé.
TEST_F(Revue, LaTranscriptionDeLaRevueNeResteJamaisDansTmp) {
  // Un dossier temporaire à ce test seul : ce que d'autres tests y mettent
  // au même moment n'y est pas.
  const std::filesystem::path tmp = dossier_.chemin() / "tmp";
  std::filesystem::create_directory(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  auto restes = [&] {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(tmp))
      n += f.path().filename().string().rfind("brevano-transcription-", 0) == 0;
    return n;
  };
  const int avant = restes();
  const Resultat joue = execute({"/usr/bin/env", tmpdir, BREVANO_DUEL_CHEMIN, "--revue",
                                 "page.html", "4", "3", "--", CANDIDAT_BRUT_CHEMIN},
                                "", dossier_.chemin());
  EXPECT_EQ(joue.statut, 0) << joue.erreur;
  EXPECT_NE(joue.erreur.find("brevano-duel : revue dans « page.html »"), std::string::npos);
  EXPECT_EQ(page()["parties"].size(), 1u);
  const Resultat rate = execute({"/usr/bin/env", tmpdir, BREVANO_DUEL_CHEMIN, "--revue",
                                 "page.html", "1", "--", "/nulle/part"},
                                "", dossier_.chemin());
  EXPECT_EQ(rate.statut, 3);
  EXPECT_EQ(restes(), avant);
}

TEST_F(Revue, UneTranscriptionCoupeeOuAbimeeDonneUnePageEtDitPourquoi) {
  struct Cas {
    std::string transcription, message;
  };
  const Cas cas[] = {
      {"> 4 1000\n< 17 8\n> 120\n< 17 8\n",
       "brevano-revue : la transcription s'arrête : partie 1, ronde 2 : la transcription s'arrête "
       "avant la réponse du juge ; la page montre ce qui précède\n"},
      {"> 4 1000\n< 17 8\n> 120\n< 200 8\n",
       "brevano-revue : la transcription s'arrête : partie 1, ronde 2 : coup interdit (200 8) ; la "
       "page montre ce qui précède\n"},
      {"> 4 1000\n< 17 8\n> 1111\n< 17 8\n> -1\n",
       "brevano-revue : la transcription s'arrête : partie 1, ronde 1 : réponse du juge illisible "
       ": "
       "« 1111 » ; la page montre ce qui précède\n"},
      {"> 3 301\n> 0\n< 1\nbruit\n> 1\n",
       "brevano-revue : la transcription s'arrête : ligne 4 illisible (ni « > » ni « < ») : "
       "« bruit » ; la page montre ce qui précède\n"},
      {"> 1 90601\n> 0 0\n< debug: question 0 0\n< 0\n> 0 1\n< 1\n",
       "brevano-revue : la transcription s'arrête : question 1 (« 0 0 ») : réponse illisible : "
       "« debug: » ; la page montre ce qui précède\n"},
      {"",
       "brevano-revue : la transcription s'arrête : aucune ligne du juge : ce n'est pas la "
       "transcription d'un exercice ; la page montre ce qui précède\n"},
  };
  for (const Cas& c : cas) {
    const Resultat r = revue(c.transcription);
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(r.erreur, c.message);
    EXPECT_TRUE(page().is_object()) << "une page, même partielle";
  }
}
