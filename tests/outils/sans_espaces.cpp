// sans_espaces [--sans-landlock] commande [arguments…] : lance la commande
// comme dans un conteneur qui refuse les espaces de noms utilisateur (le
// profil par défaut de Docker) : unshare et clone(CLONE_NEWUSER) refusés,
// clone3 absent ; avec --sans-landlock, Landlock absent aussi (un noyau
// ancien, ou un profil qui ne le connaît pas).
#include <sched.h>
#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

bool refuse_landlock(scmp_filter_ctx filtre) {
  for (const char* nom :
       {"landlock_create_ruleset", "landlock_add_rule", "landlock_restrict_self"}) {
    const int numero = seccomp_syscall_resolve_name(nom);
    if (numero == __NR_SCMP_ERROR ||
        seccomp_rule_add(filtre, SCMP_ACT_ERRNO(ENOSYS), numero, 0) != 0)
      return false;
  }
  return true;
}

int main(int argc, char* argv[]) {
  const bool sans_landlock = argc > 1 && std::strcmp(argv[1], "--sans-landlock") == 0;
  if (sans_landlock) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fputs("usage : sans_espaces [--sans-landlock] commande [arguments…]\n", stderr);
    return 2;
  }
  scmp_filter_ctx filtre = seccomp_init(SCMP_ACT_ALLOW);
  const scmp_arg_cmp nouvel_utilisateur{0, SCMP_CMP_MASKED_EQ, CLONE_NEWUSER, CLONE_NEWUSER};
  if (filtre == nullptr ||
      seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(unshare), 0) != 0 ||
      seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1, nouvel_utilisateur) !=
          0 ||
      seccomp_rule_add(filtre, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) != 0 ||
      (sans_landlock && !refuse_landlock(filtre)) || seccomp_load(filtre) != 0) {
    std::fputs("sans_espaces : filtre seccomp refusé\n", stderr);
    return 3;
  }
  execv(argv[1], argv + 1);
  std::perror("sans_espaces");
  return 127;
}
