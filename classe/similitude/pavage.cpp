#include "pavage.h"

#include <algorithm>
#include <unordered_map>

#include "empreintes.h"

namespace {

// Les fragments communs maximaux qui ne touchent aucun jeton pris, trouvés
// par le hachage des suites de « minimum » jetons de b.
std::vector<Tuile> fragments_maximaux(const std::vector<std::uint16_t>& a, const std::vector<bool>& pris_a,
                                      const std::vector<std::uint16_t>& b, const std::vector<bool>& pris_b,
                                      int minimum) {
  const auto k = static_cast<std::size_t>(minimum);
  const std::vector<std::uint64_t> ha = hachages(a, minimum), hb = hachages(b, minimum);
  // Une suite est libre si aucun de ses jetons n'est pris : compté par préfixes.
  auto libres = [k](const std::vector<bool>& pris) {
    std::vector<std::uint32_t> somme(pris.size() + 1, 0);
    for (std::size_t i = 0; i < pris.size(); ++i) somme[i + 1] = somme[i] + (pris[i] ? 1 : 0);
    return [somme, k](std::size_t i) { return somme[i + k] == somme[i]; };
  };
  const auto libre_a = libres(pris_a), libre_b = libres(pris_b);
  std::unordered_multimap<std::uint64_t, std::uint32_t> index;
  for (std::size_t j = 0; j < hb.size(); ++j)
    if (libre_b(j)) index.emplace(hb[j], static_cast<std::uint32_t>(j));
  std::vector<Tuile> trouves;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    if (!libre_a(i)) continue;
    const auto [debut, fin] = index.equal_range(ha[i]);
    for (auto it = debut; it != fin; ++it) {
      const std::size_t j = it->second;
      // Maximal à gauche seulement : sinon une suite plus à gauche le contient.
      if (i > 0 && j > 0 && !pris_a[i - 1] && !pris_b[j - 1] && a[i - 1] == b[j - 1]) continue;
      std::size_t n = 0;
      while (i + n < a.size() && j + n < b.size() && !pris_a[i + n] && !pris_b[j + n] && a[i + n] == b[j + n]) ++n;
      if (n >= k) trouves.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(n)});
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
                          const std::vector<std::uint16_t>& b, const std::vector<bool>& exclus_b, int minimum) {
  std::vector<bool> pris_a = exclus_a, pris_b = exclus_b;
  std::vector<Tuile> tuiles;
  // Chaque tour pose les plus longs fragments encore libres ; un fragment
  // écorné par un plus long est recherché de nouveau au tour suivant.
  for (;;) {
    std::vector<Tuile> candidats = fragments_maximaux(a, pris_a, b, pris_b, minimum);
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
