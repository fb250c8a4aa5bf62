#include "classe/similitude/similitude.h"

#include <algorithm>
#include <unordered_map>

#include "classe/modeles_du_projet.h"
#include "classe/similitude/empreintes.h"
#include "classe/similitude/jeu.h"

namespace {

bool une_langue_commune(const Programme& a, const Programme& b) {
  for (Langue l : a.langues)
    if (b.langues.count(l)) return true;
  return false;
}

// Marque dans p les jetons que le pavage retrouve dans un modèle ; vrai
// s'il y en a.
bool retire_le_modele(Programme& p, const Programme& modele) {
  const std::vector<bool> rien(modele.codes.size(), false);
  const std::vector<Tuile> tuiles = pavage(p.codes, p.modele, modele.codes, rien);
  for (const Tuile& t : tuiles)
    std::fill(p.modele.begin() + t.a, p.modele.begin() + t.a + t.longueur, true);
  return !tuiles.empty();
}

// Une suite de longueur jetons entièrement hors du modèle donné.
bool hors_du_modele(const Programme& p, std::size_t debut, std::size_t longueur) {
  for (std::size_t i = debut; i < debut + longueur; ++i)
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
      if (hors_du_modele(programmes[n], e.position, JETONS_PAR_EMPREINTE))
        par_programme[n].push_back(e);
    std::vector<std::uint64_t> vues;
    for (const Empreinte& e : par_programme[n]) vues.push_back(e.valeur);
    std::sort(vues.begin(), vues.end());
    vues.erase(std::unique(vues.begin(), vues.end()), vues.end());
    for (std::uint64_t v : vues) index[v].push_back(n);
  }
  return index;
}

bool exclu(const Programme& p, std::size_t i) { return p.modele[i] || p.depart[i] || p.commun[i]; }

// Entre deux morceaux de départ ou de commun, quelques jetons seuls (une
// retouche du départ, une tournure entre deux fragments communs) ne
// forment jamais un fragment : comptés, ils ne pourraient qu'abaisser la
// part d'une copie. Ils vont avec leurs voisins.
void absorbe_les_restes(Programme& p) {
  const std::size_t n = p.codes.size();
  for (std::size_t debut = 0; debut < n;) {
    if (exclu(p, debut)) {
      ++debut;
      continue;
    }
    std::size_t fin = debut;
    while (fin < n && !exclu(p, fin)) ++fin;
    const bool borde = (debut == 0 || exclu(p, debut - 1)) && (fin == n || exclu(p, fin));
    const bool seul = debut == 0 && fin == n;
    if (borde && !seul && fin - debut < static_cast<std::size_t>(FRAGMENT_MINIMAL)) {
      const bool commun = (debut > 0 && p.commun[debut - 1]) || (fin < n && p.commun[fin]);
      auto& marque = commun ? p.commun : p.depart;
      std::fill(marque.begin() + static_cast<std::ptrdiff_t>(debut),
                marque.begin() + static_cast<std::ptrdiff_t>(fin), true);
    }
    debut = fin;
  }
}

// Combien de programmes de la classe (les archives n'en sont pas) portent
// chaque suite de PORTEE_DU_COMMUN jetons hors du modèle donné : toutes les
// suites, pas seulement les empreintes choisies, pour que le commun couvre
// le fragment entier des deux côtés.
using Porteurs_par_suite = std::unordered_map<std::uint64_t, std::uint32_t>;

Porteurs_par_suite compte_les_porteurs(const std::vector<Programme>& programmes) {
  Porteurs_par_suite porteurs;
  for (const Programme& p : programmes) {
    if (p.archive) continue;
    const std::vector<std::uint64_t> h = hachages(p.codes, PORTEE_DU_COMMUN);
    std::vector<std::uint64_t> vues;
    for (std::size_t i = 0; i < h.size(); ++i)
      if (hors_du_modele(p, i, PORTEE_DU_COMMUN)) vues.push_back(h[i]);
    std::sort(vues.begin(), vues.end());
    vues.erase(std::unique(vues.begin(), vues.end()), vues.end());
    for (std::uint64_t v : vues) ++porteurs[v];
  }
  return porteurs;
}

