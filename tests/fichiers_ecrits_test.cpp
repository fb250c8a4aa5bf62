// Ce que --sortie-max compte des fichiers d'un programme sous bubblewrap.
#include "duel/fichiers_ecrits.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Tant que bubblewrap n'a pas pris la racine du bac, son premier processus
// voit encore celle de la machine : le /tmp de la machine n'est pas à lui.
// Compté, il valait à un programme confiné « limite de sortie dépassée »
// sur une machine lente à le mettre en place.
TEST(FichiersEcrits, AvantLaRacineDuBacRienNEstCompte) {
  // Un faux bwrap, dont l'enfant attend à la racine de la machine ; il dit
  // sur le tube quand cet enfant existe.
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t faux_bwrap = fork();
  ASSERT_GE(faux_bwrap, 0);
  if (faux_bwrap == 0) {
    setpgid(0, 0);
    if (fork() == 0) pause();
    (void)!write(tube[1], "x", 1);
    pause();
    _exit(0);
  }
  setpgid(faux_bwrap, faux_bwrap);
  char lu;
  ASSERT_EQ(read(tube[0], &lu, 1), 1);
  close(tube[0]);
  close(tube[1]);
  EXPECT_EQ(octets_en_fichiers({{}, faux_bwrap}, 1).octets, 0);
  kill(-faux_bwrap, SIGKILL);
  waitpid(faux_bwrap, nullptr, 0);
}
