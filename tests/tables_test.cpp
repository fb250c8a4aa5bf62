// Distances, stations suivantes et stations terminales.
#include "commun/tables.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/outils/reference.h"

// Compares the routing tables with reference data and fixed values: distances first, then next
// hops, walked and counted against those distances, then terminal flags and the list of remaining
// stations.
class Tables : public ::testing::Test {
 protected:
  void SetUp() override { construit_tables_une_fois(); }
};

TEST_F(Tables, DistancesEgalesALaReference) {
  int plus_grande = 0;
  for (int a = 0; a < NB_STATIONS; ++a) {
    for (int b = 0; b < NB_STATIONS; ++b) {
      ASSERT_EQ(dist[a][b], distances_reference()[a][b]) << a << " -> " << b;
      plus_grande = std::max(plus_grande, dist[a][b]);
    }
  }
  EXPECT_EQ(plus_grande, 34);
  EXPECT_EQ(dist[246][274], 34);
  EXPECT_EQ(dist[274][246], 34);
}

TEST_F(Tables, SuivMeneAuBoutEnDistSauts) {
  for (int a = 0; a < NB_STATIONS; ++a) {
    EXPECT_EQ(suiv[a][a], a);
    for (int b = 0; b < NB_STATIONS; ++b) {
      // The walk gives up at 35 hops, one past the longest distance, so a loop in suiv fails the
      // assertion instead of hanging.
      int s = a, pas = 0;
      while (s != b && pas <= 34) s = suiv[s][b], ++pas;
      ASSERT_EQ(pas, dist[a][b]) << a << " -> " << b;
    }
  }
}

TEST_F(Tables, DepartageParLOrdreDeLaRecherche) {
  // Opposite directions need not mirror each other: 0 heads for 285 by 282, while 285 heads for 0
  // by 4.
  EXPECT_EQ(suiv[0][285], 282);
  EXPECT_EQ(suiv[285][0], 4);
  EXPECT_EQ(suiv[40][57], 58);
}

TEST_F(Tables, StationsTerminales) {
  std::set<int> terminales;
  for (int s = 0; s < NB_STATIONS; ++s) {
    ASSERT_TRUE(term[s] == 0 || term[s] == 1);
    if (term[s]) terminales.insert(s);
  }
  EXPECT_EQ(terminales, terminales_reference());
  ASSERT_EQ(bonnes_stations.size(), 197u);
  EXPECT_TRUE(std::is_sorted(bonnes_stations.begin(), bonnes_stations.end()));
  EXPECT_EQ(bonnes_stations[1], 1);
  // Index and number diverge by here because a terminal station below 9 is left out.
  EXPECT_EQ(bonnes_stations[8], 9);
  for (int s : bonnes_stations) EXPECT_FALSE(term[s]);
  EXPECT_TRUE(term[220]) << "Maison Blanche : ses deux branches sont mortes";
  EXPECT_TRUE(term[224]);
  EXPECT_FALSE(term[106]);
}
