#include "confinement/filtre_appels.h"

#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

// Refusés sans condition : réseau mis à part, tout ce qui touche au noyau,
// aux autres processus ou au système de fichiers monté.
const char* const INTERDITS[] = {
    "ptrace",
    "process_vm_readv",
    "process_vm_writev",
    "mount",
    "umount2",
    "pivot_root",
    "chroot",
    "init_module",
    "finit_module",
    "delete_module",
    "kexec_load",
    "kexec_file_load",
    "add_key",
    "request_key",
    "keyctl",
    "bpf",
    "perf_event_open",
    "userfaultfd",
    "open_by_handle_at",
    "name_to_handle_at",
    "reboot",
    "swapon",
    "swapoff",
    "setns",
    "unshare",
    "acct",
    "quotactl",
    "syslog",
    "io_uring_setup",
    "fsopen",
    "fsmount",
    "move_mount",
    "open_tree",
    "mount_setattr",
    "lookup_dcookie",
    "settimeofday",
    "clock_settime",
    "adjtimex",
    "sethostname",
    "setdomainname",
    "iopl",
    "ioperm",
    "vhangup",
    "nfsservctl",
};

bool refuse(scmp_filter_ctx filtre, const char* nom) {
  const int numero = seccomp_syscall_resolve_name(nom);
  if (numero == __NR_SCMP_ERROR) return true;  // inconnu sur cette architecture
  return seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), numero, 0) == 0;
}

// Aucune socket vers l'extérieur du bac : socket() est refusé quelle que
// soit la famille, AF_UNIX compris, car Landlock (ABI 7 et avant) ne
// gouverne pas connect() vers un fichier socket de la machine (celui d'une
// base de données, /tmp/.X11-unix/X0, /dev/log), qu'un espace de montage ne
// cache que s'il ne le montre pas. Une erreur, pas la mort : un programme
// (la bibliothèque C vers nscd, syslog) s'en passe. socketpair() reste
// permis en flux (SOCK_STREAM, SOCK_SEQPACKET : une paire déjà connectée ne
// peut joindre rien d'autre) ; en datagramme (SOCK_DGRAM, et SOCK_RAW que le
// noyau y ramène), une extrémité pourrait envoyer à une autre adresse
// (sendto, sendmsg), donc refusé.
bool sockets_sans_adresse(scmp_filter_ctx filtre) {
  // Écrits sans les macros SCMP_A0/SCMP_A1, dont le littéral composé n'est
  // pas du C++ ; le type porte aussi SOCK_CLOEXEC et SOCK_NONBLOCK.
  constexpr unsigned long TYPE_SEUL = 0xf;
  const scmp_arg_cmp autre_famille{0, SCMP_CMP_NE, AF_UNIX, 0};
  const scmp_arg_cmp datagramme{1, SCMP_CMP_MASKED_EQ, TYPE_SEUL, SOCK_DGRAM};
  const scmp_arg_cmp brut{1, SCMP_CMP_MASKED_EQ, TYPE_SEUL, SOCK_RAW};
  const auto refuse = [&](int numero, std::initializer_list<scmp_arg_cmp> conditions) {
    return seccomp_rule_add_array(filtre, SCMP_ACT_ERRNO(EAFNOSUPPORT), numero,
                                  static_cast<unsigned>(conditions.size()),
                                  conditions.begin()) == 0;
  };
  return refuse(SCMP_SYS(socket), {}) && refuse(SCMP_SYS(socketpair), {autre_famille}) &&
         refuse(SCMP_SYS(socketpair), {datagramme}) && refuse(SCMP_SYS(socketpair), {brut});
}

