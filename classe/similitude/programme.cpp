#include "classe/similitude/programme.h"

#include <algorithm>

#include "classe/depot/rendu.h"
#include "confinement/fichiers.h"

namespace {

constexpr std::size_t FICHIERS_MAX = 200;
constexpr std::uintmax_t TAILLE_MAX = 1 << 20;
constexpr std::uintmax_t TOTAL_MAX = 4 << 20;  // un rendu hostile ne remplit pas la mémoire
// Un rendu hostile ne fait pas non plus descendre sans fin : chaque niveau
// ouvert garde un descripteur et son chemin entier (la mémoire croîtrait
// comme le carré de la profondeur), et chaque entrée lue coûte.
constexpr int PROFONDEUR_MAX = 16;
constexpr std::size_t ENTREES_MAX = 20000;

void ajoute_source(Programme& p, Source source) {
  const auto fichier = static_cast<std::uint32_t>(p.sources.size());
  for (const Jeton& j : jetons(source.texte, source.langue)) {
    p.codes.push_back(j.code);
    p.places.push_back({fichier, j.ligne});
  }
  p.langues.insert(source.langue);
  p.sources.push_back(std::move(source));
}

void termine(Programme& p) {
  p.modele.assign(p.codes.size(), false);
  p.depart.assign(p.codes.size(), false);
  p.commun.assign(p.codes.size(), false);
}

}  // namespace

Programme lit_programme(const std::string& identifiant, const fs::path& chemin) {
  Programme p;
  p.identifiant = identifiant;
  std::vector<std::pair<std::string, fs::path>> trouves;
  std::error_code e;
  if (fs::is_regular_file(fs::symlink_status(chemin, e))) {
    trouves.emplace_back(en_utf8(chemin.filename().string()), chemin);
  } else {
    // Sans suivre de lien vers un dossier (option par défaut).
    std::size_t entrees = 0;
    for (auto it = fs::recursive_directory_iterator(
             chemin, fs::directory_options::skip_permission_denied, e);
         !e && it != fs::recursive_directory_iterator() && trouves.size() < FICHIERS_MAX &&
         entrees++ < ENTREES_MAX;
         it.increment(e)) {
      if (it.depth() + 1 >= PROFONDEUR_MAX) it.disable_recursion_pending();
      if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
      if (langue_du_fichier(it->path().filename().string()) == Langue::autre) continue;
      trouves.emplace_back(en_utf8(fs::relative(it->path(), chemin, e).string()), it->path());
    }
  }
  std::sort(trouves.begin(), trouves.end());
  std::uintmax_t lus = 0;
  for (const auto& [nom, fichier] : trouves) {
    const Langue langue = langue_du_fichier(nom);
    const std::uintmax_t taille = fs::file_size(fichier, e);
    if (langue == Langue::autre || e || taille > TAILLE_MAX || lus + taille > TOTAL_MAX) continue;
    lus += taille;
    ajoute_source(p, {nom, lit_fichier(fichier.string()), langue});
  }
  termine(p);
  return p;
}

Programme programme_du_texte(const std::string& nom, const std::string& texte) {
  Programme p;
  p.identifiant = nom;
  ajoute_source(p, {nom, texte, langue_du_fichier(nom)});
  termine(p);
  return p;
}

std::size_t jetons_comptes(const Programme& p) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < p.codes.size(); ++i)
    n += p.modele[i] || p.depart[i] || p.commun[i] ? 0 : 1;
  return n;
}
