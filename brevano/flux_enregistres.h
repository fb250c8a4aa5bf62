// Les deux flux du protocole du juge enregistreur : ce qui les traverse va
// à la transcription (et au guet), là où l'échange passe déjà.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

#include "brevano/descripteurs.h"
#include "brevano/ligne_sans_fin.h"
#include "brevano/transcription.h"

// La sortie du juge, écrite sur la sortie standard : chaque ligne, au
// moment où elle part, va aussi à la transcription. Avec processeur >= 0,
// le juge s'y épingle à son premier envoi : ses tables se calculent à côté
// du démarrage du candidat, qui a déjà son processeur.
class SortieEnregistree : public SortieDescripteur {
 public:
  SortieEnregistree(Transcription& t, int processeur)
      : SortieDescripteur(1), t_(t), processeur_(processeur) {}
  ~SortieEnregistree() override { SortieEnregistree::sync(); }

 protected:
  int sync() override;

 private:
  void s_epingle();

  Transcription& t_;
  int processeur_;
};

// L'entrée du juge : lue par read() sur l'entrée standard, comme le ferait
// son flux, et recopiée dans la transcription à mesure qu'elle arrive. Une
// ligne qui atteint LIGNE_MAX_DU_CANDIDAT octets sans fin de ligne finit
// l'échange : dite au guet et au journal, sa tête transcrite, le juge sort
// en erreur (état 1, comme pour toute entrée qu'il refuse).
class EntreeEnregistree : public std::streambuf {
 public:
  explicit EntreeEnregistree(Transcription& t) : t_(t) {}

  // Ce que le juge n'a pas encore lu de la ligne en cours, déjà reçu
  // (LecteurDeMots::LIGNE_GARDEE octets au plus) : ce qui suit un mot
  // qu'il n'a pas pu lire.
  std::string_view ce_qui_suit() const;

 protected:
  int_type underflow() override;

 private:
  // Le chemin de chaque réponse, en ligne : sorties de flux_enregistres.cpp,
  // ces fonctions n'y étaient plus mises en ligne (+66 instructions par
  // échange). Leurs cas rares y restent, derrière un test.
  // Les n octets reçus à tampon_ + deja, passés à la transcription ; ceux
  // d'une ligne sans fin arrêtent tout. Forcée en ligne : avec la
  // transcription et le guet en ligne, GCC ne l'y mettrait plus de lui-même.
  [[gnu::always_inline]] std::size_t admet(std::size_t deja, std::size_t n) {
    const std::size_t admis = ligne_.admet(tampon_ + deja, n);
    t_.du_candidat(tampon_ + deja, admis);
    if (ligne_.depassee()) arrete_la_ligne_sans_fin();
    return admis;
  }
  std::size_t complete_la_ligne_fautive(std::size_t deja) {
    return t_.guet().attend_la_fin_de_ligne() ? attends_la_fin_de_la_ligne_fautive(deja) : 0;
  }
  void guette_une_reponse_coupee() {
    if (t_.guet().au_milieu_d_une_reponse()) attends_la_suite_de_la_reponse();
  }
  [[noreturn]] void arrete_la_ligne_sans_fin();
  std::size_t attends_la_fin_de_la_ligne_fautive(std::size_t deja);
  void attends_la_suite_de_la_reponse();
  void attends_que_le_candidat_lache_sa_sortie();
  static bool sortie_vers_un_programme();

  Transcription& t_;
  CompteDeLigne ligne_;
  bool entree_finie_ = false;
  char tampon_[65536];
};
