// Le jeu à travers le vrai juge : protocole, journal, points, coups interdits
// et séries complètes contre un candidat programmé.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "commun/reseau.h"
#include "commun/stations.h"
#include "tests/outils/processus.h"
#include "tests/outils/reference.h"

namespace {

// Des gendarmes garés sur des stations terminales ne croisent jamais le voleur.
const std::string GARES = "8 17\n";

class Arbitre : public ::testing::Test {
 protected:
  // Each run works in the test's own directory, where trace_existe and the tests look for
  // trace.html.
  Resultat juge(const std::vector<std::string>& arguments, const std::string& entree) {
    return execute_juge(arguments, entree, dossier_.chemin());
  }
  bool trace_existe() { return std::filesystem::exists(dossier_ / "trace.html"); }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Arbitre, PriseALaDeuxiemeRonde) {
  const Resultat r = juge({"4", "1"}, "294 0\n1 0\n");
  EXPECT_EQ(r.statut, 0);
  // Opening line, the thief's station after round 1, then -1 for the catch; round 2 is worth (100
  // - 1) * 10 = 990.
  EXPECT_EQ(r.sortie, "4 1\n1\n-1\n");
  EXPECT_EQ(r.erreur,
            "Partie 1/1\n"
            "voleur à 1:Duroc\tgendarmes à 294:Ségur\t0:Boulogne-Jean-Jaurès\t\n"
            "partie 1 gagnée au bout de 2 rondes\n"
            "trace de la première partie écrite sur trace.html\n"
            "SCORE TOTAL 990\n");
}

TEST_F(Arbitre, PartiePerdueEtPriseALaCentiemeRonde) {
  // Une partie perdue : 99 stations puis -2, et le chemin complet du voleur
  // (100 positions) dans le tableau de trace.html.
  const std::string numero = "12";
  const Resultat perdue = juge({"5", numero}, repete(GARES, 100));
  EXPECT_EQ(perdue.statut, 0);
  const auto reponses = lignes(perdue.sortie);
  // One opening line and one answer per round.
  ASSERT_EQ(reponses.size(), 101u);
  EXPECT_EQ(reponses.back(), "-2");
  const auto journal = lignes(perdue.erreur);
  // One header, 99 thief positions, then the result, trace and score lines: 1 + 99 + 3 = 103.
  ASSERT_EQ(journal.size(), 103u);
  EXPECT_EQ(journal[0], "Partie 1/1");
  EXPECT_EQ(journal[100], "partie 1 perdue au bout de 100 rondes");
  EXPECT_EQ(journal[102], "SCORE TOTAL 0");
  std::map<std::string, int> numeros;
  // trace.html gives station names, so they are mapped back to numbers; at() throws on a name not
  // in the table.
  for (int s = 0; s < NB_STATIONS; ++s) numeros[nom_station[s]] = s;
  std::vector<int> chemin;
  for (const auto& ligne : lignes(lit_fichier(dossier_ / "trace.html"))) {
    // The prefix is 8 characters long, hence the offset in substr: the first cell of a row holds
    // the thief's station.
    if (ligne.rfind("<tr><td>", 0) == 0)
      chemin.push_back(numeros.at(ligne.substr(8, ligne.find("</td>") - 8)));
  }
  ASSERT_EQ(chemin.size(), 100u);
  // Both lists start with one extra line, so entry r belongs to chemin[r - 1].
  for (int r = 1; r < 99; ++r) {
    EXPECT_EQ(reponses[r], std::to_string(chemin[r - 1]));
    EXPECT_EQ(journal[r].substr(0, journal[r].find('\t')),
              "voleur à " + std::to_string(chemin[r - 1]) + ':' + nom_station[chemin[r - 1]]);
  }

  // Le voleur au hasard ignore les gendarmes : un gendarme posté dès la
  // ronde 1 là où il arrivera à la centième le prend à cette ronde.
  const int arrivee = chemin[99];
  // If the thief had passed there earlier, the waiting gendarme would catch him before round 100.
  ASSERT_EQ(std::count(chemin.begin(), chemin.end() - 1, arrivee), 0);
  const Resultat prise = juge({"5", numero}, repete(std::to_string(arrivee) + " 17\n", 100));
  EXPECT_EQ(prise.statut, 0);
  const auto reponses_prise = lignes(prise.sortie);
  // The walk must be the same up to the last answer, which turns from -2 to -1.
  EXPECT_EQ(std::vector<std::string>(reponses_prise.begin(), reponses_prise.end() - 1),
            std::vector<std::string>(reponses.begin(), reponses.end() - 1));
  EXPECT_EQ(reponses_prise.back(), "-1");
  EXPECT_NE(prise.erreur.find("partie 1 gagnée au bout de 100 rondes\n"), std::string::npos);
  EXPECT_NE(prise.erreur.find("\nSCORE TOTAL 10\n"), std::string::npos);
}

TEST_F(Arbitre, DeplacementInterditArreteTout) {
  // A file already in place shows whether an aborted game overwrites it.
  std::ofstream(dossier_ / "trace.html") << "ancienne";
  const Resultat r = juge({"4", "1"}, "3 17\n5 17\n");
  EXPECT_EQ(r.statut, 1);
  EXPECT_EQ(r.sortie, "4 1\n1\n");
  EXPECT_EQ(r.erreur,
            "Partie 1/1\n"
            "voleur à 1:Duroc\tgendarmes à 3:Mirabeau\t17:Mairie d'Issy\t\n"
            "déplacement non autorisé (hors voisinage) [ 3 17 ] vers [ 5 17 ]\n");
  EXPECT_EQ(lit_fichier(dossier_ / "trace.html"), "ancienne");
}

TEST_F(Arbitre, DeplacementInterditDansUnePartieSuivante) {
  // Première partie complète, puis un saut de deux stations dans la seconde.
  const Resultat r = juge({"5"}, repete(GARES, 100) + "8 17\n8 17\n4 17\n");
  EXPECT_EQ(r.statut, 1);
  // In a series of 1000 games the log has no line per round, unlike a single game.
  EXPECT_EQ(r.erreur,
            "Partie 1/1000\npartie 1 perdue au bout de 100 rondes\nPartie 2/1000\n"
            "déplacement non autorisé (hors voisinage) [ 8 17 ] vers [ 4 17 ]\n");
  // No trace is written even though the first game was completed.
  EXPECT_FALSE(trace_existe());
}

TEST_F(Arbitre, DeplacementsPermis) {
  // Rester, partager une station, échanger les stations : tout est permis.
  // Le voleur part de Cardinal-Lemoine (5), loin, et fuit.
  const Resultat r = juge({"4", "5"}, "3 9\n9 3\n9 9\n3 9\n3 3\n" + repete("3 3\n", 95));
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(lignes(r.sortie).size(), 101u);
}

TEST_F(Arbitre, TousLesAutresModesJouentCommeLeCinq) {
  const std::string entree = repete(GARES, 100);
  const Resultat cinq = juge({"5", "40"}, entree);
  for (std::string mode : {"7", "-3"}) {
    const Resultat autre = juge({mode, "40"}, entree);
    // substr(3) removes "5 1", so apart from the mode number the whole output must match.
    EXPECT_EQ(autre.sortie, mode + " 1" + cinq.sortie.substr(3));
    EXPECT_EQ(autre.erreur, cinq.erreur);
  }
}

namespace {

// Candidat programmé : les deux gendarmes foncent vers le voleur par un plus
// court chemin (distances de référence), chacun avec son propre départage.
struct Chasseurs {
  int g1 = 89, g2 = 158;
  int pas(int depuis, int cible, bool dernier) {
    const auto& d = distances_reference();
    // Starting from depuis, a hunter already on the target stays put. With dernier, equal
    // distances go to the later neighbour, so the two hunters can take different routes.
    int choix = depuis;
    for (int v : graph[depuis])
      if (d[v][cible] < d[choix][cible] || (dernier && d[v][cible] == d[choix][cible])) choix = v;
    return choix;
  }
  std::string coup(int voleur) {
    g1 = pas(g1, voleur, false);
    g2 = pas(g2, voleur, true);
    return std::to_string(g1) + ' ' + std::to_string(g2) + '\n';
  }
};

struct Bilan {
  int score = 0, gagnees = 0, perdues = 0, rondes_premiere = 0;
  Resultat resultat;
};

Bilan serie_complete(const std::string& mode, const std::filesystem::path& dossier) {
  Dialogue d({BREVANO_CHEMIN, mode}, dossier);
  Bilan b;
  EXPECT_EQ(d.lit_ligne(), mode + " 1000");
  for (int p = 0; p < 1000; ++p) {
    Chasseurs c;
    // Must match the starting stations in Chasseurs, since its first coup moves on from there.
    d.envoie("89 158\n");
    for (int ronde = 0;; ++ronde) {
      const auto reponse = d.lit_ligne();
      if (!reponse) {
        ADD_FAILURE() << "sortie interrompue, partie " << p;
        b.resultat = d.termine();
        return b;
      }
      const int r = std::stoi(*reponse);
      if (r < 0) {
        if (p == 0) b.rondes_premiere = ronde + 1;
        if (r == -1) {
          // ronde counts from 0, so a catch on the first answer is worth 1000.
          b.score += (100 - ronde) * 10;
          ++b.gagnees;
        } else {
          EXPECT_EQ(ronde, 99);
          ++b.perdues;
        }
        // Nothing is sent after a final answer: the next move opens the next game.
        break;
      }
      d.envoie(c.coup(r));
    }
  }
  b.resultat = d.termine();
  return b;
}

}  // namespace

TEST_F(Arbitre, SeriesCompletesContreUnCandidatProgramme) {
  for (std::string mode : {"4", "5"}) {
    const Bilan b = serie_complete(mode, dossier_.chemin());
    const Resultat& r = b.resultat;
    EXPECT_EQ(r.statut, 0) << mode;
    // The dialogue consumed the answers as they came, so nothing may be left after the last game.
    EXPECT_EQ(r.sortie, "");
    EXPECT_GT(b.gagnees, 0) << mode;
    const auto journal = lignes(r.erreur);
    // 1000 headers, one line per lost game, then trace and score; won games add no line.
    ASSERT_EQ(journal.size(), 1000u + b.perdues + 2) << mode;
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.rfind("Partie ", 0) == 0; }),
              1000);
    EXPECT_EQ(journal.end()[-2], "trace de la première partie écrite sur trace.html");
    // The score recomputed from the answers must equal the judge's own.
    EXPECT_EQ(journal.back(), "SCORE TOTAL " + std::to_string(b.score));
    const std::string page = lit_fichier(dossier_ / "trace.html");
    // From the table on, the page has one line per round of the first game and two more.
    EXPECT_EQ(static_cast<int>(lignes(page.substr(page.find("<table>"))).size()),
              b.rondes_premiere + 2)
        << mode;
  }
}
