/*
 * Builds the class page as a single HTML string, with its style and script inlined. page_classe
 * lays out the heading, the table, the verdict counts and one SVG histogram per mode, calling a
 * helper for each part. Names, verdicts and the marking scale pass through echappe_html before
 * entering the markup, while link paths go through adresse. Table cells follow the order of each
 * record's modes, which must therefore match the modes given for the headings.
 */
#include "classe/sorties/page_classe.h"

#include <algorithm>
#include <cctype>

#include "classe/sorties/page_classe_web.h"

namespace {

// The drawing is sized for this count: bars start at x = 10, one each 30 pixels, so the tenth ends
// at 306 in a width of 320.
constexpr int BARRES = 10;

std::string histogramme(const std::vector<Releve>& classe, int mode) {
  long long maximum = mode <= 3 ? 90601 : 990000;
  // Scores are multiplied before the integer division. Out of 90601, 45300 falls in bar 4 and
  // 45301 in bar 5; the full score would give 10, so it is held to bar 9.
  int compte[BARRES] = {};
  for (const auto& r : classe)
    for (const auto& m : r.modes)
      if (m.mode == mode && (m.present || r.complet))
        ++compte[std::min<long long>(BARRES - 1, m.score * BARRES / maximum)];
  // At least 1, so that a mode without any score does not divide by zero.
  const int haut = std::max(1, *std::max_element(compte, compte + BARRES));
  std::string svg = "<svg width=\"320\" height=\"150\" role=\"img\">";
  for (int i = 0; i < BARRES; ++i) {
    // The fullest bar is 100 pixels high and the others are in proportion. SVG's y axis points
    // down, hence 120 - h: a count of 3 against a highest of 4 gives h = 75 and a top at y = 45.
    const int h = compte[i] * 100 / haut, x = 10 + i * 30;
    svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(120 - h) +
           "\" width=\"26\" height=\"" + std::to_string(h) + "\"><title>" +
           std::to_string(compte[i]) + "</title></rect>";
    if (compte[i] > 0)
      svg += "<text x=\"" + std::to_string(x + 8) + "\" y=\"" + std::to_string(116 - h) + "\">" +
             std::to_string(compte[i]) + "</text>";
  }
  svg += "<text x=\"10\" y=\"135\">0</text><text x=\"250\" y=\"135\">" + std::to_string(maximum) +
         "</text></svg>";
  return "<figure><figcaption>" + echappe_html(nom_du_mode(mode)) + "</figcaption>" + svg +
         "</figure>";
}

std::string liste_des_verdicts(const std::vector<Releve>& classe) {
  std::string liste = "<ul id=\"verdicts\">";
  for (const auto& [verdict, n] : compte_des_verdicts(classe))
    liste += "<li>" + echappe_html(verdict) + " : " + std::to_string(n) + "</li>";
  return liste + "</ul>";
}

// Un chemin relatif dans un lien : tout octet hors des lettres, chiffres et
// « -._/ » est encodé, un identifiant d'élève pouvant tout contenir.
std::string adresse(const std::string& chemin) {
  static const char* const HEX = "0123456789ABCDEF";
  std::string a;
  // The byte must be unsigned: a negative value would be invalid for isalnum and would index
  // outside HEX. An "é" in UTF-8, bytes C3 and A9, becomes %C3%A9.
  for (unsigned char c : chemin) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '/') {
      a += static_cast<char>(c);
    } else {
      a += '%';
      a += HEX[c >> 4];
      a += HEX[c & 15];
    }
  }
  return a;
}

