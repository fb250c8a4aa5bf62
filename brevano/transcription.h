// La transcription du juge enregistreur (« > » ce qu'il écrit, « < » ce
// qu'il lit, au format de brevano-duel --transcription), ligne à ligne
// (rien sans fichier), dans un tampon à elle : chaque ligne y entre d'un
// bloc, sans passer par stdio et ses verrous, le plus lourd de ce que
// l'enregistrement coûtait par échange. Le tampon est vidé quand le juge se
// met à attendre, au plus dix fois par seconde : un juge tué en perd au plus
// le dernier dixième de seconde. Ce qui passe va aussi au guet.
//
// La ligne inachevée d'un programme attend ici sa fin ; elle ne dépasse
// jamais LIGNE_MAX_DU_CANDIDAT octets, le juge enregistreur arrêtant
// l'échange avant (ligne_sans_fin.h) : c'est la tête gardée d'une ligne
// sans fin.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "brevano/guet.h"

class Transcription {
 public:
  Transcription(int fd, Guet& guet) : fd_(fd), guet_(guet), tampon_(fd >= 0 ? TAILLE : 0) {}
  ~Transcription();
  Transcription(const Transcription&) = delete;
  Transcription& operator=(const Transcription&) = delete;

  // Le chemin de chaque échange : en ligne, sans appel quand rien ne s'enregistre.
  void du_juge(const char* s, std::size_t n) {
    guet_.du_juge(s, n);
    if (fd_ >= 0 && !sans_lecteur_) ajoute(juge_, "> ", s, n);
  }
  void du_candidat(const char* s, std::size_t n) {
    guet_.du_candidat(s, n);
    if (fd_ >= 0) ajoute(candidat_, "< ", s, n);
  }
  // Plus personne ne lit le juge : ce qu'il écrirait encore n'est posé à
  // personne, et la transcription s'arrête là.
  void plus_de_lecteur() { sans_lecteur_ = true; }
  // Le juge meurt comme un programme qui écrit dans un tube sans lecteur
  // (SIGPIPE), sa transcription vidée d'abord : elle finit, à coup sûr, sur
  // la question qui n'a pas trouvé de lecteur. Sans signaux (dans le
  // navigateur), il sort avec le statut qu'un shell donne à cette mort.
  [[noreturn]] void meurt_sans_lecteur();
  // Les lignes inachevées finies, tout écrit : plus rien ne viendra.
  void termine();
  Guet& guet() { return guet_; }
  void vide();
  void vide_de_temps_en_temps() {
    if (fd_ >= 0) vide_si_c_est_l_heure();
  }

 private:
  static constexpr std::size_t TAILLE = 1 << 20;

  void vide_si_c_est_l_heure();

  // ajoute() et place(), le chemin de chaque ligne, sont en ligne : hors
  // de transcription.cpp, leur appel et celui de memcpy (que la copie du
  // préfixe de deux octets évite ici) coûtaient une centaine
  // d'instructions par échange.

  // Les lignes finies de s, précédées de leur préfixe ; le début d'une
  // ligne encore inachevée attend dans ligne.
  void ajoute(std::string& ligne, const char* prefixe, const char* s, std::size_t n) {
    while (n > 0) {
      const char* fin = static_cast<const char*>(std::memchr(s, '\n', n));
      if (fin == nullptr) {
        ligne.append(s, n);
        return;
      }
      const std::size_t longueur = static_cast<std::size_t>(fin - s) + 1;
      place(prefixe, 2);
      if (!ligne.empty()) {
        place(ligne.data(), ligne.size());
        ligne.clear();
      }
      place(s, longueur);
      s += longueur;
      n -= longueur;
    }
  }
  void place(const char* s, std::size_t n) {
    if (rempli_ + n > tampon_.size()) return vide_et_place(s, n);
    std::memcpy(tampon_.data() + rempli_, s, n);
    rempli_ += n;
  }
  void vide_et_place(const char* s, std::size_t n);
  void ecrit_tout(const char* s, std::size_t n);
  void termine(std::string& ligne, const char* prefixe);

  int fd_;
  Guet& guet_;
  std::vector<char> tampon_;
  std::size_t rempli_ = 0;
  std::string juge_, candidat_;
  bool sans_lecteur_ = false;
  long long videe_ = 0;
};
