/*
 * Turns a replay into the text of an HTML page. One helper gathers the network and either the
 * games or the wrong answers as JSON, another sums up the result in a sentence, and page_revue
 * sets both between the embedded style and script. The flag r.jeu selects the JSON keys as well as
 * the HTML elements, so the two choices have to stay in step.
 */
#include "revue/page_revue.h"

#include <nlohmann/json.hpp>

#include "commun/reseau.h"
#include "commun/stations.h"
#include "commun/tables.h"
#include "revue/page_revue_web.h"

using json = nlohmann::json;

namespace {

json donnees(const Rejeu& r, long premiere) {
  json stations = json::array(), aretes = json::array();
  for (int s = 0; s < NB_STATIONS; ++s) {
    stations.push_back({nom_station[s], latitude[s], longitude[s]});
    // The s < v test keeps an edge listed from both ends only once, under its lower station
    // number.
    for (int v : graph[s])
      if (s < v) aretes.push_back({s, v});
  }
  json d = {{"mode", r.mode},
            {"jeu", r.jeu},
            {"stations", stations},
            {"aretes", aretes},
            {"premiere", premiere}};
  if (r.jeu) {
    json parties = json::array();
    for (const auto& p : r.parties) {
      json rondes = json::array();
      // Rounds are flattened to three numbers each, in the order g1, g2, voleur: round k, counted
      // from 0, starts at index 3k.
      for (const auto& n : p.rondes) rondes.insert(rondes.end(), {n.g1, n.g2, n.voleur});
      parties.push_back(
          {{"prise", p.prise}, {"finie", p.finie}, {"interdite", p.interdite}, {"r", rondes}});
    }
    d["parties"] = parties;
    return d;
  }
  json erreurs = json::array();
  for (const auto& e : r.erreurs) {
    json x = {{"q", e.question}, {"a", e.a}, {"b", e.b}, {"x", e.recu1}, {"y", e.recu2}};
    // The expected answer is worked out here from the tables rather than taken from the replay: in
    // mode 1 it is 1 exactly when the distance is 1.
    if (r.mode == 1) x["attendu"] = dist[e.a][e.b] == 1 ? 1 : 0;
    if (r.mode == 3) x["attendu"] = term[e.a] ? 1 : 0;
    // Mode 2 has no single attendu: it sends the distance and the result of suivantes_justes
    // instead.
    if (r.mode == 2) {
      x["d"] = dist[e.a][e.b];
      x["h"] = suivantes_justes(e.a, e.b);
    }
    erreurs.push_back(x);
  }
  d["erreurs"] = erreurs;
  return d;
}

// Escapes what matters in element text. Quotes pass through unchanged, so the result does not suit
// an attribute value.
std::string texte(const std::string& s) {
  std::string e;
  for (char c : s) {
    if (c == '<')
      e += "&lt;";
    else if (c == '>')
      e += "&gt;";
    else if (c == '&')
      e += "&amp;";
    else
      e += c;
  }
  return e;
}

// In mode 3 the maximum is 301 points per question, so 301 questions make 90601; otherwise it is
// one point each. When more errors were counted than stored, the sentence says that the list is
// cut.
std::string resume(const Rejeu& r) {
  if (!r.jeu)
    return "score " + std::to_string(r.score) + " sur " +
           std::to_string(r.questions * (r.mode == 3 ? 301 : 1)) + " : " +
           std::to_string(r.nb_erreurs) +
           (r.nb_erreurs > 1 ? " réponses fausses" : " réponse fausse") + " sur " +
           std::to_string(r.questions) + " questions" +
           (r.nb_erreurs > static_cast<long>(r.erreurs.size()) ? " (les 1000 premières ci-dessous)"
                                                               : "");
  long perdues = 0, interdites = 0;
  // A forbidden game is counted apart from the lost ones, even with prise at 0, so the subtraction
  // below never removes it twice: 10 games with 2 lost and 1 forbidden leave 7 won.
  for (const auto& p : r.parties) {
    interdites += p.interdite;
    perdues += p.prise == 0 && !p.interdite;
  }
  const auto accorde = [](long n, const std::string& un, const std::string& plusieurs) {
    return std::to_string(n) + ' ' + (n > 1 ? plusieurs : un);
  };
  const long jouees = static_cast<long>(r.parties.size());
  return "score " + std::to_string(r.score) + " : " + accorde(jouees, "partie", "parties") + ", " +
         accorde(jouees - perdues - interdites, "gagnée", "gagnées") + ", " +
         accorde(perdues, "perdue", "perdues") +
         (interdites ? ", arrêtée sur un coup interdit" : "");
}

}  // namespace

std::string page_revue(const Rejeu& r, long premiere) {
  // The replace handler puts a substitute character where a string is not valid UTF-8; the default
  // handler would throw and no page would come out.
  std::string data = donnees(r, premiere).dump(-1, ' ', false, json::error_handler_t::replace);
  // Dans un <script>, « </ » fermerait l'élément : « <\/ » est le même JSON.
  for (std::size_t i = 0; (i = data.find("</", i)) != std::string::npos; i += 3)
    data.replace(i, 2, "<\\/");
  // Le style et le script (page_revue.css, page_revue.js, embarqués à la
  // construction) commencent chacun sur une ligne à eux.
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>brevano : revue du mode " +
      std::to_string(r.mode) + "</title>\n<style>\n" + std::string(PAGE_REVUE_CSS) +
      "</style>\n</head>\n<body>\n<header>\n<h1>Revue du mode " + std::to_string(r.mode) +
      "</h1>\n<p id=\"resume\">" + texte(resume(r)) + "</p>\n";
  if (!r.arret.empty())
    page += "<p id=\"arret\" class=\"arret\">Arrêt : " + texte(r.arret) + "</p>\n";
  page += "</header>\n<main>\n<svg id=\"carte\"></svg>\n<aside>\n";
  if (r.jeu) {
    page +=
        "<p id=\"legende\"></p>\n<p id=\"position\"></p>\n<p><kbd>←</kbd> <kbd>→</kbd> rondes, "
        "<kbd>↑</kbd> <kbd>↓</kbd> "
        "parties, <kbd>espace</kbd> lecture et pause</p>\n<p><label><input type=\"checkbox\" "
        "id=\"perdues\"> perdues seulement</label> <select id=\"tri\"><option value=\"numero\">"
        "par numéro</option><option value=\"prise\">par ronde de prise</option></select></p>\n"
        "<ol id=\"parties\"></ol>\n<svg id=\"histogramme\" width=\"300\" height=\"118\" "
        "role=\"img\" "
        "aria-label=\"histogramme : nombre de parties selon la ronde de la prise\"><text x=\"0\" "
        "y=\"8\">"
        "parties</text><text x=\"150\" y=\"116\" text-anchor=\"middle\">ronde de la prise (par "
        "dizaines)"
        "</text></svg>\n";
  } else {
    page +=
        "<table id=\"erreurs\"><thead><tr><th>n°</th><th>question</th><th>reçu</th>"
        "<th>attendu</th></tr></thead><tbody></tbody></table>\n";
  }
  // The JSON does not go through texte(): a script element's content is not entity-decoded, so «
  // &lt; » would stay as it is in the data.
  page += "</aside>\n</main>\n<script id=\"donnees\" type=\"application/json\">" + data +
          "</script>\n<script>\n" + std::string(PAGE_REVUE_JS) + "</script>\n</body>\n</html>\n";
  return page;
}
