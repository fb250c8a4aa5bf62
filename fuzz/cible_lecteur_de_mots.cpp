// Le lecteur de mots du guet sur des octets quelconques : jamais de
// plantage ni de lecture hors bornes, et les deux chemins (le rapide, mot à
// mot, et octet par octet) concluent la même chose, quel que soit le
// découpage des lectures. Le premier octet dit où couper : les octets sont
// lus par morceaux de 1 à 16 octets, tirés des octets eux-mêmes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brevano/lecteur_de_mots.h"
#include "brevano/ligne_sans_fin.h"

namespace {

struct Conclusion {
  long mots;
  bool fautif, au_milieu, signale;
  std::string ligne, dernier;
  bool operator==(const Conclusion&) const = default;
};

Conclusion lit(LecteurDeMots::Chemin chemin, const std::uint8_t* octets, std::size_t taille,
               bool coupe) {
  LecteurDeMots l(chemin);
  bool signale = false;
  CompteDeLigne compte;
  for (std::size_t fait = 0; fait < taille && !signale;) {
    const std::size_t morceau =
        coupe ? std::min<std::size_t>(taille - fait, 1 + octets[fait] % 16) : taille;
    const char* s = reinterpret_cast<const char*>(octets + fait);
    // La borne coupe comme dans le juge enregistreur, aux mêmes octets.
    const std::size_t admis = compte.admet(s, morceau);
    signale = l.lit(s, admis);
    if (compte.depassee()) break;
    fait += morceau;
  }
  return {l.mots_lus(), l.fautif(), l.au_milieu_d_un_mot(), signale, l.ligne(), l.dernier_mot()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  const Conclusion reference = lit(LecteurDeMots::Chemin::octet_par_octet, octets, taille, false);
  if (!(lit(LecteurDeMots::Chemin::rapide, octets, taille, false) == reference)) std::abort();
  if (!(lit(LecteurDeMots::Chemin::rapide, octets, taille, true) == reference)) std::abort();
  if (!(lit(LecteurDeMots::Chemin::octet_par_octet, octets, taille, true) == reference))
    std::abort();
  return 0;
}
