/*
 * Writes the notes of the guet, each with a single write() on fd_. Positions come from counters
 * kept while the exchange passes: the words read give the question, the judge's own lines give the
 * game and round. They count from 0 and are shown from 1. On SIGUSR1 a handler reads the
 * registered Guet, which must therefore stay alive until ne_repond_plus_aux_demandes_de_position()
 * has run.
 */
#include "brevano/guet.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "commun/reseau.h"

namespace {

void ecrit(int fd, const std::string& ligne) { (void)!write(fd, ligne.data(), ligne.size()); }

}  // namespace

void Guet::dit_ou_en_est_le_jeu() const {
  if (suit_un_jeu()) ecrit(fd_, guet::ecrit(guet::Ronde{partie_ + 1, ronde_ + 1}));
}

void Guet::annonce_la_position() const {
  char note[64];
  const std::size_t n = guet::ecrit_position(note, partie_.load(std::memory_order_relaxed) + 1,
                                             ronde_.load(std::memory_order_relaxed) + 1);
  (void)!write(fd_, note, n);
}

void Guet::signale_l_attente() {
  // Two words make one answer, and the caller has already checked au_milieu_d_une_reponse(): 5
  // words read give question 2, shown as 3.
  const long question = mots_.mots_lus() / 2;
  ecrit(fd_, guet::ecrit(guet::Attente{{question + 1, posee(question), mots_.dernier_mot()}}));
}

void Guet::signale_la_fin() {
  if (fd_ < 0 || fin_signalee_ || (!questionnaire() && !jeu())) return;
  fin_signalee_ = true;
  ecrit(fd_, guet::ecrit(guet::Fin{ou()}));
}

void Guet::signale_la_ligne_sans_fin(std::size_t octets) {
  if (fd_ < 0) return;
  fin_signalee_ = true;  // rien d'autre ne sera lu
  ecrit(fd_, guet::ecrit(guet::Longue{static_cast<long>(octets), ou()}));
}

void Guet::dit(const guet::Ligne& ligne) const {
  if (fd_ >= 0) ecrit(fd_, guet::ecrit(ligne));
}

std::string Guet::ou() const {
  if (jeu())
    return "partie " + std::to_string(partie_ + 1) + ", ronde " + std::to_string(ronde_ + 1);
  const long question = question_en_cours();
  return "question " + std::to_string(question + 1) + " (« " + posee(question) + " »)";
}

long Guet::question_en_cours() const { return mots_.mots_lus() / (mode_ == 2 ? 2 : 1); }

void Guet::signale() {
  // Set for good: du_candidat() then stops reading, so only the first faulty answer is told.
  signale_ = true;
  const long question = question_en_cours();
  ecrit(fd_, guet::ecrit(guet::Question{question + 1, posee(question), mots_.ligne()}));
}

// La question n (à partir de 0) telle que le juge l'a posée.
std::string Guet::posee(long question) const {
  // Outside mode 3, pairs go row by row: question NB_STATIONS + 2 is « 1 2 ».
  return mode_ == 3 ? std::to_string(question)
                    : std::to_string(question / NB_STATIONS) + ' ' +
                          std::to_string(question % NB_STATIONS);
}

namespace {

const Guet* guet_a_interroger = nullptr;

void sur_demande_de_position(int) {
  // The handler may land between a failed call and the test of its errno, so the value is put
  // back.
  const int erreur = errno;
  if (guet_a_interroger) guet_a_interroger->annonce_la_position();
  errno = erreur;
}

}  // namespace

void repond_aux_demandes_de_position(const Guet& guet) {
  if (!guet.suit_un_jeu()) return;
  guet_a_interroger = &guet;
  struct sigaction a {};
  a.sa_handler = sur_demande_de_position;
  a.sa_flags = SA_RESTART;
  sigemptyset(&a.sa_mask);
  sigaction(SIGUSR1, &a, nullptr);
}

void ne_repond_plus_aux_demandes_de_position() {
  // Ignored first, then the pointer is cleared; the default action of SIGUSR1 would end the
  // process.
  signal(SIGUSR1, SIG_IGN);
  guet_a_interroger = nullptr;
}
