#include "classe/similitude/jeu.h"

#include <algorithm>

namespace {

// Au-delà, deux élèves jouent de la même façon.
constexpr double PARTIES_IDENTIQUES = 0.9;
// En deçà, trop peu de parties pour en juger.
constexpr std::size_t PARTIES_MINIMALES = 10;

std::size_t identiques(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] == b[i] ? 1 : 0;
  return n;
}

// Combien d'élèves de la classe jouent ce mode exactement ainsi.
std::size_t joueurs_pareils(const Similitudes& s, int mode, const std::vector<std::string>& jeu) {
  std::size_t n = 0;
  for (const Programme& p : s.programmes) {
    const auto it = p.parties.find(mode);
    n += !p.archive && it != p.parties.end() && it->second == jeu ? 1 : 0;
  }
  return n;
}

// Un programme qui n'est guère que le code de départ joue comme lui : son
// jeu, même partagé par deux seulement, ne désigne personne.
bool surtout_le_modele(const Programme& p) {
  return !p.codes.empty() && jetons_comptes(p) * 10 < p.codes.size();
}

Paire& paire_de(Similitudes& s, std::size_t a, std::size_t b) {
  for (Paire& p : s.paires)
    if (p.a == a && p.b == b) return p;
  s.paires.push_back(verifie_la_paire(s.programmes, a, b));
  return s.paires.back();
}

}  // namespace

void compare_le_jeu(Similitudes& s, std::size_t taille_de_la_classe) {
  const std::size_t commun = seuil_du_commun(taille_de_la_classe);
  for (int mode : {4, 5}) {
    for (std::size_t a = 0; a < taille_de_la_classe; ++a) {
      const auto ja = s.programmes[a].parties.find(mode);
      if (ja == s.programmes[a].parties.end() || ja->second.size() < PARTIES_MINIMALES) continue;
      for (std::size_t b = a + 1; b < taille_de_la_classe; ++b) {
        const auto jb = s.programmes[b].parties.find(mode);
        if (jb == s.programmes[b].parties.end() || jb->second.size() < PARTIES_MINIMALES) continue;
        const std::size_t total = std::min(ja->second.size(), jb->second.size());
        const std::size_t pareilles = identiques(ja->second, jb->second);
        if (static_cast<double>(pareilles) < PARTIES_IDENTIQUES * static_cast<double>(total))
          continue;
        const std::size_t joueurs =
            ja->second == jb->second ? joueurs_pareils(s, mode, ja->second) : 2;
        // Un jeu commun à beaucoup ne désigne personne : dit seulement pour
        // une paire que son code montre déjà.
        const bool rare = joueurs < commun && !surtout_le_modele(s.programmes[a]) &&
                          !surtout_le_modele(s.programmes[b]);
        const auto deja = std::find_if(s.paires.begin(), s.paires.end(),
                                       [&](const Paire& p) { return p.a == a && p.b == b; });
        if (!rare && deja == s.paires.end()) continue;
        Paire& paire = paire_de(s, a, b);
        const std::string phrase =
            "mode " + std::to_string(mode) + " : " + std::to_string(pareilles) + " parties sur " +
            std::to_string(total) + " jouées coup pour coup pareil, jeu de " +
            std::to_string(joueurs) + " élève" + (joueurs > 1 ? "s" : "") +
            (rare ? "" : " (commun)");
        paire.comportement += (paire.comportement.empty() ? "" : " ; ") + phrase;
      }
    }
  }
  std::stable_sort(s.paires.begin(), s.paires.end(),
                   [](const Paire& x, const Paire& y) { return x.plus_haute() > y.plus_haute(); });
}
