/*
 * Builds the bubblewrap command line that runs a program in isolation, and finds out beforehand
 * whether this machine allows it. One trial runs the real bwrap and brings back its error text;
 * the other makes similar system calls directly, to tell a refusal of namespaces from any other
 * failure. Both work in a forked child, so the change of identity, the namespaces and the mounts
 * never touch the calling process. The final command is only assembled here, not run: whoever
 * launches it must leave the filter, input and output descriptors it names open across the exec.
 */
#include "confinement/bac_a_sable.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "confinement/argv.h"
#include "confinement/descripteurs.h"

namespace fs = std::filesystem;

namespace {

// Tries each folder of a colon-separated list in order and returns the first path that can be
// executed. With "/usr/bin:/bin" and "true", the first turn cuts characters 0 to 7 and tries
// "/usr/bin/true", the second starts at 9 and tries "/bin/true", then debut becomes 14, past the
// size of 13, and the search ends.
std::optional<std::string> cherche_dans(const std::string& nom, const std::string& chemins) {
  std::size_t debut = 0;
  // The bound is inclusive so that an empty last element still gets its turn; substr accepts a
  // start equal to the size and gives "". An empty element therefore means "/" + nom, not the
  // current directory as in a shell.
  while (debut <= chemins.size()) {
    auto fin = chemins.find(':', debut);
    if (fin == std::string::npos) fin = chemins.size();
    const std::string candidat = chemins.substr(debut, fin - debut) + "/" + nom;
    if (access(candidat.c_str(), X_OK) == 0) return candidat;
    debut = fin + 1;
  }
  return std::nullopt;
}

// /bin, /lib… sont des liens vers /usr sur les Debian récentes : on les
// recrée comme liens plutôt que de monter deux fois la même chose.
void systeme_en_lecture_seule(std::vector<std::string>& c) {
  // bwrap carries out its mounts in the order of its arguments, so /etc has to be in place before
  // the files masked at the end of this function.
  c.insert(c.end(), {"--ro-bind", "/usr", "/usr", "--ro-bind", "/etc", "/etc"});
  for (const char* d : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    std::error_code e;
    // symlink_status looks at the link itself; status would follow it and report a directory, and
    // the link case below would never be taken. A path that does not exist adds nothing to the
    // command.
    const auto statut = fs::symlink_status(d, e);
    if (e) continue;
    if (fs::is_symlink(statut)) {
      // The target is copied as it is written: if /bin points to "usr/bin", the sandbox gets the
      // same relative link, which leads to the /usr mounted above.
      c.insert(c.end(), {"--symlink", fs::read_symlink(d, e).string(), d});
    } else if (fs::is_directory(statut)) {
      c.insert(c.end(), {"--ro-bind", d, d});
    }
  }
  // Les comptes du système restent lisibles, pas leurs mots de passe (et
  // l'identité du bac à sable ne possède de toute façon aucun fichier de root).
  for (const char* secret : {"/etc/shadow", "/etc/gshadow", "/etc/shadow-", "/etc/gshadow-"}) {
    // The existence test matters because /etc is mounted read-only: bwrap could not create a
    // missing mount point there, and the whole launch would fail.
    if (fs::exists(secret)) c.insert(c.end(), {"--ro-bind", "/dev/null", secret});
  }
}

}  // namespace

// This is the complete environment, not an addition: passed to execve, it lets through no variable
// of the calling process that is not listed here. HOME and TMPDIR share one folder. The strings
// must outlive the array that pointeurs makes from them.
std::vector<std::string> environnement_minimal(const std::string& dossier_temporaire) {
  return {std::string("PATH=") + PATH_ISOLE, "HOME=" + dossier_temporaire,
          "TMPDIR=" + dossier_temporaire, "LANG=C.UTF-8"};
}

// The search takes place outside the sandbox, with the same PATH that environnement_minimal gives
// inside. The path found is valid inside for the folders that systeme_en_lecture_seule shows at
// the same place.
std::optional<std::string> cherche_dans_le_bac(const std::string& nom) {
  return cherche_dans(nom, PATH_ISOLE);
}

// bwrap itself runs outside the sandbox, so the caller's own PATH is used; PATH_ISOLE replaces it
// only when the variable is absent, not when it is empty.
std::optional<std::string> cherche_bwrap() {
  const char* path = std::getenv("PATH");
  return cherche_dans("bwrap", path ? path : PATH_ISOLE);
}

