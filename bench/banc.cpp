// Banc de mesure de brevano : le juge réel face au plancher physique, deux
// programmes minimaux qui échangent exactement les mêmes octets avec un
// read() et un write() par ligne, sur le même processeur. Les cas sont
// mesurés entrelacés (A, B, A, B…) ; le tableau donne les médianes, le temps
// par échange et la médiane des rapports au plancher, mesure par mesure.
//
//   banc [--repetitions N]          le tableau (7 répétitions par défaut),
//                                   puis les instructions par échange
//   banc --instructions             les instructions par échange seules
//                                   (callgrind, par les mêmes tubes)
//   banc --echanges DOSSIER         écrit les questions et réponses exactes
//   banc --role …                   usage interne : les programmes minimaux
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "bench/lancement.h"
#include "bench/roles.h"
#include "bench/serie.h"
#include "commun/tables.h"

namespace {

namespace fs = std::filesystem;

fs::path ici() { return fs::read_symlink("/proc/self/exe").parent_path(); }
std::string programme(const char* nom) { return (ici() / nom).string(); }

// Un scénario : un mode du juge, le nombre d'échanges, les fichiers exacts.
struct Scenario {
  std::string nom;
  std::string mode;
  bool jeu;
  long echanges;
  std::string questions, reponses;
};

// Les deux programmes minimaux d'un scénario, avec un read() et un write()
// par ligne : le candidat rapide et le juge plancher.
Commande candidat_rapide_de(const Scenario& s) {
  return {programme("banc"), "--role", "candidat", s.reponses, s.jeu ? "jeu" : "questionnaire"};
}
Commande plancher_de(const Scenario& s) {
  return {programme("banc"), "--role", "plancher-juge", s.questions,
          s.jeu ? "jeu" : "questionnaire"};
}

void ecrit_reponses(const fs::path& chemin, const std::string& mode) {
  std::ofstream f(chemin);
  if (mode == "5") {
    // Des gendarmes garés sur des stations terminales : 1000 parties de 100 rondes.
    for (int i = 0; i < 1000 * 100; ++i) f << "8 17\n";
    return;
  }
  for (int a = 0; a < NB_STATIONS; ++a)
    for (int b = 0; b < NB_STATIONS; ++b) {
      if (mode == "1")
        f << (dist[a][b] == 1) << '\n';
      else
        f << dist[a][b] << ' ' << suiv[a][b] << '\n';
    }
}

// Écrit les échanges exacts dans dossier, qui devient le répertoire
// courant : les parties y laissent leur trace.html.
std::vector<Scenario> prepare(const fs::path& dossier) {
  fs::current_path(dossier);
  compute_distances();
  determine_terminals();
  std::vector<Scenario> scenarios{{"questionnaire 1", "1", false, 90601, "", ""},
                                  {"questionnaire 2", "2", false, 90601, "", ""},
                                  {"jeu, 1000 parties", "5", true, 100000, "", ""}};
  for (Scenario& s : scenarios) {
    s.reponses = (dossier / ("reponses" + s.mode)).string();
    s.questions = (dossier / ("questions" + s.mode)).string();
    ecrit_reponses(s.reponses, s.mode);
    // Les lignes du juge ne dépendent pas des réponses : on les enregistre une fois.
    chronometre({programme("brevano"), s.mode}, s.reponses, s.questions);
  }
  return scenarios;
}

struct Cas {
  std::string nom;
  long echanges;
  std::function<double()> mesure;
  std::string plancher;       // nom du cas de référence
  std::string objectif = "";  // le rapport (ou la durée) visé, s'il y en a un
};

// Le candidat d'exemple, tel quel puis confiné avec toutes les limites :
// le coût de --isole sur une série complète, et au démarrage ; celui de
// l'enregistrement de l'échange (--transcription, --revue), fait dans le
// processus du juge, et celui du relais qu'il remplace (juge donné par --juge).
void ajoute_confinement(std::vector<Cas>& cas, const std::string& duel, const fs::path& travail) {
  const Commande limites = {"--isole", "--memoire",   "256", "--temps-calcul",
                            "600",     "--processus", "64",  "--sortie-max",
                            "64",      "--delai",     "600"};
  auto avec = [&](const Commande& options, const std::string& mode, const std::string& programme_) {
    Commande c{duel};
    c.insert(c.end(), options.begin(), options.end());
    c.insert(c.end(), {mode, "--", programme_});
    return c;
  };
  // Le candidat d'exemple dans un dossier à lui, comme l'étudiant l'aurait :
  // c'est ce dossier que --isole copie dans la boîte.
  const fs::path dossier = travail / "exemple";
  fs::create_directories(dossier);
  fs::copy(BREVANO_EXEMPLES, dossier, fs::copy_options::overwrite_existing);
  fs::copy_file(programme("candidat"), dossier / "candidat", fs::copy_options::overwrite_existing);
  std::ofstream(dossier / "vide.sh") << "";
  const std::string exemple = (dossier / "candidat").string();
  for (const auto& [mode, echanges] : {std::pair<std::string, long>{"2", 90601}, {"4", 10000}}) {
    const std::string ref = "exemple, mode " + mode + " : brevano-duel";
    const Commande libre = avec({}, mode, exemple), isole = avec(limites, mode, exemple);
    cas.push_back({ref, echanges, [=] { return chronometre(libre); }, ref});
    cas.push_back({"exemple, mode " + mode + " : --isole et toutes les limites", echanges,
                   [=] { return chronometre(isole); }, ref});
    // Le palier Landlock, dans le conteneur imité par l'outil des tests
    // (sans espaces de noms) : root seulement, qui seul y confine. Son
    // témoin est le même duel sans --isole dans ce conteneur : le filtre
    // seccomp du conteneur (le nôtre l'imite) pèse sur le juge aussi, quoi
    // que fasse brevano-duel (3 à 4 % ici).
    if (fs::exists(programme("sans_espaces")) && geteuid() == 0) {
      const std::string temoin = "exemple, mode " + mode + " : brevano-duel, conteneur imité";
      Commande dans_le_conteneur = libre, landlock = isole;
      dans_le_conteneur.insert(dans_le_conteneur.begin(), programme("sans_espaces"));
      landlock.insert(landlock.begin(), programme("sans_espaces"));
      cas.push_back({temoin, echanges, [=] { return chronometre(dans_le_conteneur); }, ref});
      cas.push_back({"exemple, mode " + mode + " : --isole au palier landlock", echanges,
                     [=] { return chronometre(landlock); }, temoin, "≤ 1,03"});
    }
    const std::string transcription = (travail / "transcription.txt").string();
    const Commande enregistre = avec({"--transcription", transcription}, mode, exemple);
    const Commande relais =
        avec({"--juge", programme("brevano"), "--transcription", transcription}, mode, exemple);
    cas.push_back({"exemple, mode " + mode + " : --transcription", echanges,
                   [=] { return chronometre(enregistre); }, ref});
    cas.push_back({"exemple, mode " + mode + " : --transcription par le relais", echanges,
                   [=] { return chronometre(relais); }, ref});
  }
  const std::string ref = "démarrage : brevano-duel 0 -- sh vide.sh";
  const std::string vide = (dossier / "vide.sh").string();
  const Commande libre = {duel, "0", "--", "sh", vide},
                 isole = {duel, "--isole", "--memoire", "256", "--processus",
                          "64", "0",       "--",        "sh",  vide};
  cas.push_back({ref, 1, [=] { return chronometre(libre); }, ref, "médiane ≤ 10 ms"});
  cas.push_back({"démarrage : brevano-duel --isole et limites 0 -- sh vide.sh (boîte : exemples/)",
                 1, [=] { return chronometre(isole); }, ref, "médiane ≤ 15 ms"});
  // La mise en place du palier Landlock : le même lancement, mêmes limites
  // et même conteneur imité, avec et sans --isole.
  if (fs::exists(programme("sans_espaces")) && geteuid() == 0) {
    const std::string temoin = "démarrage : mêmes limites sans --isole, conteneur imité";
    Commande sans_isole = isole, landlock = isole;
    sans_isole.erase(sans_isole.begin() + 1);
    sans_isole.insert(sans_isole.begin(), programme("sans_espaces"));
    landlock.insert(landlock.begin(), programme("sans_espaces"));
    cas.push_back({temoin, 1, [=] { return chronometre(sans_isole); }, temoin});
    cas.push_back({"démarrage : --isole au palier landlock", 1,
                   [=] { return chronometre(landlock); }, temoin, "mise en place < 5 ms de plus"});
  }
}

std::vector<Cas> cas_a_mesurer(const std::vector<Scenario>& scenarios, const fs::path& travail) {
  const std::string juge = programme("brevano"), duel = programme("brevano-duel"),
                    enregistreur = programme("brevano-enregistreur");
  std::vector<Cas> cas;
  for (const Scenario& s : scenarios) {
    const Commande candidat = candidat_rapide_de(s), plancher = plancher_de(s);
    const std::string ref = s.nom + " : plancher";
    cas.push_back(
        {ref, s.echanges, [=] { return chronometre_paire(plancher, candidat, true); }, ref});
    cas.push_back({s.nom + " : brevano", s.echanges,
                   [=] {
                     return chronometre_paire({juge, s.mode}, candidat, true);
                   },
                   ref, "≤ 1,03"});
    // Le juge enregistreur, juge par défaut de brevano-duel, face au juge.
    cas.push_back({s.nom + " : brevano-enregistreur -", s.echanges,
                   [=] {
                     return chronometre_paire({enregistreur, "-", s.mode}, candidat, true);
                   },
                   s.nom + " : brevano", "≤ 1,03"});
    Commande par_duel{duel, s.mode, "--"};
    par_duel.insert(par_duel.end(), candidat.begin(), candidat.end());
    // Le lanceur face au juge seul : ce qu'il ajoute à l'échange.
    cas.push_back({s.nom + " : brevano-duel", s.echanges, [=] { return chronometre(par_duel); },
                   s.nom + " : brevano", "≤ 1,01 (rapport au juge seul)"});
    Commande libre = par_duel;
    libre.insert(libre.begin() + 1, "--sans-epinglage");
    cas.push_back({s.nom + " : brevano-duel --sans-epinglage", s.echanges,
                   [=] { return chronometre(libre); }, ref});
    // La ligne d'avancement ne doit rien coûter : le même duel sous un
    // pseudo-terminal (script ajoute son propre relais, mesuré à part).
    if (s.mode == "2") {
      std::string ligne;
      for (const auto& a : par_duel) ligne += a + ' ';
      cas.push_back({s.nom + " : brevano-duel sous terminal (script)", s.echanges,
                     [=] {
                       return chronometre({"/usr/bin/script", "-qefc", ligne, "/dev/null"});
                     },
                     ref});
    }
  }
  ajoute_confinement(cas, duel, travail);
  // Démarrage : 20 lancements de suite, contre un programme qui ne fait rien (true).
  auto vingt = [](Commande c) {
    return [c] {
      double t = 0;
      for (int i = 0; i < 20; ++i) t += chronometre(c);
      return t / 20;
    };
  };
  cas.push_back({"démarrage : /bin/true", 1, vingt({"/bin/true"}), "démarrage : /bin/true"});
  cas.push_back(
      {"démarrage : brevano 0 > /dev/null", 1, vingt({juge, "0"}), "démarrage : /bin/true"});
  return cas;
}

std::string duree(double secondes) {
  char texte[32];
  if (secondes >= 1)
    std::snprintf(texte, sizeof texte, "%.3f s", secondes);
  else if (secondes >= 1e-3)
    std::snprintf(texte, sizeof texte, "%.2f ms", secondes * 1e3);
  else
    std::snprintf(texte, sizeof texte, "%.2f µs", secondes * 1e6);
  return texte;
}

// Le calcul des tables au démarrage, par Google Benchmark.
void BM_tables(benchmark::State& etat) {
  for (auto _ : etat) {
    bonnes_stations.clear();
    std::fill(std::begin(term), std::end(term), false);
    compute_distances();
    determine_terminals();
    benchmark::DoNotOptimize(dist);
  }
}
BENCHMARK(BM_tables)->Unit(benchmark::kMicrosecond);

// Garde le temps mesuré pour le tableau, sans rien afficher.
class Rapporteur : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) secondes = r.GetAdjustedRealTime() * 1e-6;
  }
  double secondes = 0;
};

