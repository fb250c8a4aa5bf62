// Chaque brevano-duel tient un processeur que nul autre n'a : lancés à
// plusieurs en même temps, ils se répartissent les processeurs permis, et
// celui qui n'en trouve pas de libre attend, en le disant.
#include <gtest/gtest.h>
#include <sched.h>

#include <set>

#include "tests/outils/processus.h"

TEST(Processeur, DesExecutionsSimultaneesNePartagentPasDeProcesseur) {
  cpu_set_t permis;
  ASSERT_EQ(sched_getaffinity(0, sizeof permis, &permis), 0);
  const int n = CPU_COUNT(&permis);
  if (n > 4) GTEST_SKIP() << "trop de processeurs pour ce test (" << n << ")";
  DossierTemporaire d;
  // n + 1 exécutions à la fois ; le candidat dit sur quel processeur il est.
  std::string script;
  for (int i = 0; i <= n; ++i) {
    script += std::string(BREVANO_DUEL_CHEMIN) +
              " 1 -- /bin/sh -c 'grep Cpus_allowed_list /proc/self/status >&2; exec " +
              CANDIDAT_BRUT_CHEMIN + "' 2> duel" + std::to_string(i) + " & ";
  }
  const Resultat r = execute({"/bin/sh", "-c", script + "wait"}, "", d.chemin());
  ASSERT_EQ(r.statut, 0);
  std::set<std::string> tenus;
  int en_attente = 0;
  for (int i = 0; i <= n; ++i) {
    const std::string journal = lit_fichier(d / ("duel" + std::to_string(i)));
    EXPECT_NE(journal.find("SCORE TOTAL 90601"), std::string::npos) << journal;
    const auto debut = journal.find("Cpus_allowed_list:");
    ASSERT_NE(debut, std::string::npos) << journal;
    const std::string cpu = journal.substr(debut + 18, journal.find('\n', debut) - debut - 18);
    EXPECT_EQ(cpu.find_first_of(",-"), std::string::npos) << "épinglé sur un seul : " << cpu;
    if (journal.find("attente qu'un se libère") != std::string::npos) {
      ++en_attente;
    } else {
      EXPECT_TRUE(tenus.insert(cpu).second) << "processeur" << cpu << " partagé";
    }
  }
  EXPECT_GE(en_attente, 1);
}
