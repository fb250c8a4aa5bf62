/*
 * Answers questions about live processes by reading the text files and links under /proc afresh on
 * each call, with no state kept between calls. Two private helpers carry the shared parsing: one
 * splits the stat file for the process tree and the CPU time, the other inspects the system call
 * of each task for the two waiting tests. Processes can end between two reads, so each answer is a
 * snapshot.
 */
#include "duel/sonde.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "confinement/fichiers.h"

namespace {

// Les champs de /proc/<pid>/stat après le nom, qui peut contenir des blancs.
std::vector<std::string> champs_stat(const std::string& dossier) {
  // Searching for the last parenthesis matters because the name may contain one too: "42 (a) b) S
  // 1" gives S at index 0 and 1 at index 1.
  const std::string texte = lit_fichier(dossier + "/stat");
  const auto fin_nom = texte.rfind(')');
  std::vector<std::string> champs;
  if (fin_nom == std::string::npos) return champs;
  std::istringstream flux(texte.substr(fin_nom + 1));
  for (std::string c; flux >> c;) champs.push_back(c);
  return champs;  // [0] état, [1] ppid, … [11] utime, [12] stime, [13] cutime, [14] cstime
}

}  // namespace

std::optional<Octets> octets_de(pid_t pid) {
  std::istringstream flux(lit_fichier("/proc/" + std::to_string(pid) + "/io"));
  Octets o;
  bool lus = false, ecrits = false;
  std::string cle;
  long long valeur;
  while (flux >> cle >> valeur) {
    if (cle == "rchar:") o.lus = valeur, lus = true;
    if (cle == "wchar:") o.ecrits = valeur, ecrits = true;
  }
  // Both counters are required, so a partial read is not mistaken for a count of zero.
  if (!lus || !ecrits) return std::nullopt;
  return o;
}

namespace {

// Une tâche du processus est-elle arrêtée dans cet appel système sur ce
// descripteur ? nullopt si /proc ne le dit pas.
std::optional<bool> attend_dans(pid_t pid, int fd, long appel) {
  std::error_code e;
  const std::string taches = "/proc/" + std::to_string(pid) + "/task";
  bool lisible = false;
  for (const auto& t : std::filesystem::directory_iterator(taches, e)) {
    std::istringstream flux(lit_fichier(t.path().string() + "/syscall"));
    long numero;
    std::string premier;
    // A line such as "running" fails to parse as a number, so that task is skipped without
    // counting as readable.
    if (!(flux >> numero >> premier)) continue;  // « running », ou illisible
    lisible = true;
    // The first argument is in hexadecimal: "0x1a" matches descriptor 26. One matching task is
    // enough.
    if (numero == appel && std::strtol(premier.c_str(), nullptr, 16) == fd) return true;
  }
  // False means that at least one task could be read and none matched; nullopt means that none
  // could be read.
  if (!lisible) return std::nullopt;
  return false;
}

}  // namespace

std::optional<bool> attend_de_lire(pid_t pid, int fd) { return attend_dans(pid, fd, SYS_read); }

std::optional<bool> attend_d_ecrire(pid_t pid, int fd) { return attend_dans(pid, fd, SYS_write); }

// Both ends of a pipe share one inode, so holding either end gives true. An unreadable descriptor
// directory gives false.
bool tient_le_tube(pid_t pid, ino_t tube) {
  const std::string cible = "pipe:[" + std::to_string(tube) + "]";
  std::error_code e;
  for (const auto& d :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e)) {
    std::error_code illisible;
    if (std::filesystem::read_symlink(d.path(), illisible).string() == cible) return true;
  }
  return false;
}

std::vector<pid_t> arbre_de(pid_t racine) {
  std::multimap<pid_t, pid_t> enfants;
  std::error_code e;
  for (const auto& d : std::filesystem::directory_iterator("/proc", e)) {
    const std::string nom = d.path().filename().string();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto champs = champs_stat(d.path().string());
    if (champs.size() > 1) enfants.emplace(std::atoi(champs[1].c_str()), std::atoi(nom.c_str()));
  }
  std::vector<pid_t> arbre{racine};
  // Breadth-first walk by index, since push_back may reallocate the vector. The root comes first
  // and is present even if /proc shows nothing.
  for (std::size_t i = 0; i < arbre.size(); ++i) {
    const auto [debut, fin] = enfants.equal_range(arbre[i]);
    for (auto it = debut; it != fin; ++it) arbre.push_back(it->second);
  }
  return arbre;
}

double temps_calcul_de(pid_t pid) {
  const auto champs = champs_stat("/proc/" + std::to_string(pid));
  // Index 14 is the last one read, hence at least 15 fields. With 100 ticks per second, a sum of
  // 250 gives 2.5.
  if (champs.size() < 15) return 0;
  const double tops = static_cast<double>(sysconf(_SC_CLK_TCK));
  double total = 0;
  for (int i : {11, 12, 13, 14})
    total += std::atof(champs[i].c_str());  // utime stime cutime cstime
  return total / tops;
}

long long memoire_max_de(pid_t pid) {
  const std::string etat = lit_fichier("/proc/" + std::to_string(pid) + "/status");
  // The leading newline ties the match to the start of a line, and the 7 below skips it along with
  // "VmHWM:". A value of 2048 gives 2097152 bytes.
  const auto ligne = etat.find("\nVmHWM:");
  if (ligne == std::string::npos) return 0;
  return std::atoll(etat.c_str() + ligne + 7) * 1024;  // en kio
}

int taches_de(pid_t pid) {
  std::error_code e;
  int n = 0;
  // increment(e) reports failure through e, which ends the count instead of throwing; a missing
  // process gives 0.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", e);
       !e && it != std::filesystem::directory_iterator(); it.increment(e))
    ++n;
  return n;
}
