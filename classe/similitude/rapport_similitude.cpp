/*
 * Turns the result of a comparison into a CSV table, a JSON document and a self-contained HTML
 * page, each built whole as a string before being written. Shared fragments arrive as token
 * positions in the concatenated sources of a program, so they are first turned back into a file
 * and a line range. For the page, each side of a pair is then classed line by line, cut into runs
 * of one kind, and drawn with long runs of starter or common code folded. A pair's index in
 * s.paires serves as its rank throughout: it names the page section, prefixes the fragment anchors
 * and decides which pairs get a side-by-side view. The comparison itself is read and left
 * unchanged.
 */
#include "classe/similitude/rapport_similitude.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

#include "classe/depot/disposition.h"
#include "classe/similitude/page_similitude_web.h"
#include "classe/sorties/notes_csv.h"
#include "classe/sorties/page_classe.h"
#include "terminal/accords.h"
#include "terminal/echappement.h"

namespace {

// Les paires montrées côte à côte dans la page.
constexpr std::size_t PAIRES_DETAILLEES = 40;

// UTF-8 valide, les octets fautifs remplacés par U+FFFD : la règle même du
// JSON (la même bibliothèque l'applique), pour que la page et le JSON
// montrent la même chose.
std::string utf8_remplace(const std::string& texte) {
  using json = nlohmann::json;
  // The dump replaces bad bytes but also adds quotes and escapes; parsing it back removes those
  // and leaves the repaired text. With the library's default handler the dump would throw on an
  // invalid byte.
  return json::parse(json(texte).dump(-1, ' ', false, json::error_handler_t::replace))
      .get<std::string>();
}

// Un texte venu d'un rendu, montré sans être interprété.
std::string en_html(const std::string& texte) {
  // HTML escaping comes last, so that whatever the two earlier steps insert is escaped as well.
  return echappe_html(controles_visibles(utf8_remplace(texte)));
}

std::string part(double x) {
  char texte[16];
  // 0.874 gives "0.87". A longer result would be cut at 15 characters instead of overrunning the
  // buffer.
  std::snprintf(texte, sizeof texte, "%.2f", x);
  return texte;
}

// Dans la page, en français : « 0,87 ».
std::string part_en_clair(double x) {
  std::string texte = part(x);
  // Relies on part having written a dot, as it does under the C numeric locale; without one, find
  // would give npos and the index would be out of range.
  texte[texte.find('.')] = ',';
  return texte;
}

// The set merges the languages of both programs and sorts their names, so the text is the same
// whichever program comes first and a shared language appears once.
std::string langues(const Programme& a, const Programme& b) {
  std::set<std::string> noms;
  for (const Programme* p : {&a, &b})
    for (Langue l : p->langues) noms.insert(nom_de_la_langue(l));
  std::string texte;
  for (const auto& n : noms) texte += (texte.empty() ? "" : "/") + n;
  return texte;
}

// Both line numbers are inclusive and belong to the one source given by fichier.
struct Etendue {
  std::uint32_t fichier, premiere, derniere;
};

Etendue etendue(const Programme& p, std::uint32_t debut, std::uint32_t longueur) {
  const Place& d = p.places[debut];
  const Place& f = p.places[debut + longueur - 1];
  return {d.fichier, d.ligne, f.fichier == d.fichier ? f.ligne : d.ligne};
}

// The archive mark goes to the page and the CSV; the JSON writes the bare identifier and has a
// separate b_archive field.
std::string sur(const Programme& p) { return p.identifiant + (p.archive ? " (archive)" : ""); }

// Dans la page : l'élève par son nom quand la classe en a un, son
// identifiant (le numéro de participant de Moodle) à côté.
std::string qui_html(const Programme& p) {
  // The result is markup whose text parts are already escaped, so callers insert it as it is and
  // must not escape it again.
  if (p.nom.empty()) return "<span class=\"nom\">" + en_html(sur(p)) + "</span>";
  return "<span class=\"nom\">" + en_html(p.nom) + " <small>(" + en_html(sur(p)) +
         ")</small></span>";
}

// Les groupes : les élèves reliés par une paire à 50 % ou plus.
std::vector<std::vector<std::size_t>> groupes(const Similitudes& s) {
  // Union-find: each program starts as its own chief, and two programs are in the same group when
  // their chains of chiefs end at the same root.
  std::vector<std::size_t> chef(s.programmes.size());
  std::iota(chef.begin(), chef.end(), 0);
  // Follows the chain to its root and shortens it on the way. With 0→1→2→3, a search from 0 makes
  // 0 point to 2, jumps there, then reaches 3.
  auto racine = [&](std::size_t x) {
    while (chef[x] != x) x = chef[x] = chef[chef[x]];
    return x;
  };
  // Links are transitive: if A and B reach 0.5, and B and C do too, all three end up in one group
  // even when A and C share little.
  for (const Paire& p : s.paires)
    if (p.plus_haute() >= 0.5) chef[racine(p.a)] = racine(p.b);
  // The ordered map and the rising n make the output repeatable: groups come by root index, and
  // members by program index.
  std::map<std::size_t, std::vector<std::size_t>> par_chef;
  for (std::size_t n = 0; n < chef.size(); ++n) par_chef[racine(n)].push_back(n);
  std::vector<std::vector<std::size_t>> g;
  for (auto& [_, membres] : par_chef)
    if (membres.size() > 1) g.push_back(membres);
  return g;
}

// Ce qu'est une ligne d'un côté : du code de départ (donné ou trouvé), du
// code commun à la classe, ou écrite par l'élève (dans un fragment partagé
// avec l'autre, ou non). Une ligne sans jeton (vide, commentaire) suit la
// précédente.
enum class Sorte { propre, depart, commun };

struct Lignes {
  std::vector<Sorte> genre;   // par ligne, à partir de 1
  std::vector<int> fragment;  // -1 hors de tout fragment
};

// Works in three passes: count the tokens of each line by origin, derive the kind of each line,
// then lay the fragments on top. cote_a selects which of a tile's two positions applies to p. An
// empty list of tiles leaves the plain classification, which le_plus_porte relies on.
std::vector<Lignes> lignes_du_cote(const Programme& p, const std::vector<Tuile>& tuiles,
                                   bool cote_a) {
  std::vector<Lignes> l(p.sources.size());
  std::vector<std::vector<std::array<std::uint32_t, 3>>> compte(
      p.sources.size());  // jetons, départ, commun
  for (std::size_t f = 0; f < p.sources.size(); ++f) {
    // One extra entry is for the unused index 0, the other for a last line without a newline.
    // "a\nb" has one newline and gets three entries, 0 to 2.
    const auto n = static_cast<std::size_t>(
                       std::count(p.sources[f].texte.begin(), p.sources[f].texte.end(), '\n')) +
                   2;
    l[f].genre.assign(n, Sorte::propre);
    l[f].fragment.assign(n, -1);
    compte[f].assign(n, {0, 0, 0});
  }
  for (std::size_t i = 0; i < p.codes.size(); ++i) {
    auto& c = compte[p.places[i].fichier][p.places[i].ligne];
    ++c[0];
    c[1] += p.modele[i] || p.depart[i] ? 1 : 0;
    // Common marks are cleared where a starter mark exists and are not laid on model tokens, so a
    // token adds to c[1] or c[2] but not both, and their sum can't exceed c[0].
    c[2] += p.commun[i] ? 1 : 0;
  }
  for (std::size_t f = 0; f < l.size(); ++f)
    for (std::size_t n = 1; n < l[f].genre.size(); ++n) {
      const auto& c = compte[f][n];
      // One token written by the student is enough to make the line propre. Of 5 tokens, 5 from
      // the starter give depart, 3 starter and 2 common give commun, and 4 excluded with 1 own
      // give propre. Lines must be visited in order, because a line without tokens copies the one
      // before.
      l[f].genre[n] = c[0] == 0             ? l[f].genre[n - 1]
                      : c[1] == c[0]        ? Sorte::depart
                      : c[1] + c[2] == c[0] ? Sorte::commun
                                            : Sorte::propre;
    }
  // This pass has to come last: a line that touches a shared fragment becomes propre whatever its
  // count said, so it is not folded away. Where two tiles meet on a line, the later one keeps it.
  for (std::size_t k = 0; k < tuiles.size(); ++k) {
    const Tuile& t = tuiles[k];
    const Etendue e = etendue(p, cote_a ? t.a : t.b, t.longueur);
    for (std::uint32_t n = e.premiere; n <= e.derniere; ++n) {
      // Both sides of a pair are given the same list of tiles, so k names the same fragment on
      // each and lets the two be linked.
      l[e.fichier].fragment[n] = static_cast<int>(k);
      l[e.fichier].genre[n] = Sorte::propre;
    }
  }
  return l;
}

// La teinte d'un fragment : l'angle d'or, pour que deux fragments voisins
// ne se ressemblent jamais.
int teinte(std::size_t k) { return static_cast<int>((k * 137.508)) % 360; }

// Au-delà de ces lignes d'affilée, le départ et le commun sont repliés.
constexpr std::size_t REPLIE_AU_DELA = 2;

// Both arguments are inserted as markup; any submitted text in them must be escaped by the caller.
std::string replie(const std::string& resume, const std::string& corps) {
  return "<details class=\"replie\"><summary>" + resume + "</summary>" + corps + "</details>\n";
}

// Le texte d'une source, ligne à ligne : le départ et le commun repliés,
// chaque fragment partagé de sa couleur et relié à son pendant.
std::string source_html(const Programme& p, std::uint32_t fichier, const Lignes& l,
                        const std::string& prefixe, const std::string& autre) {
  std::string html = "<div class=\"fichier\">" + en_html(p.sources[fichier].nom) + "</div>\n";
  std::istringstream flux(p.sources[fichier].texte);
  // The empty first element makes the index equal to the line number, as in Lignes. Lines are
  // escaped one by one so that each can be wrapped in its own link.
  std::vector<std::string> lignes{""};
  for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(en_html(ligne));
  // Fragments whose first line has been drawn. An id must be unique in the page, so later lines of
  // a fragment get the link but no id. One set per source is enough, since etendue keeps a
  // fragment inside a single source.
  std::set<int> deja;
  // Each turn handles one run of lines of the same kind. There is no increment here because both
  // branches leave n at fin, which is past n since the run holds at least line n.
  for (std::size_t n = 1; n < lignes.size();) {
    const Sorte g = n < l.genre.size() ? l.genre[n] : Sorte::propre;
    std::size_t fin = n;
    while (fin < lignes.size() && (fin < l.genre.size() ? l.genre[fin] : Sorte::propre) == g) ++fin;
    // A run of 2 lines stays in view, a run of 3 is folded. Folding hides no link target, because
    // lignes_du_cote makes fragment lines propre.
    if (g != Sorte::propre && fin - n > REPLIE_AU_DELA) {
      std::string texte;
      for (std::size_t k = n; k < fin; ++k) texte += lignes[k] + "\n";
      html +=
          replie(accorde(static_cast<long long>(fin - n), "ligne", "lignes", "") +
                     (g == Sorte::depart ? " de code de départ" : " de code commun à la classe"),
                 "<pre>" + texte + "</pre>");
      n = fin;
      continue;
    }
    html += "<pre>";
    for (; n < fin; ++n) {
      const int k = n < l.fragment.size() ? l.fragment[n] : -1;
      // An empty line inside a fragment gets no link, as there would be nothing to click.
      if (k < 0 || lignes[n].empty()) {
        html += lignes[n] + "\n";
        continue;
      }
      const std::string nk = std::to_string(k);
      const bool premiere = deja.insert(k).second;
      // With prefix p3a, other side p3b and fragment 5, the id is p3a5 and the link goes to #p3b5.
      // The letter between the two numbers keeps pair 1, fragment 15 apart from pair 11, fragment
      // 5. No newline follows the link, so the line break depends on the style of class f.
      html += "<a class=\"f\" data-f=\"" + nk +
              "\" style=\"--teinte:" + std::to_string(teinte(static_cast<std::size_t>(k))) + "\"" +
              (premiere ? " id=\"" + prefixe + nk + "\"" : "") + " href=\"#" + autre + nk + "\">" +
              lignes[n] + "</a>";
    }
    html += "</pre>\n";
  }
  return html;
}

// Lines are classed once for the whole program, because tiles count tokens across all its sources;
// each source then receives its own slice.
std::string cote_html(const Programme& p, const std::vector<Tuile>& tuiles, bool cote_a,
                      const std::string& prefixe, const std::string& autre) {
  const std::vector<Lignes> l = lignes_du_cote(p, tuiles, cote_a);
  std::string html = "<div class=\"cote\"><h3>" + qui_html(p) + "</h3>\n";
  for (std::uint32_t f = 0; f < p.sources.size(); ++f)
    html += source_html(p, f, l[f], prefixe, autre);
  return html + "</div>\n";
}

std::string titre_de_paire(const Similitudes& s, const Paire& paire) {
  return qui_html(s.programmes[paire.a]) + " et " + qui_html(s.programmes[paire.b]) + " : " +
         part_en_clair(paire.similarite) + " / " + part_en_clair(paire.similarite_inverse);
}

// The section id must match the #paire links made in the table and in the groups. The two prefixes
// are swapped between the calls so that each side points to the other.
std::string paire_html(const Similitudes& s, const Paire& paire, std::size_t rang) {
  const Programme& a = s.programmes[paire.a];
  const Programme& b = s.programmes[paire.b];
  const std::string r = std::to_string(rang);
  return "<section id=\"paire" + r + "\"><h2>" + titre_de_paire(s, paire) +
         "</h2>\n<div class=\"cotes\">" +
         cote_html(a, paire.fragments, true, "p" + r + "a", "p" + r + "b") +
         cote_html(b, paire.fragments, false, "p" + r + "b", "p" + r + "a") + "</div></section>\n";
}

// Les lignes d'un genre dans le programme qui en porte le plus : ce que la
// page montre comme départ trouvé, ou comme commun.
std::string le_plus_porte(const Similitudes& s, Sorte genre) {
  std::size_t meilleur = 0, plus = 0;
  for (std::size_t n = 0; n < s.programmes.size(); ++n) {
    const Programme& p = s.programmes[n];
    const auto& marque = genre == Sorte::depart ? p.depart : p.commun;
    const auto c = static_cast<std::size_t>(std::count(marque.begin(), marque.end(), true));
    // The strict comparison keeps the first program on a tie, and leaves plus at 0 when no token
    // carries the mark.
    if (c > plus) meilleur = n, plus = c;
  }
  if (plus == 0) return "";
  const Programme& p = s.programmes[meilleur];
  // No tiles are passed, so no line is turned back to propre and the side flag has no effect.
  // Lines mixing in the student's own tokens are left out, and those of a given model also count
  // as depart, although the program was chosen by its found starter alone.
  const std::vector<Lignes> l = lignes_du_cote(p, {}, true);
  std::string texte;
  for (std::uint32_t f = 0; f < p.sources.size(); ++f) {
    std::istringstream flux(p.sources[f].texte);
    std::uint32_t n = 1;
    for (std::string ligne; std::getline(flux, ligne); ++n)
      if (n < l[f].genre.size() && l[f].genre[n] == genre) texte += en_html(ligne) + "\n";
  }
  return "<p>Tel que le porte " + qui_html(p) + " :</p><pre>" + texte + "</pre>";
}

// Toutes les paires, même sous le seuil : l'élève choisi, la part de
// chaque autre (vérifiée, ou estimée par les empreintes), écrites ici une
// fois pour toutes ; le script de la page ne fait que les montrer. Le
// triangle des parts tient en un tableau de nombres : 45 000 pour 300
// élèves.
std::string toutes_les_paires_html(const Similitudes& s) {
  using json = nlohmann::json;
  const std::size_t n = s.programmes.size();
  // parts is read as an n by n table at a * n + b, so any other size means there is nothing usable
  // to show.
  if (n < 2 || s.parts.size() != n * n) return "";
  std::map<std::pair<std::size_t, std::size_t>, const Paire*> rapportees;
  // Keys are put in rising order because the loop below visits each pair with a < b.
  for (const Paire& p : s.paires) rapportees[{std::min(p.a, p.b), std::max(p.a, p.b)}] = &p;
  json parts = json::array(), verifiees = json::array(), detaillees = json::array();
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b) {
      const auto r = rapportees.find({a, b});
      const bool exacte = r != rapportees.end() || s.verifiees[a * n + b];
      // Must run before the value is added: the current size is the position the value is about to
      // take. With 4 programs the order is 01, 02, 03, 12, 13, 23, so pair 1-2 is at position 3.
      if (exacte) verifiees.push_back(parts.size());
      // A reported pair is rounded to the nearest hundredth here: 0.874 gives 87 and 0.876 gives
      // 88. The others are already stored in hundredths.
      parts.push_back(r != rapportees.end() ? static_cast<int>(r->second->plus_haute() * 100 + 0.5)
                                            : static_cast<int>(s.parts[a * n + b]));
    }
  for (std::size_t r = 0; r < s.paires.size() && r < PAIRES_DETAILLEES; ++r)
    detaillees.push_back(
        {std::min(s.paires[r].a, s.paires[r].b), std::max(s.paires[r].a, s.paires[r].b), r});
  // Holds numbers and fixed keys, so nothing in it can close the script element early. Adding a
  // name or other submitted text would need its "<" escaped, which a JSON dump doesn't do.
  std::string donnees =
      json{{"parts", parts}, {"verifiees", verifiees}, {"detaillees", detaillees}}.dump(
          -1, ' ', false, json::error_handler_t::replace);
  // The option's value is the program index, the same numbering that orders the parts above. The
  // label is built as plain text and escaped whole, since an option can't hold the markup that
  // qui_html returns.
  std::string options;
  for (std::size_t k = 0; k < n; ++k)
    options += "<option value=\"" + std::to_string(k) + "\">" +
               en_html(s.programmes[k].nom.empty()
                           ? sur(s.programmes[k])
                           : s.programmes[k].nom + " (" + sur(s.programmes[k]) + ")") +
               "</option>";
  return "<h2 id=\"toutes\">Toutes les paires</h2>\n<p>La part de n'importe quelle paire, même "
         "sous le seuil : choisissez un élève. Une part écrite telle quelle a été vérifiée "
         "fragment par fragment ; « ≈ » : estimée par les empreintes que les deux partagent "
         "(la part de celles du plus petit).</p>\n<p><label>Élève : <select id=\"eleve\">"
         "<option value=\"\">—</option>" +
         options +
         "</select></label></p>\n<table id=\"avec\" hidden><thead><tr><th>avec</th><th>part"
         "</th></tr></thead><tbody></tbody></table>\n<script type=\"application/json\" "
         "id=\"parts\">" +
         donnees + "</script>\n";
}

}  // namespace

