#include "similitude.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "empreintes.h"
#include "jeu.h"
#include "modeles_du_projet.h"

namespace {

// Marque dans p les jetons que le pavage retrouve dans un modèle.
void retire_le_modele(Programme& p, const Programme& modele) {
  const std::vector<bool> rien(modele.codes.size(), false);
  for (const Tuile& t : pavage(p.codes, p.modele, modele.codes, rien))
    std::fill(p.modele.begin() + t.a, p.modele.begin() + t.a + t.longueur, true);
}

// Une empreinte entièrement hors du modèle.
bool hors_du_modele(const Programme& p, const Empreinte& e) {
  for (std::uint32_t i = e.position; i < e.position + JETONS_PAR_EMPREINTE; ++i)
    if (p.modele[i]) return false;
  return true;
}

using Index = std::unordered_map<std::uint64_t, std::vector<std::size_t>>;

// Les empreintes de chaque programme (hors modèle), et qui les porte.
Index indexe(const std::vector<Programme>& programmes, std::vector<std::vector<Empreinte>>& par_programme) {
  Index index;
  for (std::size_t n = 0; n < programmes.size(); ++n) {
    for (const Empreinte& e : empreintes(programmes[n].codes))
      if (hors_du_modele(programmes[n], e)) par_programme[n].push_back(e);
    std::vector<std::uint64_t> vues;
    for (const Empreinte& e : par_programme[n]) vues.push_back(e.valeur);
    std::sort(vues.begin(), vues.end());
    vues.erase(std::unique(vues.begin(), vues.end()), vues.end());
    for (std::uint64_t v : vues) index[v].push_back(n);
  }
  return index;
}

void marque_le_commun(std::vector<Programme>& programmes, const std::vector<std::vector<Empreinte>>& par_programme,
                      const Index& index, std::size_t seuil) {
  for (std::size_t n = 0; n < programmes.size(); ++n)
    for (const Empreinte& e : par_programme[n])
      if (index.at(e.valeur).size() >= seuil)
        std::fill(programmes[n].commun.begin() + e.position,
                  programmes[n].commun.begin() + e.position + JETONS_PAR_EMPREINTE, true);
}

// Les paires qui partagent au moins deux empreintes rares.
std::vector<std::pair<std::size_t, std::size_t>> candidates(const Index& index, const std::vector<Programme>& p,
                                                            std::size_t seuil) {
  std::map<std::pair<std::size_t, std::size_t>, int> partages;
  for (const auto& [valeur, porteurs] : index) {
    if (porteurs.size() >= seuil) continue;
    for (std::size_t i = 0; i < porteurs.size(); ++i)
      for (std::size_t j = i + 1; j < porteurs.size(); ++j)
        if (!p[porteurs[i]].archive || !p[porteurs[j]].archive) ++partages[{porteurs[i], porteurs[j]}];
  }
  std::vector<std::pair<std::size_t, std::size_t>> paires;
  for (const auto& [paire, n] : partages)
    if (n >= 2) paires.push_back(paire);
  return paires;
}

std::vector<bool> exclus(const Programme& p) {
  std::vector<bool> x(p.codes.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = p.modele[i] || p.commun[i];
  return x;
}

bool une_langue_commune(const Programme& a, const Programme& b) {
  for (Langue l : a.langues)
    if (b.langues.count(l)) return true;
  return false;
}

}  // namespace

Similitudes compare(std::vector<Programme> classe, std::vector<Programme> archives,
                    const std::vector<Programme>& modeles) {
  Similitudes s;
  const std::size_t taille_de_la_classe = classe.size();
  s.programmes = std::move(classe);
  for (Programme& a : archives) {
    a.archive = true;
    s.programmes.push_back(std::move(a));
  }
  for (Programme& p : s.programmes)
    for (const Programme& m : modeles) retire_le_modele(p, m);
  std::vector<std::vector<Empreinte>> par_programme(s.programmes.size());
  const Index index = indexe(s.programmes, par_programme);
  const std::size_t seuil = seuil_du_commun(taille_de_la_classe);
  marque_le_commun(s.programmes, par_programme, index, seuil);
  for (const Programme& p : s.programmes)
    s.jetons_communs += static_cast<std::size_t>(std::count(p.commun.begin(), p.commun.end(), true));
  for (const auto& [a, b] : candidates(index, s.programmes, seuil)) {
    Paire paire = verifie_la_paire(s.programmes, a, b);
    if (paire.plus_haute() >= SEUIL_DE_SIMILITUDE) s.paires.push_back(std::move(paire));
  }
  compare_le_jeu(s, taille_de_la_classe);
  return s;
}

// Un fragment que porte le quart de la classe (quatre programmes au moins)
// n'est pas une copie : il est montré comme commun.
std::size_t seuil_du_commun(std::size_t classe) { return std::max<std::size_t>(4, (classe + 3) / 4); }

Paire verifie_la_paire(const std::vector<Programme>& p, std::size_t a, std::size_t b) {
  const int minimum = une_langue_commune(p[a], p[b]) ? FRAGMENT_MINIMAL : FRAGMENT_MINIMAL_TRADUIT;
  Paire paire{a, b, 0, 0, 0, pavage(p[a].codes, exclus(p[a]), p[b].codes, exclus(p[b]), minimum), {}};
  std::size_t couverts = 0;
  for (const Tuile& t : paire.fragments) {
    couverts += t.longueur;
    paire.plus_long = std::max(paire.plus_long, t.longueur);
  }
  const auto part = [couverts](std::size_t comptes) {
    return comptes == 0 ? 0.0 : static_cast<double>(couverts) / static_cast<double>(comptes);
  };
  paire.similarite = part(jetons_comptes(p[a]));
  paire.similarite_inverse = part(jetons_comptes(p[b]));
  return paire;
}

std::vector<Programme> modeles_du_projet() {
  std::vector<Programme> m;
  for (const auto& [nom, texte] : CANDIDATS_DE_DEPART) m.push_back(programme_du_texte(nom, texte));
  return m;
}