// Runs bwrap for real on the command true, under the identity given, and returns "" if it
// succeeded, otherwise the reason in text. What bwrap prints comes back through a pipe and serves
// as the message.
std::string essaie_bwrap(const std::string& bwrap, const Identite& identite) {
  int tube[2];
  // With O_CLOEXEC the two ends of the pipe close at the exec, while the copies dup2 makes on 1
  // and 2 do not carry the flag and stay open for bwrap.
  if (pipe2(tube, O_CLOEXEC) != 0) return "impossible de créer un tube";
  // --unshare-all alone lets bwrap carry on without a user namespace when none can be had; adding
  // --unshare-user turns that case into an error, which is what this trial has to detect. The
  // whole root is mounted read-only, so the result does not depend on the folder layout that
  // commande_isolee builds.
  const std::vector<std::string> argv = {
      bwrap, "--unshare-all", "--unshare-user", "--die-with-parent", "--ro-bind", "/", "/", "true"};
  const std::vector<std::string> env = environnement_minimal("/tmp");
  const pid_t pid = fork();
  if (pid == 0) {
    const int rien = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(rien, 0);
    dup2(tube[1], 1);
    dup2(tube[1], 2);
    // Has to come after the three dup2 calls, which need the original descriptors still open.
    ferme_les_descripteurs_a_partir_de(3);
    // The identity is taken before the exec so that bwrap is tried with those rights and not the
    // caller's. If it cannot be taken, the child ends with 127 without a word, and the parent
    // answers "bwrap a échoué".
    if (prend_identite(identite))
      execve(argv[0].c_str(), pointeurs(argv).data(), pointeurs(env).data());
    // _exit and not exit: the child must not run the exit handlers of the process it was copied
    // from, nor flush its output buffers a second time.
    _exit(127);
  }
  // The parent has to give up its own writing end, otherwise read would never see the end of the
  // pipe and the loop below would wait forever.
  close(tube[1]);
  std::string dit;
  char bloc[512];
  // The pipe is emptied before waitpid: a child with more to say than the pipe can hold would
  // block on its write while the parent waited for it to end. When fork has failed, the test on
  // pid skips the reading.
  for (ssize_t n; pid > 0 && (n = read(tube[0], bloc, sizeof bloc)) > 0;) dit.append(bloc, n);
  close(tube[0]);
  // Tested only now so that both ends of the pipe are closed on this path too.
  if (pid < 0) return "impossible de lancer bwrap";
  int etat = 0;
  waitpid(pid, &etat, 0);
  // Only a normal exit with code 0 counts; a death by signal is a failure, and anything printed
  // during a success is dropped.
  if (WIFEXITED(etat) && WEXITSTATUS(etat) == 0) return "";
  while (!dit.empty() && dit.back() == '\n') dit.pop_back();
  return dit.empty() ? "bwrap a échoué" : dit;
}

namespace {

// Écrit texte dans un fichier de /proc/self ; vrai s'il a été pris.
bool ecrit_dans_proc(const char* chemin, const std::string& texte) {
  const int fd = open(chemin, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One single write, and a partial one counts as a failure: the kernel takes an identity map in
  // one go and accepts it only once per namespace.
  const bool ecrit = write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
  close(fd);
  return ecrit;
}

// Dans l'enfant de l'essai : ce que bwrap fait avant de lancer quoi que ce
// soit. Les espaces de noms créés, l'identité y devient root, puis elle
// monte un tmpfs et y attache la racine, comme bwrap sa nouvelle racine.
// Tout disparaît avec l'enfant.
EspacesDeNoms essai_dans_l_enfant(const Identite& identite) {
  // Without the right identity the trial would say nothing about that identity's rights, hence
  // incertains and not refuses.
  if (!prend_identite(identite)) return EspacesDeNoms::incertains;
  // Le changement d'identité a rendu /proc/self à root ; un exec (celui de
  // bwrap) le rendrait à l'identité, cet essai ne fait pas d'exec.
  prctl(PR_SET_DUMPABLE, 1);
  // Read before unshare: in a new user namespace with no map yet, these calls would return the
  // overflow identifier instead of the real one.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  // Asked for together with the others, the user namespace is created first and gives the rights
  // needed to create the rest, so an ordinary identity can succeed.
  const int espaces = CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC |
                      CLONE_NEWUTS | CLONE_NEWCGROUP;
  if (unshare(espaces) != 0) return EspacesDeNoms::refuses;
  // The order counts: an unprivileged process may write gid_map only after setgroups has been set
  // to "deny". Each map reads inside, outside, length: for uid 1000, "0 1000 1" makes that single
  // user root inside.
  const bool racine = ecrit_dans_proc("/proc/self/setgroups", "deny") &&
                      ecrit_dans_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                      ecrit_dans_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  // Each step runs only if the one before succeeded. Making the tree a slave first keeps the
  // mounts that follow from spreading back to the system; the folder racine is then created in the
  // new tmpfs, not in the real /tmp. MS_REC on the last mount takes the submounts along, since the
  // kernel refuses to separate those inherited from a more privileged namespace.
  const bool monte = racine && mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) == 0 &&
                     mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, nullptr) == 0 &&
                     mkdir("/tmp/racine", 0755) == 0 &&
                     mount("/", "/tmp/racine", nullptr, MS_BIND | MS_REC, nullptr) == 0;
  // A failure at this stage is not reported as refuses, because the namespaces themselves were
  // granted.
  return monte ? EspacesDeNoms::permis : EspacesDeNoms::incertains;
}

}  // namespace

