// Ce que le juge enregistreur dit sur le guet (--guet FD ; les lignes sont
// celles de canal_du_guet.h) : la première réponse illisible d'un
// questionnaire, une réponse de mode 2 arrêtée après son premier nombre,
// la fin de son entrée et où en était l'échange, une ligne sans fin, et
// dans un jeu la partie et la ronde en cours (à chaque SIGUSR1, et en
// finissant). Sans guet (fd < 0), il ne dit rien et ne coûte presque rien.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "brevano/canal_du_guet.h"
#include "brevano/lecteur_de_mots.h"

class Guet {
 public:
  Guet(int fd, int mode) : fd_(fd), mode_(mode), mots_(LecteurDeMots::Chemin::rapide, mode == 2) {}

  // Ce que le programme écrit au juge, et ce que le juge lui écrit.
  // En ligne : le chemin de chaque échange, le plus souvent sans rien à faire.
  // Questionnaires seulement pour le candidat : un jeu s'arrête de lui-même,
  // en le disant.
  void du_candidat(const char* s, std::size_t n) {
    if (fd_ >= 0 && !signale_ && questionnaire() && mots_.lit(s, n)) signale();
  }
  void du_juge(const char* s, std::size_t n) {
    if (fd_ >= 0 && jeu()) suit_le_jeu(s, n);
  }

  // Où le jeu en est (« ronde ») : la partie et la ronde en cours.
  void dit_ou_en_est_le_jeu() const;
  // « position », depuis un gestionnaire de signal : ni allocation ni flux,
  // un seul write().
  void annonce_la_position() const;

  bool suit_un_jeu() const { return fd_ >= 0 && jeu(); }
  bool pose_un_questionnaire() const { return questionnaire(); }

  // Une réponse de deux nombres dont seul le premier est arrivé ; la dire.
  bool au_milieu_d_une_reponse() const {
    return fd_ >= 0 && mode_ == 2 && !signale_ && !mots_.fautif() && !mots_.au_milieu_d_un_mot() &&
           mots_.mots_lus() % 2 == 1;
  }
  void signale_l_attente();

  // La fin de l'entrée, une fois : où en était l'échange.
  void signale_la_fin();
  // Une ligne du programme a atteint octets sans fin de ligne.
  void signale_la_ligne_sans_fin(std::size_t octets);
  // Dans un jeu, la note d'une station illisible (canal_du_guet.h).
  void dit(const guet::Ligne& ligne) const;

  // Un mot fautif dont la ligne n'est pas encore arrivée en entier ; le
  // signaler avec ce qui est arrivé de sa ligne.
  bool attend_la_fin_de_ligne() const {
    return fd_ >= 0 && questionnaire() && mots_.fautif() && !signale_;
  }
  void signale_ce_qui_est_la() {
    if (attend_la_fin_de_ligne()) signale();
  }

  // Où en est l'échange, en mots : « question 3 (« 0 2 ») », « partie 2, ronde 5 ».
  std::string ou() const;

 private:
  bool questionnaire() const { return mode_ >= 1 && mode_ <= 3; }
  bool jeu() const { return mode_ == 4 || mode_ == 5; }
  // Après la ligne d'ouverture, chaque ligne du juge d'un jeu est la station
  // du voleur d'une ronde, ou -1, -2 qui finissent la partie. En ligne,
  // comme du_juge : hors de guet.cpp, son appel coûtait à chaque envoi.
  void suit_le_jeu(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (s[i] != '\n') {
        if (debut_de_ligne_) fin_de_partie_ = s[i] == '-';
        debut_de_ligne_ = false;
        continue;
      }
      debut_de_ligne_ = true;
      if (ouverture_lue_ && fin_de_partie_) {
        partie_.store(partie_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        ronde_.store(0, std::memory_order_relaxed);
      } else if (ouverture_lue_) {
        ronde_.store(ronde_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      }
      ouverture_lue_ = true;
    }
  }
  long question_en_cours() const;  // à partir de 0
  std::string posee(long question) const;
  void signale();

  int fd_;
  int mode_;
  bool signale_ = false, fin_signalee_ = false;
  LecteurDeMots mots_;
  bool ouverture_lue_ = false, debut_de_ligne_ = true, fin_de_partie_ = false;
  // Lus aussi par le gestionnaire de SIGUSR1 : des atomiques sans verrou,
  // qu'un accès relâché ne ralentit pas.
  std::atomic<long> partie_{0}, ronde_{0};
};

// SIGUSR1 : le guet dit la position du jeu (SA_RESTART : la lecture ou
// l'écriture interrompue reprend d'elle-même). Puis plus rien.
void repond_aux_demandes_de_position(const Guet& guet);
void ne_repond_plus_aux_demandes_de_position();
