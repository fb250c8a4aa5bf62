#include "similitude.h"

#include <algorithm>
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
Index indexe(const std::vector<Programme>& programmes,
             std::vector<std::vector<Empreinte>>& par_programme) {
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

void marque_le_commun(std::vector<Programme>& programmes,
                      const std::vector<std::vector<Empreinte>>& par_programme, const Index& index,
                      std::size_t seuil) {
  for (std::size_t n = 0; n < programmes.size(); ++n)
    for (const Empreinte& e : par_programme[n])
      if (index.at(e.valeur).size() >= seuil)
        std::fill(programmes[n].commun.begin() + e.position,
                  programmes[n].commun.begin() + e.position + JETONS_PAR_EMPREINTE, true);
}

bool une_langue_commune(const Programme& a, const Programme& b) {
  for (Langue l : a.langues)
    if (b.langues.count(l)) return true;
  return false;
}

using Porteurs = std::vector<std::size_t>;

// Les empreintes rares (portées par moins de seuil programmes) de chacun,
// sans doublon, données par ceux qui les portent.
std::vector<std::vector<const Porteurs*>> empreintes_rares(const Index& index,
                                                           std::size_t programmes,
                                                           std::size_t seuil) {
  std::vector<std::vector<const Porteurs*>> rares(programmes);
  for (const auto& [valeur, porteurs] : index)
    if (porteurs.size() < seuil)
      for (std::size_t n : porteurs) rares[n].push_back(&porteurs);
  return rares;
}

// Une paire au seuil de similitude couvre au moins ce seuil des jetons
// comptés du plus petit, et partage donc à peu près cette part de ses
// empreintes ; on n'en exige que la moitié (le tiers d'une langue à l'autre,
// où les fragments sont plus courts), et deux au moins. Plus bas, les
// tournures courantes que partagent deux élèves honnêtes font presque toutes
// les candidates : 75 000 à vérifier pour 400 rapportées sur 1000 rendus au
// dixième, 3 400 à la moitié, les mêmes 400 rapportées.
bool assez_partagees(std::size_t partagees, std::size_t rares_a, std::size_t rares_b,
                     bool meme_langue) {
  const double petit = static_cast<double>(std::min(rares_a, rares_b));
  const double part = meme_langue ? SEUIL_DE_SIMILITUDE / 2 : SEUIL_DE_SIMILITUDE / 3;
  return partagees >= 2 && static_cast<double>(partagees) >= petit * part;
}

// Les paires candidates, comptées programme par programme dans un tableau
// (le coût suit le nombre d'empreintes partagées, pas le carré de la classe).
std::vector<std::pair<std::size_t, std::size_t>> candidates(const Index& index,
                                                            const std::vector<Programme>& p,
                                                            std::size_t seuil) {
  const auto rares = empreintes_rares(index, p.size(), seuil);
  std::vector<std::uint32_t> partagees(p.size(), 0);
  std::vector<std::size_t> touches;
  std::vector<std::pair<std::size_t, std::size_t>> paires;
  for (std::size_t a = 0; a < p.size(); ++a) {
    for (const Porteurs* porteurs : rares[a])
      for (std::size_t b : *porteurs)
        if (b > a && (!p[a].archive || !p[b].archive) && partagees[b]++ == 0) touches.push_back(b);
    std::sort(touches.begin(), touches.end());
    for (std::size_t b : touches) {
      if (assez_partagees(partagees[b], rares[a].size(), rares[b].size(),
                          une_langue_commune(p[a], p[b])))
        paires.emplace_back(a, b);
      partagees[b] = 0;
    }
    touches.clear();
  }
  return paires;
}

std::vector<bool> exclus(const Programme& p) {
  std::vector<bool> x(p.codes.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = p.modele[i] || p.commun[i];
  return x;
}

Paire verifie(const std::vector<Programme>& p, std::size_t a, std::size_t b,
              const std::vector<bool>& exclus_a, const std::vector<bool>& exclus_b) {
  const int minimum = une_langue_commune(p[a], p[b]) ? FRAGMENT_MINIMAL : FRAGMENT_MINIMAL_TRADUIT;
  Paire paire{a, b, 0, 0, 0, pavage(p[a].codes, exclus_a, p[b].codes, exclus_b, minimum), {}};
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
    s.jetons_communs +=
        static_cast<std::size_t>(std::count(p.commun.begin(), p.commun.end(), true));
  std::vector<std::vector<bool>> exclus_de;
  for (const Programme& p : s.programmes) exclus_de.push_back(exclus(p));
  for (const auto& [a, b] : candidates(index, s.programmes, seuil)) {
    Paire paire = verifie(s.programmes, a, b, exclus_de[a], exclus_de[b]);
    if (paire.plus_haute() >= SEUIL_DE_SIMILITUDE) s.paires.push_back(std::move(paire));
  }
  compare_le_jeu(s, taille_de_la_classe);
  return s;
}

// Un fragment que porte le quart de la classe (quatre programmes au moins)
// n'est pas une copie : il est montré comme commun.
std::size_t seuil_du_commun(std::size_t classe) {
  return std::max<std::size_t>(4, (classe + 3) / 4);
}

Paire verifie_la_paire(const std::vector<Programme>& p, std::size_t a, std::size_t b) {
  return verifie(p, a, b, exclus(p[a]), exclus(p[b]));
}

std::vector<Programme> modeles_du_projet() {
  std::vector<Programme> m;
  for (const auto& [nom, texte] : CANDIDATS_DE_DEPART) m.push_back(programme_du_texte(nom, texte));
  return m;
}
