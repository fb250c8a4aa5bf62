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

// Hors de bubblewrap, root compte les fichiers effacés que tient l'identité :
// par les processus de son groupe de contrôle quand il y en a un (la liste
// donnée), sinon par tous ceux de /proc. Les deux chemins voient le même
// fichier ; un processus hors de la liste n'est pas regardé.
TEST(FichiersEcrits, UnFichierEffaceTenuCompteParLeGroupeCommeParTout) {
  if (geteuid() != 0) GTEST_SKIP() << "root seul prend une identité";
  const Identite identite{64999, 64999, true};  // hors des identités du bac à sable
  constexpr long long OCTETS = 1 << 20;
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t tenant = fork();
  ASSERT_GE(tenant, 0);
  if (tenant == 0) {
    FILE* f = tmpfile();  // créé puis effacé : ni nom ni parcours ne le trouvent
    if (f == nullptr || fseek(f, OCTETS - 1, SEEK_SET) != 0 || fputc('x', f) == EOF ||
        fflush(f) != 0 || setgid(identite.gid) != 0 || setuid(identite.uid) != 0)
      _exit(1);
    (void)!write(tube[1], "x", 1);
    pause();
    _exit(0);
  }
  close(tube[1]);
  char lu;
  const bool pret = read(tube[0], &lu, 1) == 1;
  close(tube[0]);
  if (pret) {
    const LieuxEcrits lieux{{}, -1, identite};
    EXPECT_GE(octets_en_fichiers(lieux, 1LL << 30, {tenant}).octets, OCTETS);
    EXPECT_GE(octets_en_fichiers(lieux, 1LL << 30).octets, OCTETS);
    EXPECT_EQ(octets_en_fichiers(lieux, 1LL << 30, {getpid()}).octets, 0);
  }
  kill(tenant, SIGKILL);
  waitpid(tenant, nullptr, 0);
  EXPECT_TRUE(pret) << "le processus tenant n'a pas pu prendre l'identité";
}
