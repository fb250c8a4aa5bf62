#include "classe/similitude/similitudes_de_la_classe.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "classe/depot/disposition.h"
#include "classe/depot/rendu.h"
#include "classe/similitude/rapport_similitude.h"
#include "classe/similitude/similitude.h"
#include "confinement/fichiers.h"
#include "terminal/accords.h"

namespace {

// Les empreintes des parties de chaque mode de jeu déjà noté, s'il l'est.
void lit_le_jeu(Programme& p, const fs::path& resultats) {
  for (int mode : {4, 5}) {
    const auto rapport = nlohmann::json::parse(
        lit_fichier((dossier_mode(resultats, p.identifiant, mode) / "rapport.json").string()),
        nullptr, false);
    if (!rapport.is_object() || !rapport.contains("parties") || !rapport["parties"].is_array())
      continue;
    for (const auto& e : rapport["parties"])
      if (e.is_string()) p.parties[mode].push_back(e.get<std::string>());
  }
}

// Les rendus d'un dossier, chacun sous son identifiant, avec leur jeu s'il
// a été noté dans resultats ; le dossier des résultats, s'il est dedans,
// n'est pas un rendu.
std::vector<Programme> programmes_du_dossier(const fs::path& rendus, const fs::path& resultats,
                                             bool avec_le_jeu) {
  std::vector<Programme> programmes;
  for (const Rendu& r : liste_des_rendus(rendus, resultats)) {
    Programme p = lit_programme(r.identifiant, r.chemin);
    p.nom = r.nom;
    if (avec_le_jeu) lit_le_jeu(p, resultats);
    if (!p.codes.empty() || !p.parties.empty()) programmes.push_back(std::move(p));
  }
  return programmes;
}

// Les paires du rapport déjà écrit dans dossier, s'il y en a un.
std::optional<std::size_t> paires_deja_rapportees(const fs::path& dossier) {
  const auto j =
      nlohmann::json::parse(lit_fichier((dossier / "similitude.json").string()), nullptr, false);
  if (!j.is_object() || !j.contains("paires") || !j["paires"].is_array()) return std::nullopt;
  return j["paires"].size();
}

}  // namespace

bool fais_les_similitudes(const DemandeDeSimilitude& d) {
  std::vector<Programme> modeles = modeles_du_projet();
  for (const fs::path& m : d.modeles) modeles.push_back(lit_programme(m.filename().string(), m));
  std::vector<Programme> archives;
  for (const fs::path& a : d.archives)
    for (Programme& p : programmes_du_dossier(a, d.sortie, false)) {
      p.identifiant = a.filename().string() + "/" + p.identifiant;
      archives.push_back(std::move(p));
    }
  const Similitudes s =
      compare(programmes_du_dossier(d.rendus, d.sortie, true), std::move(archives), modeles);
  // Une relance qui trouve moins que la précédente le dit : le rapport
  // remplacé était peut-être fait avec d'autres réglages.
  const auto avant = paires_deja_rapportees(d.sortie);
  if (avant && *avant > s.paires.size())
    std::cerr << "brevano-classe : similitudes : "
              << accorde(static_cast<long long>(s.paires.size()), "paire", "paires", "aucune paire")
              << " au lieu de " << *avant
              << " dans le rapport précédent, qu'elles remplacent (code de départ donné : "
              << (d.modeles.empty() ? std::string("aucun") : std::to_string(d.modeles.size()))
              << ", archives : "
              << (d.archives.empty() ? std::string("aucune") : std::to_string(d.archives.size()))
              << ")\n";
  std::error_code e;
  fs::create_directories(d.sortie, e);
  if (!ecrit_les_similitudes(d.sortie, s)) {
    std::cerr << "brevano-classe : impossible d'écrire les similitudes dans « " << d.sortie.string()
              << " »\n";
    return false;
  }
  std::cerr << "brevano-classe : similitudes : "
            << accorde(static_cast<long long>(s.paires.size()), "paire", "paires", "aucune paire")
            << " au-delà de " << static_cast<int>(SEUIL_DE_SIMILITUDE * 100) << " % ("
            << static_cast<int>(SEUIL_ENTRE_SYNTAXES * 100 + 0.5)
            << " % entre Python et une autre langue) ; " << (d.sortie / "similitude.html").string()
            << '\n';
  return true;
}
