/*
 * Gathers transcript lines in a memory buffer and sends them to the descriptor when it is full,
 * when enough time has passed or at the end.
 */
#include "brevano/transcription.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Une horloge monotone en millisecondes, lue à chaque lecture du juge : la
// grossière suffit et coûte moins qu'une lecture du compteur du processeur.
// Le navigateur ne l'a pas : la fine, alors.
long long millisecondes() {
  timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) != 0)
#endif
    clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

Transcription::~Transcription() {
  termine();
  if (fd_ >= 0) close(fd_);
}

// Each unfinished line gets its newline and is cleared by ajoute(), so the destructor's second
// call adds nothing.
void Transcription::termine() {
  if (fd_ < 0) return;
  termine(juge_, "> ");
  termine(candidat_, "< ");
  vide();
}

void Transcription::meurt_sans_lecteur() {
  vide();
#ifndef __EMSCRIPTEN__
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
#endif
  // Reached without signals, or if raise() returns. _Exit runs no destructors, hence the vide()
  // above.
  std::_Exit(128 + SIGPIPE);
}

void Transcription::vide() {
  ecrit_tout(tampon_.data(), rempli_);
  rempli_ = 0;
}

void Transcription::vide_si_c_est_l_heure() {
  const long long maintenant = millisecondes();
  if (maintenant - videe_ < 100) return;
  vide();
  videe_ = maintenant;
}

void Transcription::vide_et_place(const char* s, std::size_t n) {
  vide();
  // A block larger than the whole buffer is written directly; emptying the buffer first keeps the
  // order.
  if (n > tampon_.size()) return ecrit_tout(s, n);
  std::memcpy(tampon_.data(), s, n);
  rempli_ = n;
}

void Transcription::ecrit_tout(const char* s, std::size_t n) {
  // write() may take only part: if 60 of 100 bytes go, the next turn sends the remaining 40.
  for (std::size_t fait = 0; fait < n;) {
    const ssize_t e = write(fd_, s + fait, n - fait);
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) return;
    fait += static_cast<std::size_t>(e);
  }
}

void Transcription::termine(std::string& ligne, const char* prefixe) {
  if (!ligne.empty()) ajoute(ligne, prefixe, "\n", 1);
}
