// Ce que --sortie-max compte des fichiers d'un programme sous bubblewrap.
#include "fichiers_ecrits.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Le premier enfant de pid, tel que /proc le montre ; -1 sans enfant.
pid_t enfant_de(pid_t pid) {
  const std::string t = std::to_string(pid);
  std::ifstream enfants("/proc/" + t + "/task/" + t + "/children");
  pid_t enfant = -1;
  return enfants >> enfant ? enfant : -1;
}

}  // namespace

// Tant que bubblewrap n'a pas pris la racine du bac, son premier processus
// voit encore celle de la machine : le /tmp de la machine n'est pas à lui.
// Compté, il valait à un programme confiné « limite de sortie dépassée »
// sur une machine lente à le mettre en place.
TEST(FichiersEcrits, AvantLaRacineDuBacRienNEstCompte) {
  // Un faux bwrap, dont l'enfant attend à la racine de la machine.
  const pid_t faux_bwrap = fork();
  ASSERT_GE(faux_bwrap, 0);
  if (faux_bwrap == 0) {
    setpgid(0, 0);
    if (fork() == 0) pause();
    pause();
    _exit(0);
  }
  setpgid(faux_bwrap, faux_bwrap);
  while (enfant_de(faux_bwrap) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(octets_en_fichiers({{}, faux_bwrap}, 1), 0);
  kill(-faux_bwrap, SIGKILL);
  waitpid(faux_bwrap, nullptr, 0);
}
