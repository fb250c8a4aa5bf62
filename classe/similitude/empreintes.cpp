/*
 * Hashes each run of k codes with a rolling polynomial, then keeps the smallest hash of each
 * window along with its position.
 */
#include "classe/similitude/empreintes.h"

namespace {

constexpr std::uint64_t BASE = 1000003;

}  // namespace

std::vector<std::uint64_t> hachages(const std::vector<std::uint16_t>& codes, int k) {
  std::vector<std::uint64_t> h;
  if (codes.size() < static_cast<std::size_t>(k)) return h;
  std::uint64_t puissance = 1;  // BASE^(k-1), modulo 2^64
  for (int i = 1; i < k; ++i) puissance *= BASE;
  std::uint64_t courant = 0;
  for (int i = 0; i < k; ++i) courant = courant * BASE + codes[static_cast<std::size_t>(i)];
  h.push_back(courant);
  for (std::size_t i = static_cast<std::size_t>(k); i < codes.size(); ++i) {
    // Removes the oldest code's term, shifts, and adds the new code: with k = 2, a × BASE + b
    // becomes b × BASE + c. Unsigned wraparound keeps this exact modulo 2^64.
    courant = (courant - codes[i - static_cast<std::size_t>(k)] * puissance) * BASE + codes[i];
    h.push_back(courant);
  }
  return h;
}

std::vector<Empreinte> empreintes(const std::vector<std::uint16_t>& codes) {
  const std::vector<std::uint64_t> h = hachages(codes, JETONS_PAR_EMPREINTE);
  std::vector<Empreinte> choisies;
  if (h.empty()) return choisies;
  // With fewer than FENETRE hashes, a single shorter window still yields one fingerprint.
  const std::size_t fenetre = std::min<std::size_t>(FENETRE, h.size());
  std::size_t retenue = h.size();  // aucune encore
  for (std::size_t debut = 0; debut + fenetre <= h.size(); ++debut) {
    std::size_t minimum = debut;
    for (std::size_t i = debut; i < debut + fenetre; ++i)
      if (h[i] <= h[minimum]) minimum = i;
    // Overlapping windows can share their minimum; comparing positions, not values, records it
    // once.
    if (minimum != retenue) {
      choisies.push_back({h[minimum], static_cast<std::uint32_t>(minimum)});
      retenue = minimum;
    }
  }
  return choisies;
}