// Aucun descripteur en transit : sendmsg et sendmmsg sont refusés (EPERM),
// send, write et sendto restent. Un descripteur envoyé par SCM_RIGHTS sur
// une paire et jamais reçu vit dans la file de la socket, où nul
// /proc/<pid>/fd ne le montre : un fichier ouvert, effacé puis envoyé
// ainsi gardait ses blocs hors de tout compte (un par descripteur permis,
// 1024 fois RLIMIT_FSIZE). Le filtre ne peut pas lire les données de
// contrôle d'un message : l'appel entier est refusé.
bool sans_descripteur_en_transit(scmp_filter_ctx filtre) {
  return seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(sendmsg), 0) == 0 &&
         seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(sendmmsg), 0) == 0;
}

// Aucun nouvel espace utilisateur, même sans bubblewrap : clone avec
// CLONE_NEWUSER est refusé, et clone3, dont le filtre ne peut pas lire les
// drapeaux, se dit absent (la bibliothèque C se rabat alors sur clone).
bool sans_espace_utilisateur(scmp_filter_ctx filtre) {
  const scmp_arg_cmp nouvel_utilisateur{0, SCMP_CMP_MASKED_EQ, CLONE_NEWUSER, CLONE_NEWUSER};
  return seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1, nouvel_utilisateur) ==
             0 &&
         seccomp_rule_add(filtre, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
}

// Aucun caractère poussé dans un terminal (TIOCSTI), ni console pilotée
// (TIOCLINUX) : la session à soi en prive déjà le programme, ceci en double.
bool terminal_intouchable(scmp_filter_ctx filtre) {
  for (const unsigned long demande : {TIOCSTI, TIOCLINUX}) {
    const scmp_arg_cmp cette_demande{1, SCMP_CMP_MASKED_EQ, 0xffffffffUL, demande};
    if (seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1, cette_demande) != 0)
      return false;
  }
  return true;
}

// fallocate refusé (EOPNOTSUPP, que la bibliothèque C contourne : son
// posix_fallocate écrit alors un octet par bloc). Il réserve des blocs
// sans les écrire : 16 Mio en 50 µs, 4,8 Go entre deux relevés de
// --sortie-max ; avec FALLOC_FL_KEEP_SIZE, sans même que la taille bouge
// ni que RLIMIT_FSIZE s'en mêle, invisible à qui compte les tailles. Sans
// lui, le disque se prend au pas des écritures.
bool reserve_de_blocs_refusee(scmp_filter_ctx filtre) {
  return seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EOPNOTSUPP), SCMP_SYS(fallocate), 0) == 0;
}

// Le filtre, ou nullptr.
scmp_filter_ctx construit() {
  scmp_filter_ctx filtre = seccomp_init(SCMP_ACT_ALLOW);
  if (filtre == nullptr) return nullptr;
  // Le filtre juge chaque appel système du programme, read et write de
  // chaque échange compris : rangé en arbre binaire, il les laisse passer
  // en neuf instructions au lieu de parcourir toute la liste des refus (54).
  bool ok = seccomp_attr_set(filtre, SCMP_FLTATR_CTL_OPTIMIZE, 2) == 0 &&
            sockets_sans_adresse(filtre) && sans_descripteur_en_transit(filtre) &&
            sans_espace_utilisateur(filtre) && terminal_intouchable(filtre) &&
            reserve_de_blocs_refusee(filtre);
  for (const char* nom : INTERDITS) ok = ok && refuse(filtre, nom);
  if (ok) return filtre;
  seccomp_release(filtre);
  return nullptr;
}

}  // namespace

bool filtre_appels_charge() {
  scmp_filter_ctx filtre = construit();
  const bool ok = filtre != nullptr && seccomp_load(filtre) == 0;
  if (filtre) seccomp_release(filtre);
  return ok;
}

int filtre_appels_compile() {
  scmp_filter_ctx filtre = construit();
  if (filtre == nullptr) return -1;
  int fd = memfd_create("brevano-seccomp", MFD_CLOEXEC);
  if (fd >= 0 && (seccomp_export_bpf(filtre, fd) != 0 || lseek(fd, 0, SEEK_SET) != 0)) {
    close(fd);
    fd = -1;
  }
  seccomp_release(filtre);
  return fd;
}
