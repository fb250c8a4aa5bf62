#include "confinement/identite.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "confinement/fichiers.h"
#include "confinement/menage.h"
#include "confinement/verrous.h"

namespace {

// Un zombie est déjà mort : il attend seulement qu'on le récolte.
bool zombie(const char* pid) {
  const std::string etat = lit_fichier("/proc/" + std::string(pid) + "/stat");
  const std::size_t fin_du_nom = etat.rfind(')');
  return fin_du_nom != std::string::npos && etat.compare(fin_du_nom, 3, ") Z") == 0;
}

// Un processus vivant de cet uid (effectif) autre que l'appelant, vu dans
// /proc.
bool un_autre_processus_de(uid_t uid) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  const std::string moi = std::to_string(getpid());
  bool trouve = false;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9' || e->d_name == moi) continue;
    struct stat s;
    if (fstatat(dirfd(proc), e->d_name, &s, 0) == 0 && s.st_uid == uid && !zombie(e->d_name)) {
      trouve = true;
      break;
    }
  }
  closedir(proc);
  return trouve;
}

}  // namespace

std::optional<IdentiteReservee> IdentiteReservee::reserve(std::string* raison) {
  if (geteuid() != 0) return IdentiteReservee({geteuid(), getegid(), false}, -1);
  const std::string dossier = dossier_des_verrous_de_la_machine();
  if (verrous_prives()) {
    // Sans le dossier de la machine, rien n'exclut les autres exécutions :
    // une identité de la moitié haute, que les réservations de la machine ne
    // prennent jamais, et aucune tuerie par uid (elle pourrait atteindre un
    // autre) ; l'espace de PID et le groupe de contrôle arrêtent l'arbre.
    const auto uid =
        static_cast<uid_t>(PREMIER_UID_DU_BAC + CASES_RESERVABLES +
                           static_cast<unsigned>(getpid()) % (CASES_DU_BAC - CASES_RESERVABLES));
    return IdentiteReservee({uid, static_cast<gid_t>(uid), true}, -1);
  }
  for (unsigned n = 0; n < CASES_RESERVABLES; ++n) {
    const int fd = ouvre_verrou(dossier, "brevano-identite-" + std::to_string(n));
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      const auto uid = static_cast<uid_t>(PREMIER_UID_DU_BAC + n);
      IdentiteReservee reservee({uid, static_cast<gid_t>(uid), true}, fd,
                                dossier + "/brevano-identite-" + std::to_string(n) + ".propre");
      // La marque dit que le dernier lanceur a fini son ménage ; sans elle
      // (lanceur tué avant), on fait ce ménage-là. Retirée, elle ne revient
      // qu'au ménage de notre libération.
      if (unlink(reservee.propre_.c_str()) != 0) {
        reservee.tue_ses_processus();
        efface_ce_que_laisse(uid);
      }
      return reservee;
    }
    close(fd);
  }
  *raison = "confinement impossible : les " + std::to_string(CASES_RESERVABLES) +
            " identités du bac à sable sont prises (verrous de " + dossier + ")";
  return std::nullopt;
}

bool IdentiteReservee::tue_ses_processus() const {
  // Un utilisateur, une réservation cédée, ou une identité que rien ne rend
  // exclusive (dossier des verrous privé) : personne à tuer sans risque.
  if (!identite_.change || verrou_ < 0) return false;
  // kill(-1) sous cette identité atteint tous ses processus et eux seuls ;
  // on recommence tant que /proc en montre (un fork pendant la tuerie). Le
  // retour de kill(-1) ne le dit pas : il vaut 0 dès qu'un autre processus
  // existe, même refusé.
  const pid_t tueur = fork();
  if (tueur == 0) {
    if (!prend_identite(identite_)) _exit(1);
    for (int tour = 0; tour < 100; ++tour) {
      kill(-1, SIGKILL);
      if (!un_autre_processus_de(identite_.uid)) _exit(0);
      usleep(1000);
    }
    _exit(1);
  }
  int etat = 0;
  if (tueur < 0) return false;
  while (waitpid(tueur, &etat, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

bool IdentiteReservee::arrete_ses_processus() {
  if (!sans_processus_) sans_processus_ = tue_ses_processus();
  return sans_processus_;
}

IdentiteReservee::~IdentiteReservee() {
  if (verrou_ < 0) return;
  const bool plus_aucun = sans_processus_ || tue_ses_processus();
  if (!enfermee_) efface_ce_que_laisse(identite_.uid);
  if (plus_aucun && !menage_a_refaire_) {
    const int marque =
        open(propre_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marque >= 0) close(marque);
  }
  close(verrou_);
}

IdentiteReservee::IdentiteReservee(IdentiteReservee&& autre) noexcept
    : identite_(autre.identite_),
      verrou_(autre.verrou_),
      propre_(std::move(autre.propre_)),
      enfermee_(autre.enfermee_),
      sans_processus_(autre.sans_processus_),
      menage_a_refaire_(autre.menage_a_refaire_) {
  autre.verrou_ = -1;
}

bool prend_identite(const Identite& identite) {
  if (!identite.change) return true;
  if (setgroups(0, nullptr) != 0) return false;
  if (setresgid(identite.gid, identite.gid, identite.gid) != 0) return false;
  if (setresuid(identite.uid, identite.uid, identite.uid) != 0) return false;
  // Vérifié : un retour en arrière doit être impossible.
  return setuid(0) != 0 && geteuid() == identite.uid;
}