const char* const VALGRIND = "/usr/bin/valgrind";

// Les instructions d'un juge sur tout un scénario, démarrage compris,
// comptées par callgrind (répétables, quoi que fasse la machine) ; 0 sans
// valgrind.
long long instructions(const Commande& juge, const Scenario& s, const fs::path& dossier) {
  const fs::path compte = dossier / "callgrind.out";
  Commande sous_callgrind{VALGRIND, "--tool=callgrind", "--callgrind-out-file=" + compte.string()};
  sous_callgrind.insert(sous_callgrind.end(), juge.begin(), juge.end());
  chronometre_paire(sous_callgrind, candidat_rapide_de(s), true);
  std::ifstream f(compte);
  long long total = 0;
  for (std::string ligne; std::getline(f, ligne);)
    if (ligne.rfind("summary: ", 0) == 0) total = std::atoll(ligne.c_str() + 9);
  fs::remove(compte);
  return total;
}

// La table des instructions par échange : le juge, l'enregistreur, et le
// plancher (deux programmes minimaux, un read() et un write() par ligne).
void instructions_par_echange(const std::vector<Scenario>& scenarios, const fs::path& dossier) {
  if (!fs::exists(VALGRIND)) {
    std::printf("\ninstructions par échange : valgrind absent\n");
    return;
  }
  std::printf("\n%-52s %14s  %s\n", "instructions par échange (callgrind, démarrage compris)", "",
              "objectif");
  for (const Scenario& s : scenarios) {
    const struct {
      std::string nom;
      Commande juge;
      std::string objectif;
    } juges[] = {{"plancher", plancher_de(s), ""},
                 {"brevano", {programme("brevano"), s.mode}, "≤ 600"},
                 {"brevano-enregistreur -", {programme("brevano-enregistreur"), "-", s.mode}, ""},
                 // Tel que brevano-duel le lance : son guet lit chaque réponse,
                 // et un questionnaire s'enregistre toujours.
                 {"brevano-enregistreur --guet 2 " + std::string(s.jeu ? "-" : "transcription"),
                  {programme("brevano-enregistreur"), "--guet", "2",
                   s.jeu ? "-" : (dossier / "transcription.txt").string(), s.mode},
                  ""}};
    for (const auto& j : juges) {
      const double par_echange = static_cast<double>(instructions(j.juge, s, dossier)) / s.echanges;
      std::printf("%-52s %14.0f  %s\n", (s.nom + " : " + j.nom).c_str(), par_echange,
                  j.objectif.c_str());
    }
  }
}

