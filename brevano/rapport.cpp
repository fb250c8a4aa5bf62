/*
 * Builds an HTML page from the recorded positions by writing fixed text fragments around generated
 * ones. The script opened by osm_A stays open while one polyline per piece is added, and osm_C
 * closes it before the table of rounds is written. The game must have filled trace before dump_log
 * runs, and the outcome, good or bad, ends as one line in the journal.
 */
#include "brevano/rapport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "brevano/ligne.h"
#include "commun/stations.h"

std::vector<int> trace[3];

// La bibliothèque jsMaps 0.0.15 telle que publiée sur npm.
#define BASE_JSMAPS "https://cdn.jsdelivr.net/npm/jsmaps@0.0.15/"
// Works by joining adjacent literals, so fichier must be a string literal and not a variable.
#define SCRIPT(fichier)                               \
  "    <script src=\"" BASE_JSMAPS "library/" fichier \
  "\" type=\"text/javascript\">"                      \
  "    </script>"
// This text lands inside single-quoted JavaScript strings in osm_A: an apostrophe here would end
// the string and break the whole script.
#define ATTRIBUTION_OSM \
  "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap contributors</a>."
#define ATTRIBUTION_MAPQUEST                                  \
  ATTRIBUTION_OSM                                             \
  " Tiles courtesy of <a href=\"https://www.mapquest.com/\" " \
  "target=\"_blank\">MapQuest</a> "                           \
  "<img src=\"https://developer.mapquest.com/content/osm/mq_logo.png\">"

// Written with fputs, never as a printf format, since its CSS holds bare percent signs such as
// 100%. The page head is a single line without any line break, so a // comment in its JavaScript
// would swallow all that follows. It ends inside the loader callback, where the polylines can
// still see map.
const char* const osm_A =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">"
    "  <head>"
    "    <title>Example</title>"
    "    <style>html, body, #map {width:100%;height: 100%; margin: 0; padding: 0;}</style>"
    "    <link type=\"text/css\" rel=\"stylesheet\" href=\"" BASE_JSMAPS
    "library/native/core.native.css\" />"       //
    SCRIPT("core.abstract.js")                  //
    SCRIPT("core.abstract-helper.js")           //
    SCRIPT("core.js")                           //
    SCRIPT("native/core.native.js")             //
    SCRIPT("native/core.native-ui.js")          //
    SCRIPT("native/core.native-helper.js")      //
    SCRIPT("native/core.native-marker.js")      //
    SCRIPT("native/core.native-infoWindow.js")  //
    SCRIPT("native/core.native-vector.js")      //
    "  </head>"
    "  <body>"
    "    <script type='text/javascript'>"
    "    jsMaps.loader(function (){"
    "        var tiles = new jsMaps.Native.Tiles();"
    "tiles.addTileLayer(\"https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png\","
    "['a','b','c'],'" ATTRIBUTION_OSM
    "','OpenStreetMap');"
    "tiles.addTileLayer(\"https://{s}.mqcdn.com/tiles/1.0.0/map/{z}/{x}/{y}.png\","
    "['otile1','otile2','otile3','otile4'],'" ATTRIBUTION_MAPQUEST
    "','Map Quest');"
    "tiles.addTileLayer(\"https://{s}.mqcdn.com/tiles/1.0.0/sat/{z}/{x}/{y}.jpg\","
    "['oatile1','oatile2','oatile3','oatile4'],'" ATTRIBUTION_MAPQUEST
    "','Map Quest Satellite',19);"
    "        var map = jsMaps.api.init("
    "                '#map',"
    "                'native',"
    "                {"
    "                    center: {"
    "                        latitude: 48.852829922,"
    "                        longitude: 2.341831966"
    "                    },"
    "                    zoom: 12,"
    "                    mouse_scroll: true,"
    "                    zoom_control: true,"
    "                    map_type: true"
    "                },tiles"
    "        );";

const char* const osm_B0 = " var polyLine%i = [";
// One point, with six decimals: 48.85 and 2.34 give {lat: 48.850000,lng: 2.340000}, and the
// trailing comma is valid in a JavaScript array. %f follows the C locale, and JavaScript needs a
// decimal point, not a comma.
const char* const osm_B1 = "{lat: %f,lng: %f},";
// Takes the piece number, the colour and the line width in that order; the number must be the one
// given to osm_B0, as it names the same variable.
const char* const osm_B2 =
    "        ];        jsMaps.api.polyLine(map,{            path: polyLine%i,"
    "            strokeColor: '%s',            strokeOpacity: 1.0,"
    "            strokeWeight: %i,        });";
const char* const osm_C = "    });</script><div id='map'></div></body></html>";

namespace {

const char* const COULEURS[3] = {"#FF0000", "#0066FF", "#00FF00"};
// In degrees, added to both coordinates once per piece index: the thief stays on the true
// position, the gendarmes are moved by 0.0003 and 0.0006, so that tracks sharing a stretch stay
// visible side by side.
constexpr double DECALAGE = 0.0003;

void ecrit_trace(std::FILE* page, int piece) {
  std::fprintf(page, osm_B0, piece);
  const double decalage = piece * DECALAGE;
  for (int k : trace[piece]) {
    std::fprintf(page, osm_B1, latitude[k] + decalage, longitude[k] + decalage);
  }
  std::fprintf(page, osm_B2, piece, COULEURS[piece], 4);
}

void ecrit_tableau(std::FILE* page) {
  std::fputs("<table><tr><th>voleur</th><th>gendarme</th><th>gendarme</th></tr>\n", page);
  // The thief's track sets the number of rows, so both other tracks must be at least as long, or
  // piece[i] reads past their end.
  for (std::size_t i = 0; i < trace[0].size(); ++i) {
    std::fputs("<tr>", page);
    for (const auto& piece : trace) std::fprintf(page, "<td>%s</td>", nom_station[piece[i]]);
    std::fputs("</tr>\n", page);
  }
  std::fputs("</table>\n", page);
}

// Gives the usual file errors a wording of their own and leaves the others to strerror.
std::string raison(int erreur) {
  switch (erreur) {
    case EACCES:
    case EPERM: return "permission refusée";
    case EISDIR: return "c'est un répertoire";
    case ENOSPC: return "plus de place sur le disque";
    case EROFS: return "système de fichiers en lecture seule";
    default: return std::strerror(erreur);
  }
}

}  // namespace

void dump_log(std::ostream& journal) {
  std::FILE* page = std::fopen("trace.html", "w");
  if (page == nullptr) {
    ecrit_ligne(journal, "impossible d'écrire trace.html : " + raison(errno));
    return;
  }
  // ferror tells that a write failed but not why. Clearing errno here keeps an older, unrelated
  // code from being reported as the reason; if it is still 0 after a failure, EIO stands in.
  errno = 0;
  std::fputs(osm_A, page);
  for (int piece = 0; piece < 3; ++piece) ecrit_trace(page, piece);
  std::fputs(osm_C, page);
  ecrit_tableau(page);
  // Une écriture ratée peut ne se révéler qu'à la fermeture (disque plein).
  int erreur = std::ferror(page) ? (errno ? errno : EIO) : 0;
  // fclose comes first in the condition, so the file is closed even after a failed write, and the
  // earlier error is then the one kept.
  if (std::fclose(page) != 0 && erreur == 0) erreur = errno ? errno : EIO;
  if (erreur != 0) {
    ecrit_ligne(journal, "impossible d'écrire trace.html : " + raison(erreur));
    return;
  }
  ecrit_ligne(journal, "trace de la première partie écrite sur trace.html");
}
