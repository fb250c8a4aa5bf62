#include "rapport_similitude.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

#include "accords.h"
#include "disposition.h"
#include "echappement.h"
#include "notes_csv.h"
#include "page_classe.h"

namespace {

// Les paires montrées côte à côte dans la page.
constexpr std::size_t PAIRES_DETAILLEES = 40;

// Un texte venu d'un rendu, montré sans être interprété.
std::string en_html(const std::string& texte) { return echappe_html(controles_visibles(texte)); }

std::string part(double x) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%.2f", x);
  return texte;
}

// Dans la page, en français : « 0,87 ».
std::string part_en_clair(double x) {
  std::string texte = part(x);
  texte[texte.find('.')] = ',';
  return texte;
}

std::string langues(const Programme& a, const Programme& b) {
  std::set<std::string> noms;
  for (const Programme* p : {&a, &b})
    for (Langue l : p->langues) noms.insert(nom_de_la_langue(l));
  std::string texte;
  for (const auto& n : noms) texte += (texte.empty() ? "" : "/") + n;
  return texte;
}

struct Etendue {
  std::uint32_t fichier, premiere, derniere;
};

Etendue etendue(const Programme& p, std::uint32_t debut, std::uint32_t longueur) {
  const Place& d = p.places[debut];
  const Place& f = p.places[debut + longueur - 1];
  return {d.fichier, d.ligne, f.fichier == d.fichier ? f.ligne : d.ligne};
}

std::string sur(const Programme& p) { return p.identifiant + (p.archive ? " (archive)" : ""); }

// Les groupes : les élèves reliés par une paire à 50 % ou plus.
std::vector<std::vector<std::size_t>> groupes(const Similitudes& s) {
  std::vector<std::size_t> chef(s.programmes.size());
  std::iota(chef.begin(), chef.end(), 0);
  auto racine = [&](std::size_t x) {
    while (chef[x] != x) x = chef[x] = chef[chef[x]];
    return x;
  };
  for (const Paire& p : s.paires)
    if (p.plus_haute() >= 0.5) chef[racine(p.a)] = racine(p.b);
  std::map<std::size_t, std::vector<std::size_t>> par_chef;
  for (std::size_t n = 0; n < chef.size(); ++n) par_chef[racine(n)].push_back(n);
  std::vector<std::vector<std::size_t>> g;
  for (auto& [_, membres] : par_chef)
    if (membres.size() > 1) g.push_back(membres);
  return g;
}

// Le texte d'une source, ligne à ligne, les lignes d'un fragment surlignées
// et reliées à leur pendant de l'autre côté.
std::string source_html(const Programme& p, std::uint32_t fichier, const std::vector<Etendue>& fragments,
                        const std::string& prefixe, const std::string& autre) {
  std::string html = "<div class=\"fichier\">" + en_html(p.sources[fichier].nom) +
                     "</div>\n<pre>";
  std::istringstream lignes(p.sources[fichier].texte);
  std::string ligne;
  for (std::uint32_t n = 1; std::getline(lignes, ligne); ++n) {
    int dans = -1;
    for (std::size_t k = 0; k < fragments.size(); ++k)
      if (fragments[k].fichier == fichier && n >= fragments[k].premiere && n <= fragments[k].derniere)
        dans = static_cast<int>(k);
    const std::string texte = en_html(ligne);
    if (dans < 0 || texte.empty()) {
      html += texte + "\n";
      continue;
    }
    const std::string k = std::to_string(dans);
    const bool premiere = n == fragments[static_cast<std::size_t>(dans)].premiere;
    html += "<a class=\"f f" + std::to_string(dans % 6) + "\"" +
            (premiere ? " id=\"" + prefixe + k + "\"" : "") + " href=\"#" + autre + k + "\">" + texte + "</a>";
  }
  return html + "</pre>\n";
}

std::string cote_html(const Programme& p, const std::vector<Etendue>& fragments, const std::string& prefixe,
                      const std::string& autre) {
  std::string html = "<div class=\"cote\"><h3>" + en_html(sur(p)) + "</h3>\n";
  for (std::uint32_t f = 0; f < p.sources.size(); ++f) html += source_html(p, f, fragments, prefixe, autre);
  return html + "</div>\n";
}

std::string paire_html(const Similitudes& s, const Paire& paire, std::size_t rang) {
  const Programme& a = s.programmes[paire.a];
  const Programme& b = s.programmes[paire.b];
  std::vector<Etendue> fa, fb;
  for (const Tuile& t : paire.fragments) {
    fa.push_back(etendue(a, t.a, t.longueur));
    fb.push_back(etendue(b, t.b, t.longueur));
  }
  const std::string r = std::to_string(rang);
  return "<section id=\"paire" + r + "\"><h2>" + en_html(sur(a)) + " et " +
         en_html(sur(b)) + " : " + part_en_clair(paire.similarite) + " / " +
         part_en_clair(paire.similarite_inverse) + "</h2>\n<div class=\"cotes\">" +
         cote_html(a, fa, "p" + r + "a", "p" + r + "b") + cote_html(b, fb, "p" + r + "b", "p" + r + "a") +
         "</div></section>\n";
}