// Marque dans chaque programme le code de départ trouvé (porté par la
// moitié de la classe) et le commun (par le quart) : l'un et l'autre sortent
// des deux côtés de chaque part.
void marque_le_depart_et_le_commun(std::vector<Programme>& programmes,
                                   std::size_t taille_de_la_classe) {
  const Porteurs_par_suite porteurs = compte_les_porteurs(programmes);
  const std::size_t depart = seuil_du_depart(taille_de_la_classe);
  const std::size_t commun = seuil_du_commun(taille_de_la_classe);
  for (Programme& p : programmes) {
    const std::vector<std::uint64_t> h = hachages(p.codes, PORTEE_DU_COMMUN);
    for (std::size_t i = 0; i < h.size(); ++i) {
      if (!hors_du_modele(p, i, PORTEE_DU_COMMUN)) continue;
      const auto it = porteurs.find(h[i]);
      const std::size_t n = it == porteurs.end() ? 0 : it->second;
      if (n < commun) continue;
      auto& marque = n >= depart ? p.depart : p.commun;
      std::fill(marque.begin() + static_cast<std::ptrdiff_t>(i),
                marque.begin() + static_cast<std::ptrdiff_t>(i) + PORTEE_DU_COMMUN, true);
    }
  }
  // Un jeton à la fois du départ et du commun est du départ.
  for (Programme& p : programmes) {
    for (std::size_t i = 0; i < p.commun.size(); ++i)
      if (p.depart[i]) p.commun[i] = false;
    absorbe_les_restes(p);
  }
}

// C, C++ et Java écrivent leurs instructions de la même façon (for, if,
// expressions, accolades) : un programme passé de l'une à l'autre garde ses
// fragments aussi longs que dans une même langue, et deux élèves honnêtes
// n'y partagent pas plus qu'entre deux rendus en C. Seul Python les coupe.
bool meme_syntaxe(const Programme& a, const Programme& b) {
  const auto python_seul = [](const Programme& p) {
    return p.langues.size() == 1 && *p.langues.begin() == Langue::python;
  };
  return une_langue_commune(a, b) || python_seul(a) == python_seul(b);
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
bool assez_partagees(std::size_t partagees, std::size_t rares_a, std::size_t rares_b, double part) {
  const double petit = static_cast<double>(std::min(rares_a, rares_b));
  return partagees >= 2 && static_cast<double>(partagees) >= petit * part;
}

// La part estimée d'une paire que le pavage ne vérifie pas : celle des
// empreintes rares du plus petit que l'autre porte aussi, en centièmes.
std::uint8_t part_estimee(std::size_t partagees, std::size_t rares_a, std::size_t rares_b) {
  const std::size_t petit = std::max<std::size_t>(1, std::min(rares_a, rares_b));
  return static_cast<std::uint8_t>(
      std::min<std::size_t>(100, (100 * partagees + petit / 2) / petit));
}

// Les paires candidates, comptées programme par programme dans un tableau
// (le coût suit le nombre d'empreintes partagées, pas le carré de la
// classe) ; la part estimée de chaque paire touchée est notée au passage.
std::vector<std::pair<std::size_t, std::size_t>> candidates(const Index& index,
                                                            const std::vector<Programme>& p,
                                                            std::size_t seuil,
                                                            std::vector<std::uint8_t>& estimees) {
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
      // Le seuil de la paire, dont on n'exige que la moitié des empreintes
      // (le tiers d'une langue à l'autre, où les fragments sont plus courts).
      const double part =
          seuil_de_la_paire(p[a], p[b]) / (une_langue_commune(p[a], p[b]) ? 2.0 : 3.0);
      if (assez_partagees(partagees[b], rares[a].size(), rares[b].size(), part))
        paires.emplace_back(a, b);
      estimees[a * p.size() + b] = part_estimee(partagees[b], rares[a].size(), rares[b].size());
      partagees[b] = 0;
    }
    touches.clear();
  }
  return paires;
}

