// brevano-enregistreur : le juge brevano qui, de surcroît, enregistre tout
// l'échange dans une transcription (« > » ce qu'il écrit, « < » ce qu'il
// lit), au format de brevano-duel --transcription. L'enregistrement se fait
// là où l'échange passe déjà, dans le processus du juge : ni relais ni tube
// de plus, d'où un coût à peine mesurable. brevano-duel le lance à la place
// de brevano quand on lui demande une transcription ou une revue.
//   brevano-enregistreur <transcription> <mode> [<no_partie>]
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "juge.h"

namespace {

// La transcription, ligne à ligne. Le tampon est vidé quand le juge se met à
// attendre, au plus dix fois par seconde : un juge tué en perd au plus le
// dernier dixième de seconde.
class Transcription {
 public:
  explicit Transcription(std::FILE* f) : f_(f) { std::setvbuf(f_, nullptr, _IOFBF, 1 << 20); }
  ~Transcription() {
    termine(juge_, "> ");
    termine(candidat_, "< ");
    std::fclose(f_);
  }
  void du_juge(const char* s, std::size_t n) { ajoute(juge_, "> ", s, n); }
  void du_candidat(const char* s, std::size_t n) { ajoute(candidat_, "< ", s, n); }
  void vide_de_temps_en_temps() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - videe_ < std::chrono::milliseconds(100)) return;
    std::fflush(f_);
    videe_ = maintenant;
  }

 private:
  void ajoute(std::string& ligne, const char* prefixe, const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (s[i] != '\n') {
        ligne += s[i];
        continue;
      }
      std::fputs(prefixe, f_);
      std::fwrite(ligne.data(), 1, ligne.size(), f_);
      std::fputc('\n', f_);
      ligne.clear();
    }
  }
  void termine(std::string& ligne, const char* prefixe) {
    if (!ligne.empty()) ajoute(ligne, prefixe, "\n", 1);
  }
  std::FILE* f_;
  std::string juge_, candidat_;
  std::chrono::steady_clock::time_point videe_{};
};

// La sortie du juge : chaque octet va au vrai flux et à la transcription.
class SortieEnregistree : public std::streambuf {
 public:
  SortieEnregistree(std::streambuf* vraie, Transcription& t) : vraie_(vraie), t_(t) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char octet = traits_type::to_char_type(c);
    t_.du_juge(&octet, 1);
    return vraie_->sputc(octet);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    t_.du_juge(s, static_cast<std::size_t>(n));
    return vraie_->sputn(s, n);
  }
  int sync() override { return vraie_->pubsync(); }

 private:
  std::streambuf* vraie_;
  Transcription& t_;
};

// L'entrée du juge : lue par read() sur l'entrée standard, comme le ferait
// son flux, et recopiée dans la transcription à mesure qu'elle arrive.
class EntreeEnregistree : public std::streambuf {
 public:
  explicit EntreeEnregistree(Transcription& t) : t_(t) {}

 protected:
  int_type underflow() override {
    t_.vide_de_temps_en_temps();
    ssize_t n;
    do n = read(0, tampon_, sizeof tampon_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    t_.du_candidat(tampon_, static_cast<std::size_t>(n));
    setg(tampon_, tampon_, tampon_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  Transcription& t_;
  char tampon_[65536];
};

}  // namespace

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  // « --help » ou « -x » n'est pas un nom de transcription : rien n'est
  // créé ni vidé sous ce nom.
  if (argc < 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    std::cerr << "Usage : brevano-enregistreur <transcription> <mode> [<no_partie>]\n";
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) {
    std::cerr << "brevano-enregistreur : impossible d'écrire « " << argv[1] << " »\n";
    return 2;
  }
  int statut;
  {
    Transcription transcription(f);
    SortieEnregistree sortie_enregistree(std::cout.rdbuf(), transcription);
    EntreeEnregistree entree_enregistree(transcription);
    std::ostream sortie(&sortie_enregistree);
    std::istream entree(&entree_enregistree);
    // argv[1], la transcription, tient la place du nom du programme.
    statut = lance_le_juge(argc - 1, argv + 1, entree, sortie, std::cerr);
    std::cout.flush();
  }
  return statut;
}
