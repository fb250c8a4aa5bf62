/*
 * Keeps the number of the first signal caught and writes one byte to a pipe for each.
 */
#include "duel/interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t recu = 0;
int tube_ecriture = -1;

void note(int signal) {
  if (recu == 0) recu = signal;
  const char c = 0;
  (void)!write(tube_ecriture, &c, 1);
}

}  // namespace

int installe_interruptions() {
  int fd[2];
  // Non-blocking, so a full pipe cannot hang the handler.
  if (pipe2(fd, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  // Set before sigaction, since the handler may run at once.
  tube_ecriture = fd[1];
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  return fd[0];
}

int signal_recu() { return recu; }