std::vector<bool> exclus(const Programme& p) {
  std::vector<bool> x(p.codes.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = exclu(p, i);
  return x;
}

Paire verifie(const std::vector<Programme>& p, std::size_t a, std::size_t b,
              const std::vector<bool>& exclus_a, const std::vector<bool>& exclus_b) {
  const int minimum = meme_syntaxe(p[a], p[b]) ? FRAGMENT_MINIMAL : FRAGMENT_MINIMAL_TRADUIT;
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
  std::vector<bool> a_servi(modeles.size(), false);
  for (Programme& p : s.programmes)
    for (std::size_t m = 0; m < modeles.size(); ++m)
      // Un modèle ne se retire que des sources de sa langue : d'une langue à
      // l'autre, la forme commune des boucles lui ferait prendre au hasard
      // douze jetons d'une fonction de l'élève.
      if (une_langue_commune(p, modeles[m]))
        a_servi[m] = retire_le_modele(p, modeles[m]) || a_servi[m];
  for (std::size_t m = 0; m < modeles.size(); ++m)
    if (a_servi[m]) s.modeles_donnes.push_back(modeles[m].identifiant);
  std::vector<std::vector<Empreinte>> par_programme(s.programmes.size());
  const Index index = indexe(s.programmes, par_programme);
  const std::size_t seuil = seuil_du_commun(taille_de_la_classe);
  marque_le_depart_et_le_commun(s.programmes, taille_de_la_classe);
  for (const Programme& p : s.programmes) {
    s.jetons_communs +=
        static_cast<std::size_t>(std::count(p.commun.begin(), p.commun.end(), true));
    s.jetons_du_depart +=
        static_cast<std::size_t>(std::count(p.depart.begin(), p.depart.end(), true));
  }
  std::vector<std::vector<bool>> exclus_de;
  for (const Programme& p : s.programmes) exclus_de.push_back(exclus(p));
  const std::size_t n = s.programmes.size();
  s.parts.assign(n * n, 0);
  s.verifiees.assign(n * n, false);
  for (const auto& [a, b] : candidates(index, s.programmes, seuil, s.parts)) {
    Paire paire = verifie(s.programmes, a, b, exclus_de[a], exclus_de[b]);
    s.parts[a * n + b] = static_cast<std::uint8_t>(paire.plus_haute() * 100 + 0.5);
    s.verifiees[a * n + b] = true;
    if (paire.plus_haute() >= seuil_de_la_paire(s.programmes[a], s.programmes[b]))
      s.paires.push_back(std::move(paire));
  }
  compare_le_jeu(s, taille_de_la_classe);
  return s;
}

// Un fragment que porte le quart de la classe (quatre programmes au moins)
// n'est pas une copie : il est montré comme commun.
std::size_t seuil_du_commun(std::size_t classe) {
  return std::max<std::size_t>(4, (classe + 3) / 4);
}

// Ce que porte la moitié de la classe (quatre programmes au moins) est le
// code de départ qu'elle a reçu, même sans qu'on le nomme.
std::size_t seuil_du_depart(std::size_t classe) {
  return std::max<std::size_t>(4, (classe + 1) / 2);
}

double seuil_de_la_paire(const Programme& a, const Programme& b) {
  return meme_syntaxe(a, b) ? SEUIL_DE_SIMILITUDE : SEUIL_ENTRE_SYNTAXES;
}

Paire verifie_la_paire(const std::vector<Programme>& p, std::size_t a, std::size_t b) {
  return verifie(p, a, b, exclus(p[a]), exclus(p[b]));
}

std::vector<Programme> modeles_du_projet() {
  std::vector<Programme> m;
  for (const auto& [nom, texte] : CANDIDATS_DE_DEPART) m.push_back(programme_du_texte(nom, texte));
  return m;
}
