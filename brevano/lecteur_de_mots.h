// Le lecteur de mots du guet : ce qu'un programme écrit au juge d'un
// questionnaire, lu comme l'extraction du juge le verra (des mots séparés
// par des blancs), quelle que soit la façon dont les lectures découpent
// l'échange. Il compte les mots qui sont des entiers (signe facultatif,
// chiffres, dans les bornes d'un int) et s'arrête au premier qui n'en est
// pas un : le mot fautif, dont il garde la ligne (sa tête).
//
// Deux chemins qui disent la même chose : le rapide compte d'un coup les
// lignes entières de nombres simples (le cas de presque chaque réponse) ;
// l'autre lit octet par octet tout le reste. Le second seul sert de
// référence aux tests et au fuzzing.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

class LecteurDeMots {
 public:
  enum class Chemin { rapide, octet_par_octet };
  static constexpr std::size_t LIGNE_GARDEE = 200;  // la tête d'une ligne gardée pour la montrer

  // garde_le_dernier : dernier_mot() sert (mode 2 : une réponse coupée après
  // son premier nombre) ; sans lui, le chemin de chaque réponse ne le copie pas.
  explicit LecteurDeMots(Chemin chemin = Chemin::rapide, bool garde_le_dernier = true)
      : rapide_(chemin == Chemin::rapide), garde_le_dernier_(garde_le_dernier) {}

  // Lit n octets du programme. Vrai quand la ligne d'un mot fautif vient
  // de finir : elle est dans ligne(), et le reste de s n'est pas lu.
  // En ligne, avec lignes_simples() : hors de lecteur_de_mots.cpp, leurs
  // appels coûtaient au guet des dizaines d'instructions par réponse.
  bool lit(const char* s, std::size_t n) {
    if (rapide_) {
      const std::size_t simples = lignes_simples(s, n);
      s += simples;
      n -= simples;
    }
    return n > 0 && lit_octet_par_octet(s, n);
  }

  long mots_lus() const { return mots_lus_; }  // les entiers, avant le mot fautif
  bool fautif() const { return fautif_; }      // un mot fautif a été lu
  bool au_milieu_d_un_mot() const { return !mot_.empty(); }
  const std::string& ligne() const { return ligne_; }  // la ligne en cours, sa tête
  std::string dernier_mot() const;                     // le dernier entier lu, s'il est gardé

 private:
  // Le cas de presque toutes les réponses : des lignes entières de nombres
  // d'au plus neuf chiffres, séparés d'une espace, au début d'une ligne. Le
  // chemin octet par octet n'y trouverait rien à dire ; on compte leurs mots
  // d'un coup. Rend le nombre d'octets de ces lignes, au début de s.
  std::size_t lignes_simples(const char* s, std::size_t n) {
    if (!mot_.empty() || !ligne_.empty() || fautif_) return 0;
    std::size_t faites = 0, mots = 0, chiffres = 0, mots_de_la_ligne = 0;
    std::size_t debut_du_mot = 0, debut_du_dernier = 0, fin_du_dernier = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9' && chiffres < 9) {
        if (chiffres++ == 0) debut_du_mot = i;
        continue;
      }
      if (chiffres == 0 || (c != ' ' && c != '\n')) break;
      chiffres = 0;
      ++mots_de_la_ligne;
      if (c == '\n') {
        mots += mots_de_la_ligne;
        mots_de_la_ligne = 0;
        faites = i + 1;
        debut_du_dernier = debut_du_mot;
        fin_du_dernier = i;
      }
    }
    if (faites == 0) return 0;
    mots_lus_ += static_cast<long>(mots);
    if (garde_le_dernier_) {
      longueur_du_dernier_court_ = fin_du_dernier - debut_du_dernier;
      std::memcpy(dernier_court_, s + debut_du_dernier, longueur_du_dernier_court_);
    }
    return faites;
  }
  bool lit_octet_par_octet(const char* s, std::size_t n);
  void termine_le_mot();
  bool prolonge_l_entier(char c);

  bool rapide_, garde_le_dernier_;
  bool fautif_ = false;
  long mots_lus_ = 0;
  std::string mot_, ligne_, dernier_mot_;  // têtes bornées à LIGNE_GARDEE
  char dernier_court_[9] = {};
  std::size_t longueur_du_dernier_court_ = 0;
  long long valeur_ = 0;  // du mot en cours, sans son signe
  bool negatif_ = false;
};
