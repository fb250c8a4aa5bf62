// Le canal du guet : chaque ligne écrite se relit telle quelle, un texte du
// programme n'y ajoute ni champ ni ligne, et toute ligne hors de la
// grammaire est refusée (jamais devinée).
#include "brevano/canal_du_guet.h"

#include <gtest/gtest.h>

namespace {

// Two lines count as equal when guet::ecrit gives them the same text, so no comparison field by
// field is needed. Values that differ only by a character ecrit replaces, such as a tab against a
// space, therefore compare equal.
bool pareilles(const guet::Ligne& a, const guet::Ligne& b) {
  return guet::ecrit(a) == guet::ecrit(b);
}

}  // namespace

TEST(CanalDuGuet, ChaqueLigneSeRelitTelleQuelle) {
  const guet::Ligne lignes[] = {
      guet::Question{3, "0 2", "debug: x=1"},
      guet::Attente{{303, "1 1", "17"}},
      guet::Ronde{2, 5},
      guet::Position{1000, 100},
      guet::Interdit{2, "224 (Porte de Vincennes)", "105 (Nation)", "1 (A), 2 (B)"},
      guet::Fin{"question 3 (« 0 2 »)"},
      guet::Longue{1048576, "partie 1, ronde 1"},
      guet::Illisible{1, 3, 1, "debug x"},
  };
  for (const auto& l : lignes) {
    const std::string texte = guet::ecrit(l);
    ASSERT_EQ(texte.back(), '\n');
    // lit takes the line without its final newline, hence the check on back() before dropping one
    // character.
    const auto relue = guet::lit(std::string_view(texte).substr(0, texte.size() - 1));
    ASSERT_TRUE(relue) << texte;
    EXPECT_EQ(relue->index(), l.index()) << texte;
    EXPECT_TRUE(pareilles(*relue, l)) << texte;
  }
  // The round trip alone would still pass if ecrit and lit shared the same mistake, so two lines
  // are pinned byte for byte.
  EXPECT_EQ(guet::ecrit(guet::Ronde{2, 5}), "ronde\t2\t5\n");
  EXPECT_EQ(guet::ecrit(guet::Question{3, "0 2", "a"}), "question\t3\t0 2\ta\n");
}

TEST(CanalDuGuet, UnTexteDuProgrammeNAjouteNiChampNiLigne) {
  // Tab separates fields and newline ends the line, so each becomes one space, while the carriage
  // return goes through unchanged.
  const std::string texte = guet::ecrit(guet::Question{1, "0 0", "a\tb\nc\r"});
  EXPECT_EQ(texte, "question\t1\t0 0\ta b c\r\n");
  const auto relue = guet::lit(std::string_view(texte).substr(0, texte.size() - 1));
  ASSERT_TRUE(relue);
  EXPECT_EQ(std::get<guet::Question>(*relue).recue, "a b c\r");
  // Two tabs become two spaces: the last field keeps its length and the line still has five
  // fields.
  EXPECT_EQ(guet::ecrit(guet::Illisible{1, 1, 2, "\t\t"}), "illisible\t1\t1\t2\t  \n");
}

TEST(CanalDuGuet, LaPositionSEcritSansAllocationCommeLesAutres) {
  for (const auto& [partie, ronde] : {std::pair{1L, 1L}, {1000L, 100L}, {12L, 7L}}) {
    char texte[64];
    const std::size_t n = guet::ecrit_position(texte, partie, ronde);
    // The string is built from the returned length n, so the buffer needs no terminating zero. The
    // longest case, 1000 and 100, takes 18 bytes of the 64.
    EXPECT_EQ(std::string(texte, n), guet::ecrit(guet::Position{{partie, ronde}}));
  }
}

TEST(CanalDuGuet, UneLigneHorsDeLaGrammaireEstRefusee) {
  // Each entry breaks one rule: field count, zero or negative number, trailing letter, number
  // outside its range, keyword case. The last holds twenty nines, beyond any 64-bit integer.
  for (const char* ligne : {"",
                            "question",
                            "question\t1\t0 0",
                            "question\tx\t0 0\tr",
                            "question\t1\t0 0\tr\tde trop",
                            "ronde\t2",
                            "ronde\t2\t0",
                            "ronde\t-1\t3",
                            "ronde\t2\t3x",
                            "position\t\t1",
                            "interdit\t3\ta\tb\tc",
                            "interdit\t1\ta\tb",
                            "fin",
                            "fin\ta\tb",
                            "longue\tbeaucoup\tici",
                            "illisible\t1\t1\t3\tx",
                            "illisible\t1\t1\t1",
                            "inconnu\t1",
                            "Ronde\t1\t1",
                            "ronde\t99999999999999999999\t1"}) {
    EXPECT_FALSE(guet::lit(ligne)) << ligne;
  }
}
