// Banc de brevano-classe : une classe de 20 copies du candidat d'exemple,
// modes 2 et 4. Débit avec -j 2 contre -j 1 (chaque exécution tient son
// propre processeur), et surcoût du correcteur par exécution contre les mêmes
// brevano-duel --isole lancés nus, l'un après l'autre. Mesures entrelacées,
// dans un sens puis dans l'autre ; chaque rapport est pris dans une même
// répétition, et donné en médiane avec son étendue (min–max).
//   banc-classe [--repetitions N]   (5 par défaut)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "bench/lancement.h"
#include "bench/serie.h"

namespace fs = std::filesystem;

namespace {

constexpr int ELEVES = 20;
const char* const MODES[] = {"2", "4"};

fs::path ici() { return fs::read_symlink("/proc/self/exe").parent_path(); }
std::string programme(const char* nom) { return (ici() / nom).string(); }

void fais_la_classe(const fs::path& rendus) {
  for (int i = 0; i < ELEVES; ++i) {
    const fs::path eleve = rendus / ("eleve" + std::to_string(100 + i));
    fs::create_directories(eleve);
    fs::copy_file(programme("candidat"), eleve / "candidat");
  }
}

double note(const fs::path& dossier, const std::string& j) {
  fs::remove_all(dossier / "resultats");
  return chronometre({programme("brevano-classe"), "note", "-j", j, "--modes", "2,4",
                      (dossier / "rendus").string(), (dossier / "resultats").string()});
}

// Les mêmes exécutions, mêmes limites que brevano-classe, sans lui.
double nues(const fs::path& dossier) {
  double total = 0;
  for (int i = 0; i < ELEVES; ++i) {
    const std::string candidat =
        (dossier / "rendus" / ("eleve" + std::to_string(100 + i)) / "candidat").string();
    for (const char* mode : MODES) {
      total += chronometre(
          {programme("brevano-duel"), "--isole", "--rapport", (dossier / "r.json").string(),
           "--journal", (dossier / "j.txt").string(), "--delai", "120", "--temps-calcul", "60",
           "--memoire", "512", "--processus", "64", "--sortie-max", "16", mode, "--", candidat});
    }
  }
  return total;
}

}  // namespace

int main(int argc, char* argv[]) {
  int repetitions = 5;
  if (argc == 3 && std::string(argv[1]) == "--repetitions") repetitions = std::atoi(argv[2]);
  if (repetitions < 1 || (argc != 1 && argc != 3)) {
    std::fprintf(stderr, "usage : banc-classe [--repetitions N]\n");
    return 2;
  }
  const fs::path dossier = fs::temp_directory_path() / ("banc-classe-" + std::to_string(getpid()));
  fais_la_classe(dossier / "rendus");
  std::map<std::string, std::vector<double>> t;
  for (int r = 0; r < repetitions; ++r) {
    std::fprintf(stderr, "\rrépétition %d/%d", r + 1, repetitions);
    const std::function<double()> mesures[] = {[&] { return nues(dossier); },
                                               [&] { return note(dossier, "1"); },
                                               [&] { return note(dossier, "2"); }};
    const char* const cles[] = {"nues", "j1", "j2"};
    for (int i = 0; i < 3; ++i) {
      const int k = r % 2 ? 2 - i : i;
      t[cles[k]].push_back(mesures[k]());
    }
  }
  std::fprintf(stderr, "\r\033[K");
  std::vector<double> debit, surcout;
  for (int r = 0; r < repetitions; ++r) {
    debit.push_back(t["j1"][r] / t["j2"][r]);
    surcout.push_back(t["j1"][r] / t["nues"][r]);
  }
  const int executions = ELEVES * 2;
  std::printf("%-58s %26s %14s\n", "cas (20 rendus, modes 2 et 4)", "médiane (min–max), s",
              "par exécution");
  for (const auto& [nom, cle] : {std::pair{"brevano-duel --isole nus, l'un après l'autre", "nues"},
                                 {"brevano-classe note -j 1", "j1"},
                                 {"brevano-classe note -j 2", "j2"}}) {
    const Serie s = resume(t[cle]);
    std::printf("%-58s %24s %12.3f s\n", nom, en_texte(s, "%.2f").c_str(), s.mediane / executions);
  }
  std::printf("débit -j 2 / -j 1 : %s (objectif >= 1,9)\n",
              en_texte(resume(debit), "%.2f").c_str());
  std::printf("surcoût du correcteur, -j 1 / nus : %s (objectif <= 1,03)\n",
              en_texte(resume(surcout)).c_str());
  fs::remove_all(dossier);
  return 0;
}
