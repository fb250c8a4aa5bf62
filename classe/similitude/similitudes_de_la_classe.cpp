#include "similitudes_de_la_classe.h"

#include <iostream>

#include "accords.h"
#include "rapport_similitude.h"
#include "rendu.h"
#include "similitude.h"

namespace {

// Les rendus d'un dossier, chacun sous son identifiant ; le dossier des
// résultats, s'il est dedans, n'en est pas un.
std::vector<Programme> programmes_du_dossier(const fs::path& rendus, const fs::path& resultats) {
  std::vector<Programme> programmes;
  for (const Rendu& r : liste_des_rendus(rendus, resultats)) {
    Programme p = lit_programme(r.identifiant, r.chemin);
    if (!p.codes.empty()) programmes.push_back(std::move(p));
  }
  return programmes;
}

}  // namespace

bool fais_les_similitudes(const DemandeDeSimilitude& d) {
  std::vector<Programme> modeles = modeles_du_projet();
  for (const fs::path& m : d.modeles) modeles.push_back(lit_programme(m.filename().string(), m));
  std::vector<Programme> archives;
  for (const fs::path& a : d.archives)
    for (Programme& p : programmes_du_dossier(a, d.sortie)) {
      p.identifiant = a.filename().string() + "/" + p.identifiant;
      archives.push_back(std::move(p));
    }
  const Similitudes s = compare(programmes_du_dossier(d.rendus, d.sortie), std::move(archives), modeles);
  std::error_code e;
  fs::create_directories(d.sortie, e);
  if (!ecrit_les_similitudes(d.sortie, s)) {
    std::cerr << "brevano-classe : impossible d'écrire les similitudes dans « " << d.sortie.string() << " »\n";
    return false;
  }
  std::cerr << "brevano-classe : similitudes : "
            << accorde(static_cast<long long>(s.paires.size()), "paire", "paires", "aucune paire")
            << " au-delà de " << static_cast<int>(SEUIL_DE_SIMILITUDE * 100) << " % ; "
            << (d.sortie / "similitude.html").string() << '\n';
  return true;
}
