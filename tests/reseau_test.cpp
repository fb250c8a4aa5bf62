// Le réseau : listes de voisins dans leur ordre stocké, noms et coordonnées.
#include "commun/reseau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "commun/stations.h"

// Checks the network's constant tables, all indexed by the same station number from 0 to 300:
// neighbour lists, names, latitudes and longitudes. General rules are tested over the whole
// tables, and exact values on a few chosen stations.
TEST(Reseau, ListesSymetriquesSansBoucleNiDoublon) {
  ASSERT_EQ(graph.size(), 301u);
  int entrees = 0;
  for (int a = 0; a < NB_STATIONS; ++a) {
    entrees += static_cast<int>(graph[a].size());
    for (int b : graph[a]) {
      // These bounds stop the test before b is used as an index into graph below.
      ASSERT_GE(b, 0);
      ASSERT_LT(b, NB_STATIONS);
      EXPECT_NE(a, b);
      EXPECT_EQ(std::count(graph[a].begin(), graph[a].end(), b), 1);
      EXPECT_EQ(std::count(graph[b].begin(), graph[b].end(), a), 1) << a << " -- " << b;
    }
  }
  // Each link is stored at both ends: 722 entries make 361 links.
  EXPECT_EQ(entrees, 722);
}

TEST(Reseau, RepartitionDesDegres) {
  std::map<std::size_t, int> degres;
  for (const auto& voisins : graph) ++degres[voisins.size()];
  // The counts add up to 301 stations, and the degrees to 22 + 424 + 60 + 132 + 30 + 30 + 24 = 722
  // entries.
  const std::map<std::size_t, int> attendu{{1, 22}, {2, 212}, {3, 20}, {4, 33},
                                           {5, 6},  {6, 5},   {8, 3}};
  EXPECT_EQ(degres, attendu);
}

// Vector equality depends on order, so it catches a swap that the symmetry and degree tests let
// through.
TEST(Reseau, OrdreStockeDesListes) {
  EXPECT_EQ(graph[0], (std::vector<int>{8, 4, 282}));
  EXPECT_EQ(graph[8], (std::vector<int>{0}));
  EXPECT_EQ(graph[300], (std::vector<int>{3, 7, 299}));
  EXPECT_EQ(graph[89], (std::vector<int>{87, 170, 192, 190, 20, 22, 43, 1}));
  EXPECT_EQ(graph[285], (std::vector<int>{282, 279, 299, 4}));
}

TEST(Stations, NomsOctetPourOctet) {
  EXPECT_STREQ(nom_station[11], "Goncourt (H\xc3\xb4pital Saint-Louis)");
  // 30 characters but 31 bytes, as ô takes two in UTF-8.
  EXPECT_EQ(std::strlen(nom_station[11]), 31u);
  EXPECT_STREQ(nom_station[12], "Telegraphe");
  // The literal is cut because a hexadecimal escape swallows every hex digit after it, and the
  // next letter, e, is one.
  EXPECT_STREQ(nom_station[148],
               "Champs-Elys\xc3\xa9"
               "es-Cl\xc3\xa9menceau");
  EXPECT_EQ(std::strlen(nom_station[200]), 57u);
  for (int s = 0; s < NB_STATIONS; ++s) {
    EXPECT_LE(std::strlen(nom_station[s]), 57u);
    for (int t = 0; t < s; ++t) EXPECT_STRNE(nom_station[s], nom_station[t]);
  }
}

TEST(Stations, CoordonneesDansLesBornes) {
  struct Ligne {
    int station;
    double lat, lng;
  };
  // These samples include the stations that reach the bounds tested below: 44 the highest
  // latitude, 246 the lowest latitude and highest longitude, 8 the lowest longitude.
  for (const Ligne& l :
       {Ligne{0, 48.84228, 2.238863}, Ligne{1, 48.846849, 2.316937}, Ligne{8, 48.84068, 2.228314},
        Ligne{44, 48.946111, 2.362045}, Ligne{246, 48.768111, 2.46565}}) {
    EXPECT_EQ(latitude[l.station], l.lat) << l.station;
    EXPECT_EQ(longitude[l.station], l.lng) << l.station;
  }
  for (int s = 0; s < NB_STATIONS; ++s) {
    EXPECT_GE(latitude[s], 48.768111);
    EXPECT_LE(latitude[s], 48.946111);
    EXPECT_GE(longitude[s], 2.228314);
    EXPECT_LE(longitude[s], 2.46565);
  }
}
