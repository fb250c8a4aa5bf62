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
  bool lit(const char* s, std::size_t n);

  long mots_lus() const { return mots_lus_; }  // les entiers, avant le mot fautif
  bool fautif() const { return fautif_; }      // un mot fautif a été lu
  bool au_milieu_d_un_mot() const { return !mot_.empty(); }
  const std::string& ligne() const { return ligne_; }  // la ligne en cours, sa tête
  std::string dernier_mot() const;                     // le dernier entier lu, s'il est gardé

 private:
  std::size_t lignes_simples(const char* s, std::size_t n);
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
