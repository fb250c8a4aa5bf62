// brevano-duel sur un vrai pseudo-terminal (script, de util-linux) : la
// ligne d'avancement monte, s'efface avant le bilan, et n'existe pas hors
// d'un terminal.
#include <gtest/gtest.h>

#include <regex>

#include "tests/outils/processus.h"

namespace {

// Ce qu'un terminal a reçu pendant la commande.
std::string sous_terminal(const std::string& commande) {
  return execute({"/usr/bin/script", "-qefc", commande, "/dev/null"}, "", "/").sortie;
}

std::vector<int> pourcentages(const std::string& ecran) {
  std::vector<int> vus;
  static const std::regex motif("\r\033\\[K\\[[^\\]]*\\] ([0-9]+) % ");
  for (auto it = std::sregex_iterator(ecran.begin(), ecran.end(), motif);
       it != std::sregex_iterator(); ++it)
    vus.push_back(std::stoi((*it)[1]));
  return vus;
}

// Un candidat ralenti : chaque ligne du juge attend un peu avant de passer.
std::string ralenti(const std::string& mode, const std::string& pause) {
  return std::string(BREVANO_DUEL_CHEMIN) + " " + mode + " -- python3 -c \"" +
         "import subprocess,sys,time\n"
         "p=subprocess.Popen(['" +
         CANDIDAT_CHEMIN +
         "'],stdin=subprocess.PIPE)\n"
         "for l in sys.stdin.buffer:\n"
         "  p.stdin.write(l); p.stdin.flush(); time.sleep(" +
         pause + ")\n\"";
}

}  // namespace

TEST(Terminal, LaLigneDAvancementMonteEtSEfface) {
  struct Cas {
    std::string commande;
    std::string detail;
  };
  const Cas cas[] = {
      {ralenti("3", "0.01"), "question "},
      {ralenti("4", "0.0003"), " gagnée"},
  };
  for (const Cas& c : cas) {
    const std::string ecran = sous_terminal(c.commande);
    const auto vus = pourcentages(ecran);
    ASSERT_GE(vus.size(), 3u) << ecran.substr(0, 2000);
    EXPECT_TRUE(std::is_sorted(vus.begin(), vus.end())) << ecran.substr(0, 2000);
    EXPECT_GT(vus.back(), vus.front());
    EXPECT_NE(ecran.find(c.detail), std::string::npos);
    // Le bilan suit un effacement, sur une ligne propre.
    const auto bilan = ecran.find("brevano-duel : SCORE TOTAL");
    ASSERT_NE(bilan, std::string::npos) << ecran.substr(ecran.size() - 500);
    const auto dernier_effacement = ecran.rfind("\r\033[K");
    EXPECT_LT(dernier_effacement, bilan);
    EXPECT_EQ(ecran.find("█", dernier_effacement), std::string::npos)
        << "une barre reste après l'effacement";
    EXPECT_EQ(ecran.find("\033", bilan), std::string::npos);
  }
}

TEST(Terminal, RienHorsDUnTerminal) {
  const Resultat r = execute({"/bin/sh", "-c", ralenti("3", "0.01") + " 2>&1"}, "", "/");
  EXPECT_EQ(r.sortie.find('\033'), std::string::npos);
  EXPECT_EQ(r.sortie.find('\r'), std::string::npos);
  EXPECT_NE(r.sortie.find("brevano-duel : SCORE TOTAL 90601"), std::string::npos) << r.sortie;
}