constexpr const char* STYLE =
    "body{font-family:sans-serif;margin:1em 2em}table{border-collapse:collapse}"
    "td,th{border:1px solid #bbb;padding:.2em .6em}td.n{text-align:right}"
    ".cotes{display:flex;gap:1em}.cote{flex:1;min-width:0}pre{font-size:12px;overflow-x:auto;"
    "background:#f6f6f6;padding:.4em}.fichier{font-weight:bold;margin-top:.6em}a.f{display:block;"
    "color:inherit;text-decoration:none}.f0{background:#ffd9d9}.f1{background:#d9ecff}"
    ".f2{background:#dfffd9}.f3{background:#fff3c4}.f4{background:#ecd9ff}.f5{background:#d9fff6}";

}  // namespace

std::string similitude_csv(const Similitudes& s) {
  std::string texte = "a,b,similarite,similarite_inverse,fragment_le_plus_long,langues,comportement\r\n";
  for (const Paire& p : s.paires) {
    const Programme& a = s.programmes[p.a];
    const Programme& b = s.programmes[p.b];
    texte += champ_csv(controles_visibles(sur(a))) + ',' + champ_csv(controles_visibles(sur(b))) + ',' +
             part(p.similarite) + ',' + part(p.similarite_inverse) + ',' + std::to_string(p.plus_long) + ',' +
             langues(a, b) + ',' + champ_csv(p.comportement) + "\r\n";
  }
  return texte;
}

std::string similitude_json(const Similitudes& s) {
  using json = nlohmann::json;
  json paires = json::array();
  for (const Paire& p : s.paires) {
    const Programme& a = s.programmes[p.a];
    const Programme& b = s.programmes[p.b];
    json fragments = json::array();
    for (const Tuile& t : p.fragments) {
      const Etendue ea = etendue(a, t.a, t.longueur), eb = etendue(b, t.b, t.longueur);
      fragments.push_back({{"jetons", t.longueur},
                           {"a", {{"fichier", a.sources[ea.fichier].nom}, {"lignes", {ea.premiere, ea.derniere}}}},
                           {"b", {{"fichier", b.sources[eb.fichier].nom}, {"lignes", {eb.premiere, eb.derniere}}}}});
    }
    paires.push_back({{"a", a.identifiant},
                      {"b", b.identifiant},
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
  const json j = {{"seuil", SEUIL_DE_SIMILITUDE}, {"jetons_communs", s.jetons_communs},
                  {"paires", paires}, {"groupes", groupes_json}};
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string similitude_html(const Similitudes& s) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<title>brevano : similitudes entre les rendus</title>\n<style>" +
                     std::string(STYLE) +
                     "</style>\n</head>\n<body>\n<h1>Similitudes entre les rendus</h1>\n"
                     "<p>Une part élevée est une raison de regarder, pas une preuve : lisez les deux programmes. "
                     "Le code de départ est retiré des deux côtés ; les fragments que le quart de la classe "
                     "partage sont tenus pour communs (" +
                     accorde(static_cast<long long>(s.jetons_communs), "jeton", "jetons", "aucun jeton") +
                     "). Paires au-delà de " +
                     part_en_clair(SEUIL_DE_SIMILITUDE) + ".</p>\n";
  const auto g = groupes(s);
  if (!g.empty()) {
    page += "<h2>Groupes (paires à 0,50 ou plus)</h2>\n<ul>\n";
    for (const auto& membres : g) {
      std::string liste;
      for (std::size_t n : membres) liste += (liste.empty() ? "" : ", ") + en_html(sur(s.programmes[n]));
      page += "<li>" + liste + "</li>\n";
    }
    page += "</ul>\n";
  }
  page += "<h2>Paires</h2>\n<table>\n<thead><tr><th>a</th><th>b</th><th>part de a dans b</th><th>part de b dans a</th>"
          "<th>plus long fragment (jetons)</th><th>langues</th><th>jeu</th></tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < s.paires.size(); ++r) {
    const Paire& p = s.paires[r];
    const std::string a = en_html(sur(s.programmes[p.a]));
    const std::string b = en_html(sur(s.programmes[p.b]));
    const std::string lien = r < PAIRES_DETAILLEES ? "<a href=\"#paire" + std::to_string(r) + "\">" : "";
    page += "<tr><td>" + lien + a + (lien.empty() ? "" : "</a>") + "</td><td>" + b + "</td><td class=\"n\">" +
            part_en_clair(p.similarite) + "</td><td class=\"n\">" + part_en_clair(p.similarite_inverse) + "</td><td class=\"n\">" +
            std::to_string(p.plus_long) + "</td><td>" + langues(s.programmes[p.a], s.programmes[p.b]) +
            "</td><td>" + echappe_html(p.comportement) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";
  if (s.paires.empty()) page += "<p>Aucune paire au-delà du seuil.</p>\n";
  for (std::size_t r = 0; r < s.paires.size() && r < PAIRES_DETAILLEES; ++r) page += paire_html(s, s.paires[r], r);
  return page + "</body>\n</html>\n";
}

bool ecrit_les_similitudes(const fs::path& dossier, const Similitudes& s) {
  bool ok = ecrit_atomiquement(dossier / "similitude.csv", similitude_csv(s));
  ok = ecrit_atomiquement(dossier / "similitude.json", similitude_json(s)) && ok;
  return ecrit_atomiquement(dossier / "similitude.html", similitude_html(s)) && ok;
}