// Shares are written with a dot, because the comma separates the fields. Controls are made visible
// before champ_csv, so that the quoting applies to the final text. A new column must be added at
// the same place in the header and in the rows.
std::string similitude_csv(const Similitudes& s) {
  std::string texte =
      "a,b,similarite,similarite_inverse,fragment_le_plus_long,langues,comportement\r\n";
  for (const Paire& p : s.paires) {
    const Programme& a = s.programmes[p.a];
    const Programme& b = s.programmes[p.b];
    texte += champ_csv(controles_visibles(sur(a))) + ',' + champ_csv(controles_visibles(sur(b))) +
             ',' + part(p.similarite) + ',' + part(p.similarite_inverse) + ',' +
             std::to_string(p.plus_long) + ',' + langues(a, b) + ',' + champ_csv(p.comportement) +
             "\r\n";
  }
  return texte;
}

std::string similitude_json(const Similitudes& s) {
  using json = nlohmann::json;
  // Created as an array so that a class without pairs gives [] and not null.
  json paires = json::array();
  for (const Paire& p : s.paires) {
    const Programme& a = s.programmes[p.a];
    const Programme& b = s.programmes[p.b];
    json fragments = json::array();
    for (const Tuile& t : p.fragments) {
      // Both sides have the same number of tokens, yet their line ranges may differ in length with
      // the layout of each program.
      const Etendue ea = etendue(a, t.a, t.longueur), eb = etendue(b, t.b, t.longueur);
      // The library turns a braced list into an object when each element is a pair starting with a
      // string, and into an array otherwise; hence lignes comes out as [first, last].
      fragments.push_back(
          {{"jetons", t.longueur},
           {"a", {{"fichier", a.sources[ea.fichier].nom}, {"lignes", {ea.premiere, ea.derniere}}}},
           {"b",
            {{"fichier", b.sources[eb.fichier].nom}, {"lignes", {eb.premiere, eb.derniere}}}}});
    }
    // compare puts the archives after the class, and candidates yields a < b without pairing two
    // archives, so in those pairs only b can be one. Shares keep their full precision here, unlike
    // in the CSV.
    paires.push_back({{"a", a.identifiant},
                      {"b", b.identifiant},
                      {"nom_a", a.nom},
                      {"nom_b", b.nom},
                      {"b_archive", b.archive},
                      {"similarite", p.similarite},
                      {"similarite_inverse", p.similarite_inverse},
                      {"fragment_le_plus_long", p.plus_long},
                      {"langues", langues(a, b)},
                      {"comportement", p.comportement},
                      {"fragments", fragments}});
  }
  json groupes_json = json::array();
  for (const auto& g : groupes(s)) {
    json membres = json::array();
    for (std::size_t n : g) membres.push_back(s.programmes[n].identifiant);
    groupes_json.push_back(membres);
  }
  const json j = {{"seuil", SEUIL_DE_SIMILITUDE},
                  {"seuil_entre_syntaxes", SEUIL_ENTRE_SYNTAXES},
                  {"jetons_communs", s.jetons_communs},
                  {"jetons_du_depart_trouve", s.jetons_du_depart},
                  {"modeles_donnes", s.modeles_donnes},
                  {"paires", paires},
                  {"groupes", groupes_json}};
  // File names and student names may hold invalid UTF-8; replacing the bad bytes keeps the dump
  // from throwing and losing the whole report.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string similitude_html(const Similitudes& s) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>brevano : similitudes entre les rendus</title>\n<style>" +
      std::string(PAGE_SIMILITUDE_CSS) +
      "</style>\n</head>\n<body>\n<h1>Similitudes entre les rendus</h1>\n"
      "<p>Une part élevée est une raison de regarder, pas une preuve : lisez les deux programmes. "
      "Chaque part dit combien de ce que l'élève a écrit lui-même se retrouve chez l'autre : "
      "le code de départ et le code commun à la classe sont retirés des deux côtés. "
      "Paires au-delà de " +
      part_en_clair(SEUIL_DE_SIMILITUDE) + ", ou de " + part_en_clair(SEUIL_ENTRE_SYNTAXES) +
      " entre Python et une autre langue (une traduction y garde moins de fragments) ; "
      "<a href=\"#toutes\">la part de toute autre paire</a> plus bas.</p>\n";
  std::string donnes;
  for (const auto& m : s.modeles_donnes) donnes += (donnes.empty() ? "" : ", ") + en_html(m);
  // The token count adds up all programs, while the folded body shows a single one: 100 starter
  // tokens held by 30 students count as 3000.
  page += replie(
      "Code de départ retiré : " +
          (s.jetons_du_depart == 0
               ? std::string("rien trouvé dans la classe")
               : "trouvé dans la classe (ce que porte la moitié des élèves, " +
                     accorde(static_cast<long long>(s.jetons_du_depart), "jeton", "jetons", "") +
                     " en tout)") +
          (donnes.empty() ? "" : " ; donné : " + donnes),
      le_plus_porte(s, Sorte::depart));
  page += replie(
      "Code commun à la classe retiré (ce que partage le quart des élèves) : " +
          accorde(static_cast<long long>(s.jetons_communs), "jeton", "jetons", "aucun jeton") +
          " en tout",
      le_plus_porte(s, Sorte::commun));
  // Ordered by the two program indices, so the links of a group follow the programs and not the
  // size of the share.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> rang;
  for (std::size_t r = 0; r < s.paires.size(); ++r) rang[{s.paires[r].a, s.paires[r].b}] = r;
  const auto g = groupes(s);
  if (!g.empty()) {
    page += "<h2>Groupes (reliés par des paires à 0,50 ou plus)</h2>\n<ul class=\"groupes\">\n";
    for (const auto& membres : g) {
      std::string liste, liens;
      for (std::size_t n : membres)
        liste += "<span class=\"pastille\">" + qui_html(s.programmes[n]) + "</span>";
      // Testing one end is enough: a pair at 0.5 or more has both its programs in the same group.
      // The rank limit avoids links to sections that are not drawn.
      for (const auto& [ab, r] : rang)
        if (std::count(membres.begin(), membres.end(), ab.first) && r < PAIRES_DETAILLEES &&
            s.paires[r].plus_haute() >= 0.5)
          liens += " <a href=\"#paire" + std::to_string(r) + "\">" +
                   part_en_clair(s.paires[r].plus_haute()) + "</a>";
      page += "<li>" + liste + " — paires :" + liens + "</li>\n";
    }
    page += "</ul>\n";
  }
  page +=
      "<h2>Paires</h2>\n<table id=\"paires\">\n<thead><tr><th>a</th><th>b</th><th>part de a dans "
      "b</th><th>part "
      "de b dans a</th>"
      "<th>plus long fragment (jetons)</th><th>langues</th><th>jeu</th></tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < s.paires.size(); ++r) {
    const Paire& p = s.paires[r];
    // Pairs past the detailed ones have no section to point to. The empty string also tells the
    // row below to leave out the closing tag.
    const std::string lien =
        r < PAIRES_DETAILLEES ? "<a href=\"#paire" + std::to_string(r) + "\">" : "";
    // The threshold is asked for each pair, since it depends on whether the two programs share a
    // language or a syntax.
    page +=
        std::string("<tr") +
        (p.plus_haute() < seuil_de_la_paire(s.programmes[p.a], s.programmes[p.b])
             ? " class=\"sous-le-seuil\""
             : "") +
        "><td>" + lien + qui_html(s.programmes[p.a]) + (lien.empty() ? "" : "</a>") + "</td><td>" +
        qui_html(s.programmes[p.b]) + "</td><td class=\"n\">" + part_en_clair(p.similarite) +
        "</td><td class=\"n\">" + part_en_clair(p.similarite_inverse) + "</td><td class=\"n\">" +
        std::to_string(p.plus_long) + "</td><td>" + langues(s.programmes[p.a], s.programmes[p.b]) +
        "</td><td>" + echappe_html(p.comportement) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";
  if (s.paires.empty()) page += "<p>Aucune paire au-delà du seuil.</p>\n";
  page += toutes_les_paires_html(s);
  for (std::size_t r = 0; r < s.paires.size() && r < PAIRES_DETAILLEES; ++r)
    page += paire_html(s, s.paires[r], r);
  // The script comes last in the body, so the tables, the list and the data it works on are
  // already parsed when it runs.
  return page + "<script>" + std::string(PAGE_SIMILITUDE_JS) + "</script>\n</body>\n</html>\n";
}

bool ecrit_les_similitudes(const fs::path& dossier, const Similitudes& s) {
  // Each write is called before its result is combined with ok. With ok on the left of &&, one
  // failure would skip the files that follow.
  bool ok = ecrit_atomiquement(dossier / "similitude.csv", similitude_csv(s));
  ok = ecrit_atomiquement(dossier / "similitude.json", similitude_json(s)) && ok;
  return ecrit_atomiquement(dossier / "similitude.html", similitude_html(s)) && ok;
}