// Un dossier de travail à nous, donné à travail(), quitté et effacé ensuite.
template <class Travail>
int dans_un_dossier_a_nous(Travail travail) {
  const fs::path dossier = fs::temp_directory_path() / ("banc-brevano-" + std::to_string(getpid()));
  fs::create_directories(dossier);
  travail(dossier);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dossier);
  return 0;
}

// Les cas dont le nom contient filtre, avec ceux auxquels ils se rapportent,
// de proche en proche (un témoin a lui-même sa référence).
std::vector<Cas> retenus(std::vector<Cas> cas, const std::string& filtre) {
  std::set<std::string> gardes;
  for (const Cas& c : cas)
    if (c.nom.find(filtre) != std::string::npos) gardes.insert(c.nom);
  for (std::size_t avant = 0; avant != gardes.size();) {
    avant = gardes.size();
    for (const Cas& c : cas)
      if (gardes.count(c.nom)) gardes.insert(c.plancher);
  }
  std::erase_if(cas, [&](const Cas& c) { return !gardes.count(c.nom); });
  return cas;
}

void tableau(int repetitions, const std::string& filtre, const fs::path& dossier) {
  const auto scenarios = prepare(dossier);
  const auto cas = retenus(cas_a_mesurer(scenarios, dossier), filtre);
  std::map<std::string, std::vector<double>> temps;
  // Entrelacés, dans un sens puis dans l'autre : aucun cas ne passe toujours
  // juste après le même voisin (caches, fréquence du processeur).
  for (int r = 0; r < repetitions; ++r) {
    std::fprintf(stderr, "\rrépétition %d/%d", r + 1, repetitions);
    for (std::size_t i = 0; i < cas.size(); ++i) {
      const Cas& c = cas[r % 2 ? cas.size() - 1 - i : i];
      temps[c.nom].push_back(c.mesure());
    }
  }
  std::fprintf(stderr, "\r\033[K");

  Rapporteur rapporteur;
  benchmark::RunSpecifiedBenchmarks(&rapporteur);

  // Le rapport de chaque mesure à celle de sa référence de la même
  // répétition : sa médiane, et son étendue (min–max).
  std::printf("%-52s %12s %14s %-24s %s\n", "cas", "médiane", "par échange", " rapport (min–max)",
              "objectif");
  for (const Cas& c : cas) {
    std::vector<double> rapports;
    for (int r = 0; r < repetitions; ++r)
      rapports.push_back(temps[c.nom][r] / temps[c.plancher][r]);
    const double m = resume(temps[c.nom]).mediane;
    const std::string rapport = c.nom == c.plancher ? "1" : en_texte(resume(rapports));
    std::printf("%-52s %12s %14s  %-23s %s\n", c.nom.c_str(), duree(m).c_str(),
                duree(m / c.echanges).c_str(), rapport.c_str(), c.objectif.c_str());
  }
  std::printf("%-52s %12s %14s %10s\n", "tables : compute_distances + determine_terminals",
              duree(rapporteur.secondes).c_str(), "", "");
  if (filtre.empty()) instructions_par_echange(scenarios, dossier);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 1 && a[0] == "--role") {
    if (a.size() == 2 && a[1] == "rien") return 0;
    if (a.size() == 4 && a[1] == "plancher-juge") return plancher_juge(a[2], a[3] == "jeu");
    if (a.size() == 4 && a[1] == "candidat") return candidat_rapide(a[2], a[3] == "jeu");
  }
  if (a.size() == 1 && a[0] == "--instructions")
    return dans_un_dossier_a_nous(
        [](const fs::path& d) { instructions_par_echange(prepare(d), d); });
  if (a.size() == 2 && a[0] == "--echanges") {
    fs::create_directories(a[1]);
    prepare(fs::absolute(a[1]));
    return 0;
  }
  int repetitions = 7;
  std::string filtre;
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    if (a[i] == "--repetitions")
      repetitions = std::atoi(a[i + 1].c_str());
    else if (a[i] == "--cas")
      filtre = a[i + 1];
    else
      repetitions = 0;
  }
  if (a.size() % 2 == 0 && repetitions > 0)
    return dans_un_dossier_a_nous([&](const fs::path& d) { tableau(repetitions, filtre, d); });
  std::fprintf(stderr,
               "usage : banc [--repetitions N] [--cas MOT] | banc --instructions | banc --echanges "
               "DOSSIER\n");
  return 2;
}
