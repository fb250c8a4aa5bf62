/*
 * Follows one child process through its pid, and its pidfd until it is reaped.
 */
#include "duel/enfant.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

Enfant::Enfant(pid_t pid) : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}

Enfant::~Enfant() {
  if (pidfd_ >= 0) close(pidfd_);
}

bool Enfant::recolte() {
  if (fini_) return true;
  // WNOHANG makes wait4 return 0 while the child still runs.
  if (wait4(pid_, &etat_, WNOHANG, &usage_) != pid_) return false;
  fini_ = true;
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
  return true;
}

bool Enfant::a_fini() const {
  siginfo_t info{};
  return !fini_ &&
         waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

void Enfant::tue() {
  // Once reaped, the pid may belong to another process, so no signal is sent.
  if (!fini_) kill(pid_, SIGKILL);
}
