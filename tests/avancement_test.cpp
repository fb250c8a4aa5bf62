// Les morceaux de brevano-duel qui se testent sans processus : où en est
// un questionnaire d'après les octets du juge, la ligne d'avancement, et le
// bilan accordé en nombre.
#include "duel/avancement.h"

#include <gtest/gtest.h>

#include "lecture/bilan.h"
#include "lecture/questionnaire.h"
#include "terminal/accords.h"
#include "terminal/barre.h"

TEST(Questionnaire, LesOctetsDuJugeDisentLaQuestion) {
  struct Cas {
    int mode;
    long long octets;
    long long numero;  // 0 : aucune question encore
    std::string texte;
  };
  // Byte counts add up from the opening line: "1 90601\n" is 8 and "0 0\n" 4 more, so in mode 2
  // the second question is complete at 16 and not at 15. The sum 8 + 10 * 4 + 90 * 5 + 201 * 6
  // covers "0 0" to "0 300", grouped by the width of the second number: 301 questions. A billion
  // bytes stays at the last question.
  const Cas cas[] = {
      {1, 8, 0, ""},      // « 1 90601\n » seulement
      {1, 12, 1, "0 0"},  // + « 0 0\n »
      {2, 15, 1, "0 0"},  // question 2 pas encore finie
      {2, 16, 2, "0 1"},
      {1, 8 + 10 * 4 + 90 * 5 + 201 * 6, 301, "0 300"},
      {1, 1'000'000'000, 90601, "300 300"},
      {3, 6 + 2, 1, "0"},  // « 3 301\n0\n »
      {3, 6 + 10 * 2 + 1 * 3, 11, "10"},
  };
  for (const Cas& c : cas) {
    const auto q = question_posee(c.mode, c.octets);
    if (c.numero == 0) {
      EXPECT_FALSE(q) << c.octets;
      continue;
    }
    ASSERT_TRUE(q) << c.octets;
    EXPECT_EQ(q->numero, c.numero) << c.octets;
    EXPECT_EQ(q->texte, c.texte) << c.octets;
    EXPECT_EQ(q->total, c.mode == 3 ? 301 : 90601);
  }
  // Mode 4 is a game, which has no question to report.
  EXPECT_FALSE(question_posee(4, 100));
}

TEST(Avancement, LaLigneTientDansLeTerminal) {
  for (int largeur : {20, 40, 80, 200}) {
    const std::string l = ligne_d_avancement(0.5, 30, "question 45301/90601", largeur);
    int colonnes = 0;
    // Block characters take several bytes, so only bytes that start a character are counted.
    for (char c : l) colonnes += (c & 0xC0) != 0x80;
    // Strictly below: at least one column stays free.
    EXPECT_LT(colonnes, largeur) << l;
    EXPECT_NE(l.find("50 %"), std::string::npos) << l;
  }
  EXPECT_EQ(ligne_d_avancement(0.5, 30, "", 200).substr(0, 1), "[");
  // 30 s for a quarter leaves 90 s for the rest.
  EXPECT_NE(ligne_d_avancement(0.25, 30, "", 200).find("0:30, reste ~1:30"), std::string::npos);
  // An unknown share shows neither bar nor percentage, only the time.
  EXPECT_EQ(ligne_d_avancement(-1, 75, "", 80), "1:15");
}

TEST(Bilan, LesPartiesSAccordentEnNombre) {
  struct Cas {
    int perdues;
    std::string attendu;
  };
  const Cas cas[] = {
      {0, "1000 parties jouées sur 1000 : 1000 gagnées, aucune perdue"},
      {1, "1000 parties jouées sur 1000 : 999 gagnées, 1 perdue"},
      {2, "1000 parties jouées sur 1000 : 998 gagnées, 2 perdues"},
      {999, "1000 parties jouées sur 1000 : 1 gagnée, 999 perdues"},
  };
  Cadre jeu;
  jeu.mode = 4;
  for (const Cas& c : cas) {
    Fins f;
    f.suivi.parties_jouees = f.suivi.parties_prevues = 1000;
    f.suivi.parties_perdues = c.perdues;
    // Each won game scores 900, a catch in round 11 since (100 - 10) * 10 = 900; the average is
    // therefore 11,0 whatever the number of losses here.
    f.suivi.ligne_score = "SCORE TOTAL " + std::to_string((1000 - c.perdues) * 900);
    const Bilan b = fait_bilan(f, jeu, {}, nullptr);
    EXPECT_NE(b.texte().find(c.attendu + ", prise en 11,0 rondes en moyenne"), std::string::npos)
        << b.texte();
    EXPECT_EQ(b.verdict, "termine");
  }
  // A single lost game checks the singular and the wording for no win.
  Fins une;
  une.suivi.parties_jouees = une.suivi.parties_prevues = 1;
  une.suivi.parties_perdues = 1;
  une.suivi.ligne_score = "SCORE TOTAL 0";
  EXPECT_NE(fait_bilan(une, jeu, {}, nullptr)
                .texte()
                .find("1 partie jouée sur 1 : aucune gagnée, 1 perdue"),
            std::string::npos);
}