// The row is marked as a fault unless the verdicts text is exactly "terminé", so an empty text is
// marked too.
std::string ligne(const Releve& r) {
  std::string tr =
      std::string("<tr") + (r.verdicts == "terminé" ? "" : " class=\"faute\"") + "><td>" +
      echappe_html(r.identifiant) +
      (r.nom.empty() ? "" : " <span class=\"nom\">" + echappe_html(r.nom) + "</span>") + "</td>";
  for (const auto& m : r.modes) {
    // A score is known if the mode has a result, or if the record is complete and the build
    // failed.
    const bool connu = m.present || (!r.construit && r.complet);
    const std::string score = std::to_string(m.score);
    const std::string lien =
        "<a href=\"" + adresse(r.identifiant + "/mode" + std::to_string(m.mode) + "/revue.html") +
        "\" title=\"revoir l'exécution\">" + score + "</a>";
    // An unknown score shows an empty cell but carries -1, which keeps it distinct from a real 0.
    // A cell holding a link repeats the bare score in data-valeur, since its content is markup.
    tr += !connu    ? "<td data-valeur=\"-1\"></td>"
          : m.revue ? "<td data-valeur=\"" + score + "\">" + lien + "</td>"
                    : "<td>" + score + "</td>";
  }
  // Une construction tentée a son journal (les erreurs du compilateur).
  const std::string journal =
      r.genre.empty() ? ""
                      : " <a href=\"" + adresse(r.identifiant + "/construction/journal.txt") +
                            "\">journal de construction</a>";
  // The note stays blank until the record is complete. Only the verdicts are escaped: journal is
  // already markup and would otherwise show as text.
  tr += "<td>" + std::string(r.complet ? note_en_texte(r.note) : "") +
        "</td><td class=\"verdicts\">" + echappe_html(r.verdicts) + journal + "</td></tr>\n";
  return tr;
}

}  // namespace

// A single pass over the input means the & of an entity just written is not escaped again. Both
// kinds of quote are covered, so the result also fits inside an attribute; other bytes, UTF-8
// sequences included, pass unchanged.
std::string echappe_html(const std::string& texte) {
  std::string sortie;
  for (char c : texte) {
    switch (c) {
      case '&': sortie += "&amp;"; break;
      case '<': sortie += "&lt;"; break;
      case '>': sortie += "&gt;"; break;
      case '"': sortie += "&quot;"; break;
      case '\'': sortie += "&#39;"; break;
      default: sortie += c;
    }
  }
  return sortie;
}

std::string page_classe(const std::vector<Releve>& classe, const std::vector<int>& modes,
                        const std::string& bareme, bool similitude) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>brevano : notes de la classe</title>\n<style>\n" +
      std::string(PAGE_CLASSE_CSS) + "</style>\n</head>\n<body>\n<h1>Notes de la classe</h1>\n<p>" +
      std::to_string(classe.size()) + (classe.size() > 1 ? " rendus" : " rendu") +
      ". Cliquez sur un en-tête pour trier.</p>\n<p id=\"bareme\">Barème : " +
      echappe_html(bareme) + ".</p>\n" +
      (similitude ? "<p><a href=\"similitude.html\">Similitudes entre les rendus</a></p>\n" : "") +
      "<table id=\"classe\">\n<thead><tr><th>identifiant</th>";
  for (int m : modes) page += "<th>mode " + std::to_string(m) + "</th>";
  // The scale is read from the first record and stands for the whole class, so the records must
  // share it. An empty class has no first record, and the heading is then just "note".
  const std::string sur = classe.empty() ? "" : " sur " + note_en_texte(classe.front().sur);
  page += "<th>note" + sur + "</th><th>verdicts</th></tr></thead>\n<tbody>\n";
  for (const auto& r : classe) page += ligne(r);
  page += "</tbody>\n</table>\n<h2>Verdicts</h2>\n" + liste_des_verdicts(classe) +
          "\n<h2>Scores par mode</h2>\n<div class=\"histogrammes\">";
  for (int m : modes) page += histogramme(classe, m);
  // Un clic sur un en-tête trie par cette colonne ; un second, dans l'autre sens.
  page += "</div>\n<script>\n" + std::string(PAGE_CLASSE_JS) + "</script>\n</body>\n</html>\n";
  return page;
}
