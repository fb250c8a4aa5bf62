#include "classe/similitude/pavage.h"

#include <algorithm>
#include <cstdint>

#include "classe/similitude/empreintes.h"

namespace {

// Une suite de k jetons est libre si aucun n'est pris : compté par préfixes.
class Libres {
 public:
  Libres(const std::vector<bool>& pris, std::size_t k) : somme_(pris.size() + 1, 0), k_(k) {
    for (std::size_t i = 0; i < pris.size(); ++i) somme_[i + 1] = somme_[i] + (pris[i] ? 1 : 0);
  }
  bool operator()(std::size_t i) const { return somme_[i + k_] == somme_[i]; }

 private:
  std::vector<std::uint32_t> somme_;
  std::size_t k_;
};

// Les positions libres de b rangées par le hachage de la suite qui y
// commence : bâti une fois par paire (les jetons exclus ne se libèrent
// jamais), chaque tour n'y regarde que les suites encore libres.
using Rangees = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

Rangees range_par_hachage(const std::vector<std::uint64_t>& hb, const Libres& libre) {
  Rangees r;
  for (std::size_t j = 0; j < hb.size(); ++j)
    if (libre(j)) r.emplace_back(hb[j], static_cast<std::uint32_t>(j));
  std::sort(r.begin(), r.end());
  return r;
}

// Une suite que a répète n_a fois et b n_b fois fait essayer n_a × n_b
// couples : des lignes de même forme par milliers coûteraient le carré de
// la taille des rendus (trois rendus de 800 Ko ainsi faits prenaient
// 4,8 Go et trois minutes). Une paire a ESSAIS_PAR_PAIRE essais ; au-delà,
// une suite répétée au-delà de COUPLES_MAX n'est plus essayée, et chaque
// tour reste linéaire (au plus 256 essais par jeton). Le tableau de départ
// d'un cours (300 stations de même forme), répété par chaque élève, tient
// dans les essais. hachages_a : ceux de a, rangés.
constexpr std::size_t ESSAIS_PAR_PAIRE = 1 << 24;
constexpr std::ptrdiff_t COUPLES_MAX = 1 << 16;

bool trop_repetee(const std::vector<std::uint64_t>& hachages_a, std::uint64_t h,
                  std::ptrdiff_t n_b) {
  if (n_b <= 1) return false;
  const auto r = std::equal_range(hachages_a.begin(), hachages_a.end(), h);
  return (r.second - r.first) * n_b > COUPLES_MAX;
}

// Les fragments communs maximaux qui ne touchent aucun jeton pris, trouvés
// par le hachage des suites de k jetons.
std::vector<Tuile> fragments_maximaux(const std::vector<std::uint16_t>& a,
                                      const std::vector<bool>& pris_a,
                                      const std::vector<std::uint64_t>& ha,
                                      const std::vector<std::uint64_t>& hachages_a,
                                      const std::vector<std::uint16_t>& b,
                                      const std::vector<bool>& pris_b, const Rangees& rangees_b,
                                      std::size_t k, std::size_t& essais) {
  const Libres libre_a(pris_a, k), libre_b(pris_b, k);
  std::vector<Tuile> trouves;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    if (!libre_a(i)) continue;
    auto it = std::lower_bound(rangees_b.begin(), rangees_b.end(),
                               std::pair<std::uint64_t, std::uint32_t>{ha[i], 0});
    const auto fin = std::upper_bound(it, rangees_b.end(),
                                      std::pair<std::uint64_t, std::uint32_t>{ha[i], UINT32_MAX});
    if (essais < static_cast<std::size_t>(fin - it)) {
      if (trop_repetee(hachages_a, ha[i], fin - it)) continue;
    } else {
      essais -= static_cast<std::size_t>(fin - it);
    }
    for (; it != fin; ++it) {
      const std::size_t j = it->second;
      if (!libre_b(j)) continue;
      // Maximal à gauche seulement : sinon une suite plus à gauche le contient.
      if (i > 0 && j > 0 && !pris_a[i - 1] && !pris_b[j - 1] && a[i - 1] == b[j - 1]) continue;
      std::size_t n = 0;
      while (i + n < a.size() && j + n < b.size() && !pris_a[i + n] && !pris_b[j + n] &&
             a[i + n] == b[j + n])
        ++n;
      if (n >= k)
        trouves.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                           static_cast<std::uint32_t>(n)});
    }
  }
  return trouves;
}

bool libre(const std::vector<bool>& pris, std::uint32_t debut, std::uint32_t longueur) {
  for (std::uint32_t i = debut; i < debut + longueur; ++i)
    if (pris[i]) return false;
  return true;
}

}  // namespace

std::vector<Tuile> pavage(const std::vector<std::uint16_t>& a, const std::vector<bool>& exclus_a,
                          const std::vector<std::uint16_t>& b, const std::vector<bool>& exclus_b,
                          int minimum) {
  std::vector<bool> pris_a = exclus_a, pris_b = exclus_b;
  const std::vector<std::uint64_t> ha = hachages(a, minimum);
  const auto k = static_cast<std::size_t>(minimum);
  const Rangees rangees_b = range_par_hachage(hachages(b, minimum), Libres(exclus_b, k));
  std::vector<std::uint64_t> hachages_a = ha;
  std::sort(hachages_a.begin(), hachages_a.end());
  std::vector<Tuile> tuiles;
  std::size_t essais = ESSAIS_PAR_PAIRE;
  // Chaque tour pose les plus longs fragments encore libres ; un fragment
  // écorné par un plus long est recherché de nouveau au tour suivant.
  for (;;) {
    std::vector<Tuile> candidats =
        fragments_maximaux(a, pris_a, ha, hachages_a, b, pris_b, rangees_b, k, essais);
    if (candidats.empty()) break;
    std::stable_sort(candidats.begin(), candidats.end(),
                     [](const Tuile& x, const Tuile& y) { return x.longueur > y.longueur; });
    bool pose = false;
    for (const Tuile& t : candidats) {
      if (!libre(pris_a, t.a, t.longueur) || !libre(pris_b, t.b, t.longueur)) continue;
      std::fill(pris_a.begin() + t.a, pris_a.begin() + t.a + t.longueur, true);
      std::fill(pris_b.begin() + t.b, pris_b.begin() + t.b + t.longueur, true);
      tuiles.push_back(t);
      pose = true;
    }
    if (!pose) break;
  }
  return tuiles;
}
