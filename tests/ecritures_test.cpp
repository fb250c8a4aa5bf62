// Chaque ligne, sur chaque flux, part en un seul write() : le journal du
// juge et celui du candidat ne peuvent pas s'entremêler au milieu d'une ligne.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "tests/outils/processus.h"

TEST(Ecritures, UneLigneParAppelSystemeSurChaqueFlux) {
  // LeakSanitizer ne fonctionne pas sous ptrace : sans effet hors sanitiseurs.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  DossierTemporaire dossier;
  std::string entree = "294 0\n1 0\n";
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"4", "1"}, {"3"}, {"0"}}) {
    std::vector<std::string> commande{"/usr/bin/strace",
                                      "-e",
                                      "trace=write",
                                      "-e",
                                      "signal=none",
                                      "-qq",
                                      "-s",
                                      "100000",
                                      "-xx",
                                      "-o",
                                      (dossier / "appels").string(),
                                      BREVANO_CHEMIN};
    commande.insert(commande.end(), arguments.begin(), arguments.end());
    const Resultat r = execute(commande, entree, dossier.chemin());
    if (r.statut != 0) GTEST_SKIP() << "strace indisponible ici : " << r.erreur;
    const std::regex appel(R"(^write\(([12]), \"((?:\\x[0-9a-f]{2})*)\", \d+\) += \d+$)");
    int lignes_vues = 0;
    for (const auto& ligne : lignes(lit_fichier(dossier / "appels"))) {
      std::smatch m;
      if (!std::regex_match(ligne, m, appel)) continue;  // l'écriture de trace.html
      const std::string octets = m[2];
      // Une seule fin de ligne par appel, tout à la fin.
      EXPECT_EQ(octets.find("\\x0a"), octets.size() - 4) << ligne;
      ++lignes_vues;
    }
    EXPECT_GT(lignes_vues, 3);
  }
}
