/*
 * Turns the results of one duel into a single JSON object and writes it to disk. ecrit_rapport
 * builds the object from small converters, one per nested part, then saves it. Unknown values
 * become null instead of vanishing, so the top-level keys stay the same, except for the list of
 * games, which is added when it has entries. The endings may be a null pointer; the fields drawn
 * from them are then null.
 */
#include "duel/rapport_json.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// A nonzero signal wins: signal 9 gives an object holding signal alone, and statut appears only
// when signal is 0.
json fin(const FinDeProgramme& f) {
  if (f.signal != 0) return {{"signal", f.signal}};
  return {{"statut", f.statut}};
}

template <class T>
json ou_null(const std::optional<T>& valeur) {
  return valeur ? json(*valeur) : json(nullptr);
}

json limites(const Limites& l) {
  return {{"delai_s", ou_null(l.delai)},
          {"temps_calcul_s", ou_null(l.temps_calcul)},
          {"memoire_mio", ou_null(l.memoire)},
          {"processus", ou_null(l.processus)},
          {"sortie_mio", ou_null(l.sortie)}};
}

json protections(const Protections& p) {
  auto ou_aucune = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
  // This exact name selects the full namespace list; any other level reports pid alone, or an
  // empty array when espace_pid is false.
  const bool bwrap = p.palier == "bubblewrap";
  return {{"isole", p.isole},
          {"palier", ou_aucune(p.palier)},
          {"landlock_abi", p.abi_landlock > 0 ? json(p.abi_landlock) : json(nullptr)},
          {"sans_terminal", p.isole},
          {"espace_pid", p.espace_pid},
          {"espaces_de_noms",
           bwrap ? json::array({"utilisateur", "pid", "reseau", "montage", "ipc", "uts", "cgroup"})
           : p.espace_pid ? json::array({"pid"})
                          : json::array()},
          {"reseau_coupe", p.isole},
          {"seccomp", p.isole},
          {"memoire", ou_aucune(p.memoire)},
          {"processus", ou_aucune(p.processus)},
          {"temps_calcul", ou_aucune(p.temps_calcul)}};
}

json diagnostic(const std::optional<Diagnostic>& d) {
  if (!d) return nullptr;
  return {{"genre", d->genre},     {"ou", d->ou},           {"recu", d->recu},
          {"attendu", d->attendu}, {"conseil", d->conseil}, {"phrase", d->phrase()}};
}

std::optional<long long> score(const Fins* f) {
  if (!f || !f->suivi.ligne_score) return std::nullopt;
  // "SCORE TOTAL " is 12 characters long, so "SCORE TOTAL 845" is parsed from "845". The line must
  // therefore carry that prefix.
  return std::atoll(f->suivi.ligne_score->c_str() + 12);
}

}  // namespace

bool ecrit_rapport(const std::string& chemin, const Contexte& c, const Fins* f, const Bilan& b) {
  json r = {
      {"mode", c.mode},
      {"partie", ou_null(c.no_partie)},
      {"score", ou_null(score(f))},
      {"verdict", b.verdict},
      {"statut", b.statut},
      {"juge", f ? fin(f->juge) : json(nullptr)},
      {"candidat", f ? fin(f->candidat) : json(nullptr)},
      {"duree_s", f ? json(f->ressources.duree) : json(nullptr)},
      {"temps_calcul_s",
       f && f->ressources.temps_calcul >= 0 ? json(f->ressources.temps_calcul) : json(nullptr)},
      {"memoire_max_octets",
       f && f->ressources.memoire_max > 0 ? json(f->ressources.memoire_max) : json(nullptr)},
      {"limites", limites(c.limites)},
      {"protections", protections(c.protections)},
      {"diagnostic", diagnostic(b.diagnostic)},
      {"bilan", b.texte()}};
  // Ce que le confinement n'a pas pu finir : compter ses fichiers, effacer
  // sa boîte.
  json erreurs = json::array();
  if (f && !f->fichiers_incomptables.empty())
    erreurs.push_back("fichiers impossibles à compter : " + f->fichiers_incomptables);
  if (!c.protections.menage_incomplet.empty()) erreurs.push_back(c.protections.menage_incomplet);
  r["erreurs_du_confinement"] = erreurs;
  if (!c.parties.empty()) r["parties"] = c.parties;
  const std::string temporaire = chemin + ".tmp";
  {
    // The inner block closes the stream before the rename, so the final name never receives a file
    // still being written.
    std::ofstream sortie(temporaire, std::ios::trunc);
    // With replace, invalid UTF-8 in a string becomes a replacement character; the default handler
    // would throw.
    sortie << r.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    if (!sortie.flush()) return false;
  }
  return std::rename(temporaire.c_str(), chemin.c_str()) == 0;
}
