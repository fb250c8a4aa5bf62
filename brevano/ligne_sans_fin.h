// La borne d'une ligne qu'écrit un programme, et le compte qui la tient.
//
// Tout ce que brevano garde de la sortie d'un programme (la ligne en cours
// de la transcription, le relais de son erreur standard) l'est ligne à
// ligne : sans borne, un programme qui écrit des espaces sans fin de ligne
// fait grossir le juge sans fin (1,3 à 1,9 Gio en 8 s). 1 Mio : une réponse
// honnête tient en 24 octets (deux int, une espace, la fin de ligne), et
// même une série entière écrite sur une seule ligne, des espaces au lieu
// des fins de ligne (le juge l'accepte), reste en dessous : 90601 réponses
// de mode 2 (« dd sss ») font moins de 640 000 octets, 100 000 rondes de
// jeu (« sss sss ») 800 000.
#pragma once

#include <cstddef>
#include <cstring>

inline constexpr std::size_t LIGNE_MAX_DU_CANDIDAT = std::size_t{1} << 20;

// La longueur de la ligne en cours, tenue morceau par morceau. Le cas de
// chaque réponse (un morceau fini par une fin de ligne, loin de la borne)
// coûte une comparaison et un octet regardé, pas un examen de chaque octet.
class CompteDeLigne {
 public:
  // Le nombre d'octets de s qui peuvent passer : n, ou moins si la ligne en
  // cours atteint LIGNE_MAX_DU_CANDIDAT octets sans fin de ligne (elle en
  // a alors exactement autant ; depassee() le dit).
  std::size_t admet(const char* s, std::size_t n) {
    if (en_cours_ + n < LIGNE_MAX_DU_CANDIDAT) {
      if (n > 0 && s[n - 1] == '\n') {  // une réponse entière : rien après
        en_cours_ = 0;
        return n;
      }
      std::size_t apres = 0;  // les octets après la dernière fin de ligne
      while (apres < n && s[n - 1 - apres] != '\n') ++apres;
      en_cours_ = apres < n ? apres : en_cours_ + n;
      return n;
    }
    return admet_pres_de_la_borne(s, n);
  }
  bool depassee() const { return depassee_; }

 private:
  std::size_t admet_pres_de_la_borne(const char* s, std::size_t n) {
    for (std::size_t fait = 0; fait < n;) {
      const void* nl = std::memchr(s + fait, '\n', n - fait);
      const std::size_t fin = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - s) : n;
      if (en_cours_ + (fin - fait) >= LIGNE_MAX_DU_CANDIDAT) {
        depassee_ = true;
        const std::size_t passe = fait + (LIGNE_MAX_DU_CANDIDAT - en_cours_);
        en_cours_ = LIGNE_MAX_DU_CANDIDAT;
        return passe;
      }
      if (!nl) {
        en_cours_ += fin - fait;
        return n;
      }
      en_cours_ = 0;
      fait = fin + 1;
    }
    return n;
  }

  std::size_t en_cours_ = 0;
  bool depassee_ = false;
};
