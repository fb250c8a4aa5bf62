// L'export du mode 0 tel que Graphviz le lit : dot l'accepte et sa mise en
// page a les 301 stations, avec leurs noms, et les 361 liaisons du réseau.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "commun/reseau.h"
#include "commun/stations.h"
#include "tests/outils/processus.h"

namespace {

// « node 12 x y l h "12:Telegraphe" … » : le texte entre guillemets.
std::string etiquette(const std::string& ligne) {
  const auto debut = ligne.find('"');
  return ligne.substr(debut + 1, ligne.find('"', debut + 1) - debut - 1);
}

}  // namespace

TEST(Graphviz, DotAccepteLExportEtEnFaitUnePage) {
  DossierTemporaire dossier;
  std::ofstream(dossier / "reseau.dot") << execute_juge({"0"}, "", dossier.chemin()).sortie;
  const Resultat r = execute({"/usr/bin/dot", "-Tplain", "reseau.dot"}, "", dossier.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");

  std::set<std::string> noeuds, aretes;
  for (const auto& ligne : lignes(r.sortie)) {
    std::istringstream mots(ligne);
    std::string genre, a, b;
    mots >> genre >> a >> b;
    if (genre == "node") {
      const int s = std::stoi(a);
      EXPECT_EQ(etiquette(ligne), std::to_string(s) + ':' + nom_station[s]);
      noeuds.insert(a);
    } else if (genre == "edge") {
      aretes.insert(std::min(a, b) + '-' + std::max(a, b));
    }
  }
  EXPECT_EQ(noeuds.size(), 301u);
  std::set<std::string> attendues;
  for (int k = 0; k < NB_STATIONS; ++k)
    for (int v : graph[k]) {
      const std::string a = std::to_string(k), b = std::to_string(v);
      attendues.insert(std::min(a, b) + '-' + std::max(a, b));
    }
  ASSERT_EQ(attendues.size(), 361u);
  EXPECT_EQ(aretes, attendues);
}
