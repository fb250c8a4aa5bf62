/*
 * Builds a control group for a process tree, caps it, measures it and destroys it. Creation
 * combines the mount table with this process's own cgroup paths to find where to make directories,
 * trying v2 first and v1 next. Those directory paths are the object's whole state: the child
 * writes itself into them, and later readings parse the kernel's counter files there. Readings
 * must come before destruction, which kills the remaining tasks and removes the directories.
 */
#include "confinement/groupe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "confinement/fichiers.h"

namespace {

// Écriture en un seul write(), sans tampon : les fichiers de cgroup
// refusent les écritures morcelées et disent leurs refus par errno.
bool ecrit(const std::string& chemin, const std::string& texte) {
  // No O_CREAT, so only control files the kernel already exposes can be written; a short write
  // counts as failure.
  const int fd = open(chemin.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
  close(fd);
  return ok;
}

// Reads "word number" pairs and compares whole words, so "oom_kill" matches neither "oom" nor
// "oom_kill_disable". An absent key gives 0.
long long nombre_apres(const std::string& texte, const std::string& cle) {
  std::istringstream flux(texte);
  std::string mot;
  long long valeur;
  while (flux >> mot >> valeur) {
    if (mot == cle) return valeur;
  }
  return 0;
}

// stoll ignores the trailing newline; text that doesn't start with a number, such as "max", throws
// and becomes -1.
long long nombre(const std::string& chemin) {
  try {
    return std::stoll(lit_fichier(chemin));
  } catch (...) {
    return -1;
  }
}

// Où chaque hiérarchie est montée, et notre place dans chacune.
struct Hierarchie {
  std::string point_de_montage;
  std::string racine;  // partie de l'arbre montée là
  std::string options;
  bool v2 = false;
};

std::vector<Hierarchie> hierarchies() {
  std::vector<Hierarchie> h;
  std::istringstream lignes(lit_fichier("/proc/self/mountinfo"));
  for (std::string ligne; std::getline(lignes, ligne);) {
    std::istringstream champs(ligne);
    std::string id, parent, numeros, racine, point, options, mot;
    champs >> id >> parent >> numeros >> racine >> point >> options;
    // mountinfo puts a variable number of optional fields before a lone "-"; the type, source and
    // super options are only found after it.
    while (champs >> mot && mot != "-") {
    }
    std::string type, source, super;
    champs >> type >> source >> super;
    if (type == "cgroup2" || type == "cgroup")
      h.push_back({point, racine, super, type == "cgroup2"});
  }
  return h;
}

// Notre chemin dans la hiérarchie v1 du contrôleur donné, ou v2 (« »).
std::optional<std::string> notre_chemin(const std::string& controleur) {
  std::istringstream lignes(lit_fichier("/proc/self/cgroup"));
  for (std::string ligne; std::getline(lignes, ligne);) {
    // For "4:memory:/a", a is 1 and b is 8, giving the list ",memory," and the path "/a". The v2
    // line "0::/a" gives ",,". The enclosing commas stop "cpu" from matching "cpuacct".
    const auto a = ligne.find(':'), b = ligne.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    // Construite par ajouts : « "," + temporaire » fait mentir -Wrestrict de GCC 12 à -O3.
    std::string liste = ",";
    liste += ligne.substr(a + 1, b - a - 1);
    liste += ',';
    if (controleur.empty() ? liste == ",,"
                           : liste.find("," + controleur + ",") != std::string::npos)
      return ligne.substr(b + 1);
  }
  return std::nullopt;
}

std::string dossier_dans(const Hierarchie& h, const std::string& chemin) {
  std::string relatif = chemin;
  // When only a subtree is mounted, its root is cut from the path: root "/x" and path "/x/y" give
  // the mount point followed by "/y".
  if (h.racine != "/" && relatif.rfind(h.racine, 0) == 0) relatif.erase(0, h.racine.size());
  return h.point_de_montage + relatif;
}

// The counter keeps names distinct within one process, including the separate v1 directories of a
// single group.
std::string nom_du_groupe() {
  static int numero = 0;
  return "brevano-duel-" + std::to_string(getpid()) + "-" + std::to_string(numero++);
}

bool cree_dossier(const std::string& chemin) { return mkdir(chemin.c_str(), 0755) == 0; }

}  // namespace

// A v2 attempt that fails breaks out of the loop and falls through to v1; nullopt comes only when
// v1 lacks memory or pids too.
std::optional<Groupe> Groupe::cree(const Limites& limites) {
  const auto toutes = hierarchies();
  Groupe g;
  // cgroup v2 : un dossier, à condition que memory et pids y soient délégués.
  const auto chemin_v2 = notre_chemin("");
  for (const auto& h : toutes) {
    if (!h.v2 || !chemin_v2) continue;
    const std::string parent = dossier_dans(h, *chemin_v2);
    const std::string dossier = parent + "/" + nom_du_groupe();
    // The result is not tested here: the new directory's cgroup.controllers shows what the parent
    // really passes down, and that decides.
    ecrit(parent + "/cgroup.subtree_control", "+memory +pids +cpu");
    if (!cree_dossier(dossier)) break;
    // The leading space lets the first name in the list match " memory" or " pids" as well.
    std::string controleurs = " ";
    controleurs += lit_fichier(dossier + "/cgroup.controllers");
    if (controleurs.find(" memory") == std::string::npos ||
        controleurs.find(" pids") == std::string::npos) {
      // Removed by hand, because dossiers_ does not hold it yet and the destructor would leave it
      // behind.
      rmdir(dossier.c_str());
      break;
    }
    g.version_ = "cgroup v2";
    g.memoire_ = g.processus_ = g.calcul_ = dossier;
    g.dossiers_ = {dossier};
    if (limites.memoire) {
      const std::string octets = std::to_string(*limites.memoire * MIO);
      ecrit(dossier + "/memory.max", octets);
      // Without this, pages above memory.max could move to swap and the tree could use more than
      // its cap.
      ecrit(dossier + "/memory.swap.max", "0");
    }
    if (limites.processus) ecrit(dossier + "/pids.max", std::to_string(*limites.processus));
    return g;
  }
  // cgroup v1 : un dossier par contrôleur.
  auto v1 = [&](const std::string& controleur) -> std::string {
    const auto chemin = notre_chemin(controleur);
    if (!chemin) return "";
    for (const auto& h : toutes) {
      if (h.v2 || ("," + h.options + ",").find("," + controleur + ",") == std::string::npos)
        continue;
      const std::string dossier = dossier_dans(h, *chemin) + "/" + nom_du_groupe();
      if (!cree_dossier(dossier)) return "";
      // Recorded as soon as it exists, so that a later controller's failure still gets this
      // directory removed.
      g.dossiers_.push_back(dossier);
      return dossier;
    }
    return "";
  };
  g.memoire_ = v1("memory");
  g.processus_ = v1("pids");
  // Optional, unlike the other two: without it calcul_ stays empty and temps_calcul returns 0.
  g.calcul_ = v1("cpuacct");
  if (g.memoire_.empty() || g.processus_.empty()) return std::nullopt;  // le destructeur nettoie
  g.version_ = "cgroup v1";
  if (limites.memoire) {
    const std::string octets = std::to_string(*limites.memoire * MIO);
    // Must precede the memsw write: the kernel refuses a memory-plus-swap limit lower than the
    // memory limit, which starts out unlimited.
    ecrit(g.memoire_ + "/memory.limit_in_bytes", octets);
    // L'échange compte aussi, quand le noyau le mesure.
    ecrit(g.memoire_ + "/memory.memsw.limit_in_bytes", octets);
  }
  if (limites.processus) ecrit(g.processus_ + "/pids.max", std::to_string(*limites.processus));
  return g;
}

Groupe::Groupe(Groupe&& autre) noexcept
    : version_(std::move(autre.version_)),
      memoire_(std::move(autre.memoire_)),
      processus_(std::move(autre.processus_)),
      calcul_(std::move(autre.calcul_)),
      dossiers_(std::move(autre.dossiers_)) {
  // An empty list disarms the source's destructor, which would otherwise kill the tasks and remove
  // the directories now owned by the new object.
  autre.dossiers_.clear();
}

Groupe::~Groupe() {
  if (dossiers_.empty()) return;
  tue_tout();
  // Un dossier ne se supprime qu'une fois vide : les tâches tuées mettent
  // un instant à sortir.
  for (const auto& d : dossiers_) {
    // Only EBUSY is retried, up to 200 times at 5 ms, so about one second per directory; other
    // errors end the attempts.
    for (int essai = 0; essai < 200 && rmdir(d.c_str()) != 0 && errno == EBUSY; ++essai)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool Groupe::rejoint() const {
  bool ok = true;
  // "0" designates the writing process itself. ecrit stands before "&& ok" so that the remaining
  // directories are still joined after one failure.
  for (const auto& d : dossiers_) ok = ecrit(d + "/cgroup.procs", "0") && ok;
  return ok;
}

// v2 counts microseconds and v1 nanoseconds, so a usage_usec of 2500000 gives 2.5 s. An unreadable
// v1 counter (-1) is raised to 0.
double Groupe::temps_calcul() const {
  if (calcul_.empty()) return 0;
  if (version_ == "cgroup v2")
    return nombre_apres(lit_fichier(calcul_ + "/cpu.stat"), "usage_usec") / 1e6;
  return std::max(0LL, nombre(calcul_ + "/cpuacct.usage")) / 1e9;
}

long long Groupe::memoire_max() const {
  if (version_ == "cgroup v2") return nombre(memoire_ + "/memory.peak");
  // The peak including swap is preferred; a negative value means it could not be read, and the
  // memory-only peak is used.
  const long long avec_echange = nombre(memoire_ + "/memory.memsw.max_usage_in_bytes");
  return avec_echange >= 0 ? avec_echange : nombre(memoire_ + "/memory.max_usage_in_bytes");
}

bool Groupe::memoire_depassee() const {
  if (version_ == "cgroup v2")
    return nombre_apres(lit_fichier(memoire_ + "/memory.events"), "oom_kill") > 0;
  return nombre_apres(lit_fichier(memoire_ + "/memory.oom_control"), "oom_kill") > 0;
}

bool Groupe::processus_depasses() const {
  // "max" counts the task creations refused because of the pids limit.
  return nombre_apres(lit_fichier(processus_ + "/pids.events"), "max") > 0;
}

std::vector<int> Groupe::processus() const {
  std::vector<int> pids;
  // In v1 the pids directory stands for the whole group, since rejoint enters every directory.
  std::istringstream flux(lit_fichier(processus_ + "/cgroup.procs"));
  for (int pid; flux >> pid;) pids.push_back(pid);
  return pids;
}

void Groupe::tue_tout() const {
  // cgroup.kill takes the whole tree at once, concurrent forks included; if the write fails, the
  // loop below serves v2 as well.
  if (version_ == "cgroup v2" && ecrit(processus_ + "/cgroup.kill", "1")) return;
  // v1 : on tue jusqu'à ce que plus rien ne naisse (le plafond de tâches
  // borne une bombe de fork).
  for (int tour = 0; tour < 100; ++tour) {
    // Read again each round, because a task may fork between the listing and the kill. Killed
    // tasks can stay listed until they exit, and the rounds stop at 100.
    const auto pids = processus();
    if (pids.empty()) return;
    for (int pid : pids) kill(pid, SIGKILL);
  }
}