// Answers permis or refuses only when the child has settled the question; any other outcome gives
// incertains. The fork also leaves the child with a single thread, which unshare requires to
// create a user namespace.
EspacesDeNoms essaie_les_espaces_de_noms(const std::string& bwrap, const Identite& identite) {
  struct stat s;
  // A setuid bwrap gets its rights from the owner of the file, so a trial made without them would
  // not predict what it can do.
  if (stat(bwrap.c_str(), &s) != 0 || (s.st_mode & S_ISUID)) return EspacesDeNoms::incertains;
  const pid_t pid = fork();
  // The verdict travels as the exit code, so the values of EspacesDeNoms must stay distinct and
  // between 0 and 255.
  if (pid == 0) _exit(static_cast<int>(essai_dans_l_enfant(identite)));
  int etat = 0;
  if (pid < 0 || waitpid(pid, &etat, 0) != pid || !WIFEXITED(etat))
    return EspacesDeNoms::incertains;
  switch (WEXITSTATUS(etat)) {
    case static_cast<int>(EspacesDeNoms::refuses): return EspacesDeNoms::refuses;
    case static_cast<int>(EspacesDeNoms::permis): return EspacesDeNoms::permis;
    // Takes in incertains itself as well as any code that is not one of the two clear verdicts.
    default: return EspacesDeNoms::incertains;
  }
}

// Returns the full argument list, bwrap first, then its options, then a small shell that puts the
// descriptors in place and gives way to the program. Nothing is checked or opened here: the folder
// bac.boite and the descriptor FD_FILTRE must be ready when bwrap starts.
std::vector<std::string> commande_isolee(const BacASable& bac,
                                         const std::vector<std::string>& programme) {
  // --disable-userns is accepted by bwrap only together with --unshare-user, so the two go as a
  // pair. --new-session cuts the program off from the caller's terminal, and --die-with-parent
  // ends the sandbox if its launcher dies.
  std::vector<std::string> c = {
      bac.bwrap,       "--unshare-all",    "--unshare-user", "--die-with-parent",
      "--new-session", "--disable-userns", "--cap-drop",     "ALL"};
  systeme_en_lecture_seule(c);
  // Order matters again: /dev/shm is mounted inside the /dev just created, and each --size applies
  // only to the --tmpfs that follows it. The shell moves the two descriptors to 0 and 1, closes
  // the originals so the program does not inherit them, then replaces itself with the program by
  // exec, leaving no extra process.
  c.insert(c.end(), {"--proc",
                     "/proc",
                     "--dev",
                     "/dev",
                     "--size",
                     std::to_string(bac.memoire.shm),
                     "--tmpfs",
                     "/dev/shm",
                     "--size",
                     std::to_string(bac.memoire.tmp),
                     "--tmpfs",
                     "/tmp",
                     bac.inscriptible ? "--bind" : "--ro-bind",
                     bac.boite,
                     DOSSIER_DANS_LE_BAC,
                     "--chdir",
                     DOSSIER_DANS_LE_BAC,
                     "--seccomp",
                     std::to_string(FD_FILTRE),
                     "--",
                     "/bin/sh",
                     "-c",
                     "exec 0<&" + std::to_string(FD_ENTREE) + " 1>&" + std::to_string(FD_SORTIE) +
                         " " + std::to_string(FD_ENTREE) + "<&- " + std::to_string(FD_SORTIE) +
                         ">&-; exec \"$0\" \"$@\""});
  // The first element becomes $0 of the shell and the others "$@": {"./jeu", "4"} runs ./jeu with
  // the argument 4. Each stays a separate word, so spaces and quotes need no escaping. The list
  // must hold at least the program's name, otherwise $0 would be the shell's own.
  c.insert(c.end(), programme.begin(), programme.end());
  return c;
}
