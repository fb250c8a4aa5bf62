// trace.html à travers le vrai juge : la page octet pour octet, adresses
// comprises, et les cas où elle ne doit pas être écrite.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/outils/processus.h"

namespace {

// Builds the expected page as one string, then runs the judge in a temporary folder and compares
// what it left there. The head, one trace for each piece and the table are glued together in page
// order, so a single byte out of place fails the comparison. The fixture's folder links the two
// halves: the judge runs in it, and the page is read back from it, so a run must come before a
// read. The last two tests put something in the page's way first, to see what survives.
std::string indente(int espaces, const std::string& morceau) {
  return std::string(static_cast<std::size_t>(espaces), ' ') + morceau;
}

const std::string BASE = "https://cdn.jsdelivr.net/npm/jsmaps@0.0.15/library/";
const std::string OSM =
    "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap contributors</a>.";
// Must stay below OSM: constants of one source file are initialised from top to bottom, and this
// one copies the text of OSM.
const std::string MAPQUEST =
    OSM +
    " Tiles courtesy of <a href=\"https://www.mapquest.com/\" target=\"_blank\">MapQuest</a> "
    "<img src=\"https://developer.mapquest.com/content/osm/mq_logo.png\">";

// Everything that comes before the first trace. The fragments are joined by their leading spaces
// alone, without any line break, so this whole part of the page is one line.
std::string entete_attendue() {
  std::string e =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">";
  e += indente(2, "<head>") + indente(4, "<title>Example</title>") +
       indente(
           4, "<style>html, body, #map {width:100%;height: 100%; margin: 0; padding: 0;}</style>") +
       indente(4, "<link type=\"text/css\" rel=\"stylesheet\" href=\"" + BASE +
                      "native/core.native.css\" />");
  for (std::string fichier :
       {"core.abstract.js", "core.abstract-helper.js", "core.js", "native/core.native.js",
        "native/core.native-ui.js", "native/core.native-helper.js", "native/core.native-marker.js",
        "native/core.native-infoWindow.js", "native/core.native-vector.js"}) {
    e += indente(4, "<script src=\"" + BASE + fichier + "\" type=\"text/javascript\">") +
         indente(4, "</script>");
  }
  // The addTileLayer calls carry no indentation, unlike their neighbours; adding some for neatness
  // would break the byte comparison.
  e += indente(2, "</head>") + indente(2, "<body>") +
       indente(4, "<script type='text/javascript'>") + indente(4, "jsMaps.loader(function (){") +
       indente(8, "var tiles = new jsMaps.Native.Tiles();") +
       "tiles.addTileLayer(\"https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png\",['a','b','c'],'" +
       OSM + "','OpenStreetMap');" +
       "tiles.addTileLayer(\"https://{s}.mqcdn.com/tiles/1.0.0/map/{z}/{x}/{y}.png\","
       "['otile1','otile2','otile3','otile4'],'" +
       MAPQUEST + "','Map Quest');" +
       "tiles.addTileLayer(\"https://{s}.mqcdn.com/tiles/1.0.0/sat/{z}/{x}/{y}.jpg\","
       "['oatile1','oatile2','oatile3','oatile4'],'" +
       MAPQUEST + "','Map Quest Satellite',19);";
  // Each pair is an indentation width and the fragment that follows it, appended in this order by
  // the loop below.
  const std::pair<int, const char*> init[] = {{8, "var map = jsMaps.api.init("},
                                              {16, "'#map',"},
                                              {16, "'native',"},
                                              {16, "{"},
                                              {20, "center: {"},
                                              {24, "latitude: 48.852829922,"},
                                              {24, "longitude: 2.341831966"},
                                              {20, "},"},
                                              {20, "zoom: 12,"},
                                              {20, "mouse_scroll: true,"},
                                              {20, "zoom_control: true,"},
                                              {20, "map_type: true"},
                                              {16, "},tiles"},
                                              {8, ");"}};
  for (const auto& [espaces, morceau] : init) e += indente(espaces, morceau);
  return e;
}

// The piece number only serves to name the variable, polyLine0 for piece 0. Each point in points
// must bring its own trailing comma, the last one included, since nothing is added before the
// closing bracket.
std::string trace_attendue(int piece, const std::string& points, const std::string& couleur) {
  const std::string n = std::to_string(piece);
  return " var polyLine" + n + " = [" + points + indente(8, "];") +
         indente(8, "jsMaps.api.polyLine(map,{") + indente(12, "path: polyLine" + n + ",") +
         indente(12, "strokeColor: '" + couleur + "',") + indente(12, "strokeOpacity: 1.0,") +
         indente(12, "strokeWeight: 4,") + indente(8, "});");
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder
// member and no test reads a page left by another.
class Rapport : public ::testing::Test {
 protected:
  Resultat juge(const std::vector<std::string>& arguments, const std::string& entree) {
    return execute_juge(arguments, entree, dossier_.chemin());
  }
  std::string page() { return lit_fichier(dossier_ / "trace.html"); }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Rapport, PageDUnePartieCourteOctetPourOctet) {
  // Duroc (1) pris à la ronde 2 par le gendarme 1 venu de Ségur (294) ;
  // le gendarme 2 reste à Boulogne-Jean-Jaurès (0).
  const Resultat r = juge({"4", "1"}, "294 0\n1 0\n");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // Each trace has one point per table row. Gendarme k is drawn k times 0.0003 degrees off its
  // station on both axes: on Duroc (48.846849, 2.316937) the thief sits exactly there while
  // gendarme 1 is at 48.847149, 2.317237; gendarme 2, on station 0 (48.84228, 2.238863), is
  // shifted by 0.0006 to 48.842880, 2.239463. Pieces sharing a station therefore don't share a
  // point.
  const std::string attendu =
      entete_attendue() +
      trace_attendue(0, "{lat: 48.846849,lng: 2.316937},{lat: 48.846849,lng: 2.316937},",
                     "#FF0000") +
      trace_attendue(1, "{lat: 48.847366,lng: 2.307702},{lat: 48.847149,lng: 2.317237},",
                     "#0066FF") +
      trace_attendue(2, "{lat: 48.842880,lng: 2.239463},{lat: 48.842880,lng: 2.239463},",
                     "#00FF00") +
      indente(4, "});</script><div id='map'></div></body></html>") +
      "<table><tr><th>voleur</th><th>gendarme</th><th>gendarme</th></tr>\n"
      "<tr><td>Duroc</td><td>Ségur</td><td>Boulogne-Jean-Jaurès</td></tr>\n"
      "<tr><td>Duroc</td><td>Duroc</td><td>Boulogne-Jean-Jaurès</td></tr>\n"
      "</table>\n";
  EXPECT_EQ(page(), attendu);
}

TEST_F(Rapport, RemplaceLaPageExistanteEtGardeLesApostrophes) {
  // The temporary stream closes at the end of this statement, so the filler is on disk before the
  // judge starts. If the page were written over it without truncation, a tail of x would remain,
  // which the last check looks for.
  std::ofstream(dossier_ / "trace.html") << std::string(100000, 'x');
  // Les gendarmes restent sur des stations terminales, où le voleur ne va
  // jamais : la partie est perdue en 100 rondes.
  std::string entree;
  for (int i = 0; i < 100; ++i) entree += "17 8\n";
  ASSERT_EQ(juge({"5", "3"}, entree).statut, 0);
  // Only the table is split into lines. Without a table, find gives npos and substr throws, which
  // fails the test.
  const auto table = lignes(page().substr(page().find("<table>")));
  ASSERT_EQ(table.size(), 102u);  // en-tête, 100 rondes, fin
  // Cutting at the first closing cell drops the thief's name, so the check holds wherever the
  // thief stands. The apostrophe of Mairie d'Issy must come out as is, not as an HTML entity.
  EXPECT_EQ(table[1].substr(table[1].find("</td>")),
            "</td><td>Mairie d'Issy</td><td>Boulogne Pont de Saint-Cloud</td></tr>");
  EXPECT_EQ(page().find("xxxx"), std::string::npos);
}

TEST_F(Rapport, PageIllisibleSignaleeSansPerdreLeScore) {
  // A folder of that name makes opening the page for writing fail.
  std::filesystem::create_directory(dossier_ / "trace.html");
  Resultat r = juge({"4", "1"}, "294 0\n1 0\n");
  EXPECT_EQ(r.statut, 0);
  // at() throws if the journal is too short, so a missing line fails the test instead of reading
  // past the end. The message comes just before the score, which must still be the last word on a
  // run that ends with status 0.
  EXPECT_EQ(lignes(r.erreur).at(3), "impossible d'écrire trace.html : c'est un répertoire");
  EXPECT_EQ(lignes(r.erreur).at(4), "SCORE TOTAL 990");

  // remove only deletes an empty folder, which this one still is.
  std::filesystem::remove(dossier_ / "trace.html");
  // /dev/full can be opened but refuses every write with ENOSPC, so this exercises a failure while
  // writing, where the folder above exercised one at opening.
  std::filesystem::create_symlink("/dev/full", dossier_ / "trace.html");
  r = juge({"4", "1"}, "294 0\n1 0\n");
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(lignes(r.erreur).at(3), "impossible d'écrire trace.html : plus de place sur le disque");
  EXPECT_EQ(lignes(r.erreur).at(4), "SCORE TOTAL 990");
}
