// Les flux du protocole posés directement sur les descripteurs 0 et 1.
//
// Chaque échange avec le candidat est un read() et un write() ; autour
// d'eux, std::filebuf ajoutait ses couches (conversion de caractères,
// fileno, tampon intermédiaire), près de la moitié des instructions du juge
// par échange. Ces deux tampons font le même travail sans elles :
// underflow() rend ce que read() a reçu, sync() écrit d'un coup tout ce qui
// attend. Le journal (std::cerr) ne passe pas par eux.
#pragma once

#include <cstddef>
#include <streambuf>

class EntreeDescripteur : public std::streambuf {
 public:
  explicit EntreeDescripteur(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  int fd_;
  char tampon_[65536];
};

class SortieDescripteur : public std::streambuf {
 public:
  explicit SortieDescripteur(int fd) : fd_(fd) { setp(tampon_, tampon_ + sizeof tampon_); }
  ~SortieDescripteur() override { SortieDescripteur::sync(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Écrit tout ce qui attend ; -1 si le descripteur a refusé (ce qui
  // attendait est alors perdu, comme le serait la suite).
  int sync() override;

 private:
  int fd_;
  char tampon_[4096];
};
