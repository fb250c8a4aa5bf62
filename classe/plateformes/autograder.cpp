/*
 * Builds the zip that a teacher uploads to Gradescope, and grades one submission inside the
 * resulting container. ecrit_l_autograder turns the teacher's options into text: they are frozen
 * into run_autograder, which starts gradescope-note with them and with the submission, metadata
 * and results paths. note_pour_gradescope takes those same three paths and leaves the grading
 * itself to note_pour_un_correcteur, giving it one text and two functions that produce the
 * contents of results.json. Its formatting callback also keeps the latest record, which feeds the
 * teacher's log once grading is over.
 */
#include "classe/plateformes/autograder.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "classe/depot/archives.h"
#include "classe/plateformes/un_rendu.h"
#include "classe/sorties/gradescope.h"
#include "confinement/cage.h"
#include "confinement/fichiers.h"

using json = nlohmann::json;

const char* const PAQUETS_DE_L_AUTOGRADER = "python3 default-jdk-headless gcc g++ bubblewrap";

namespace {

// Each name becomes a bin/ entry of the zip. run_autograder starts ./bin/brevano-classe, so
// renaming that one means changing the script too.
const char* const PROGRAMMES[] = {"brevano", "brevano-duel", "brevano-enregistreur",
                                  "brevano-revue", "brevano-classe"};

// Gradescope : 10 minutes par rendu. La construction en prend 120 s au
// plus ; les modes se partagent 420 s, le reste est une marge.
constexpr double SECONDES_DES_MODES = 420;
constexpr const char* MEMOIRE_DU_CONTENEUR = "512";  // le conteneur en a 768

// The shell interprets nothing between single quotes, so only the apostrophe needs care: close the
// quotes, add an escaped apostrophe, reopen them. The word l'a becomes 'l'\''a'.
std::string entre_apostrophes(const std::string& mot) {
  std::string texte = "'";
  for (char c : mot) texte += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return texte + "'";
}

std::string setup_sh() {
  // With set -e, a failed apt-get update ends the script before the install. The package list is
  // left unquoted on purpose, so that the shell splits it into separate arguments.
  return std::string(
             "#!/usr/bin/env bash\n"
             "# Lancé une fois par Gradescope, à la construction de l'image : les\n"
             "# compilateurs et interprètes des rendus, et bubblewrap pour les confiner.\n"
             "set -euo pipefail\n"
             "export DEBIAN_FRONTEND=noninteractive\n"
             "apt-get update -q\n"
             "apt-get install -y -q --no-install-recommends ") +
         PAQUETS_DE_L_AUTOGRADER + "\n";
}

// Les options de la notation, recopiées telles quelles (elles ont été
// vérifiées) pour gradescope-note.
std::vector<std::string> options_de_la_notation(const OptionsClasse& o) {
  std::string modes;
  for (int m : o.configuration.modes) {
    if (!modes.empty()) modes += ',';
    modes += std::to_string(m);
  }
  std::vector<std::string> a = {"--modes", modes};
  // Each limit gives two arguments, the option and then its value, which stay separate words once
  // run_autograder has quoted them.
  for (const auto& [option, valeur] : o.configuration.limites) a.insert(a.end(), {option, valeur});
  const Bareme& b = o.configuration.bareme;
  // Empty weights, empty full scores and a zero scale add no option at all, rather than an option
  // with an empty value.
  if (!b.poids.empty()) a.insert(a.end(), {"--bareme", poids_en_texte(b)});
  if (!b.plein.empty()) a.insert(a.end(), {"--plein", pleins_en_texte(b)});
  if (b.sur > 0) a.insert(a.end(), {"--sur", note_en_texte(b.sur)});
  std::string visibles;
  // Modes and visibilities are joined as mode=value pairs: modes 1 and 3 with values a and b give
  // 1=a,3=b.
  for (const auto& [mode, v] : o.visibilites) {
    if (!visibles.empty()) visibles += ',';
    visibles += std::to_string(mode) + '=' + v;
  }
  if (!visibles.empty()) a.insert(a.end(), {"--visibilite", visibles});
  if (o.classement_des_caches) a.push_back("--classement-des-caches");
  return a;
}

std::string run_autograder(const OptionsClasse& o) {
  // The path is relative, so the script must change to /autograder/source first. With exec the
  // program replaces the shell, and its exit status is the script's own.
  std::string commande = "exec ./bin/brevano-classe gradescope-note";
  for (const auto& a : options_de_la_notation(o)) commande += ' ' + entre_apostrophes(a);
  return "#!/usr/bin/env bash\n"
         "# Lancé par Gradescope à chaque rendu, en root : note /autograder/submission\n"
         "# et écrit /autograder/results/results.json, toujours. Le code de l'élève\n"
         "# tourne sous une identité sans droits : l'autograder n'est qu'à root.\n"
         "chmod 0700 /autograder/source\n"
         "cd /autograder/source\n" +
         commande +
         " /autograder/submission /autograder/submission_metadata.json /autograder/results\n";
}

// Sans limite de temps donnée, les modes se partagent le temps de Gradescope.
OptionsClasse aux_limites_de_gradescope(OptionsClasse o) {
  // The shared time is divided by the number of modes, capped at 120 and cut to whole seconds.
  // Five modes get 84 s each; three would get 140 and so get 120.
  const std::string par_mode = std::to_string(
      static_cast<int>(std::min(120.0, SECONDES_DES_MODES / o.configuration.modes.size())));
  for (auto& [option, valeur] : o.configuration.limites) {
    // A limit the teacher gave is kept. The loop only rewrites values already in the list, so an
    // option absent from it is not added here.
    if (o.limites_donnees.count(option)) continue;
    if (option == "--delai" || option == "--temps-calcul") valeur = par_mode;
    if (option == "--memoire") valeur = MEMOIRE_DU_CONTENEUR;
  }
  return o;
}

std::string resultat_provisoire() {
  return json{{"score", 0},
              {"output",
               "notation en cours ; si ce message reste, le temps de Gradescope a été dépassé"},
              {"tests", json::array()}}
             .dump(2) +
         "\n";
}

std::string resultat_impossible(const std::string& raison) {
  // The reason may hold bytes that are not valid UTF-8. dump would throw on them by default; the
  // replace handler writes a substitution character instead, so a file can still be produced.
  return json{{"score", 0},
              {"output", "brevano n'a pas pu noter ce rendu : " + raison},
              {"tests", json::array()}}
             .dump(2, ' ', false, json::error_handler_t::replace) +
         "\n";
}

// Les points de l'exercice remplacent l'échelle du barème.
Releve a_l_echelle(Releve r, double points) {
  // Without points for the assignment, or without a scale in the record, the grade keeps its own
  // scale; this also avoids dividing by zero below.
  if (points <= 0 || r.sur <= 0) return r;
  // For a record out of 20 and an assignment worth 50, k is 2.5: a mode with 8 points out of 10
  // becomes 20 out of 25. The grade is summed again from the scaled points and rounded once, at
  // the end.
  const double k = points / r.sur;
  double note = 0;
  for (auto& m : r.modes) {
    m.points *= k;
    m.points_max *= k;
    note += m.points;
  }
  r.note = au_centieme(note);
  r.sur = points;
  return r;
}

// Le code de l'élève ne lit ni les résultats ni les métadonnées : en root,
// il tourne sous une autre identité, et ce dossier n'est qu'à root
// (run_autograder fait de même pour l'autograder).
void protege(const fs::path& dossier) {
  std::error_code e;
  // Without a further option, permissions replaces the whole mode, so the group and the others
  // lose all access.
  fs::permissions(dossier, fs::perms::owner_all, e);
}

}  // namespace

double points_de_l_exercice(const std::string& metadonnees) {
  // With exceptions turned off, unreadable text gives a discarded value, which is not an object
  // and ends in 0.
  const json j = json::parse(metadonnees, nullptr, false);
  if (!j.is_object()) return 0;
  // A missing key yields an empty object, then null; neither type test below matches and v stays
  // 0.
  const json points = j.value("assignment", json::object()).value("total_points", json());
  double v = 0;
  if (points.is_number()) v = points.get<double>();
  if (points.is_string()) v = std::strtod(points.get<std::string>().c_str(), nullptr);
  // NaN, infinity, negative values and anything from a million up become 0, which a_l_echelle
  // reads as a request to keep the record's own scale.
  return std::isfinite(v) && v > 0 && v < 1e6 ? v : 0;
}

bool est_statique(const fs::path& executable) {
  // O_NOFOLLOW makes open fail on a symbolic link, so a link is reported as not static.
  const int fd = open(executable.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  Elf64_Ehdr entete{};
  // A file shorter than the header fails here. The entry size is checked because the loop below
  // steps through the table by sizeof(Elf64_Phdr).
  bool statique = pread(fd, &entete, sizeof entete, 0) == sizeof entete &&
                  entete.e_ident[EI_CLASS] == ELFCLASS64 &&
                  entete.e_phentsize == sizeof(Elf64_Phdr);
  for (int i = 0; statique && i < entete.e_phnum; ++i) {
    Elf64_Phdr p{};
    // Entries follow one another from e_phoff: with a table at 64 and entries of 56 bytes, entry 2
    // is at 176.
    const auto position = static_cast<off_t>(entete.e_phoff + static_cast<Elf64_Off>(i) * sizeof p);
    // A requested interpreter or a dynamic section is enough to answer no. The result is the loop
    // condition, so the search stops there and close is still reached.
    statique = pread(fd, &p, sizeof p, position) == sizeof p && p.p_type != PT_INTERP &&
               p.p_type != PT_DYNAMIC;
  }
  close(fd);
  return statique;
}

int ecrit_l_autograder(const OptionsClasse& options, const fs::path& zip) {
  const OptionsClasse o = aux_limites_de_gradescope(options);
  std::vector<EntreeZip> entrees = {{"setup.sh", setup_sh(), true},
                                    {"run_autograder", run_autograder(o), true}};
  bool statiques = true;
  for (const char* nom : PROGRAMMES) {
    const std::string chemin = a_cote_de_moi(nom);
    const std::string contenu = lit_fichier(chemin);
    // Empty content counts as a missing program. Nothing has been written yet, so returning here
    // leaves no partial zip.
    if (contenu.empty()) {
      std::cerr << "brevano-classe : « " << chemin << " » manque : il va dans l'autograder\n";
      return CLASSE_IMPOSSIBLE;
    }
    statiques = statiques && est_statique(chemin);
    entrees.push_back({std::string("bin/") + nom, contenu, true});
  }
  std::string erreur;
  if (!ecrit_zip(zip, entrees, &erreur)) {
    std::cerr << "brevano-classe : " << erreur << '\n';
    return CLASSE_IMPOSSIBLE;
  }
  std::cerr << "brevano-classe : autograder dans « " << zip.string() << " » ; déposez-le tel quel "
            << "dans Gradescope (Configure Autograder, Zip file upload)\n";
  // Dynamically linked programs only bring a warning: the zip is already written and the function
  // still returns 0.
  if (!statiques)
    std::cerr
        << "brevano-classe : attention, ces exécutables demandent les bibliothèques de cette "
           "machine : pour qu'ils tournent dans l'image de Gradescope, faites l'autograder avec "
           "ceux du préréglage portable (cmake --preset portable && cmake --build --preset "
           "portable, puis build/portable/bin/brevano-classe gradescope …)\n";
  return 0;
}

namespace {

// Sur la sortie standard de run_autograder, que Gradescope montre à
// l'enseignant et cache à l'élève (stdout_visibility) : ce que results.json
// ne dit pas à l'élève.
void ecrit_le_journal_de_l_enseignant(const Releve& r) {
  for (const auto& m : r.modes) {
    const std::string lignes = bilan_pour_l_enseignant(m.bilan);
    if (!lignes.empty()) std::cout << nom_du_mode(m.mode) << " :\n" << lignes;
  }
  std::cout << std::flush;
}

}  // namespace

int note_pour_gradescope(const OptionsClasse& options, const fs::path& soumission,
                         const fs::path& metadonnees, const fs::path& resultats) {
  const auto debut = std::chrono::steady_clock::now();
  std::error_code e;
  fs::create_directories(resultats, e);
  // The folder is closed to other identities before any student code runs and before results are
  // put in it.
  protege(resultats);
  fs::permissions(metadonnees, fs::perms::owner_read | fs::perms::owner_write,
                  e);  // les adresses des élèves
  const double points = points_de_l_exercice(lit_fichier(metadonnees));
  // front() requires at least one configured mode. This first mode is the one used to look up the
  // tier shown in the preamble.
  const int mode = options.configuration.modes.front();
  Releve dernier;
  // The callback captures local variables by reference, so it must not outlive this function.
  const FormatDuCorrecteur format{
      resultat_provisoire(), resultat_impossible, [&](const Releve& r, const fs::path& travail) {
        PresentationGradescope p{options.visibilites, "", options.classement_des_caches};
        if (const std::string palier = palier_du_rendu(travail, mode); !palier.empty())
          p.preambule = palier_en_clair(palier) + "\n";
        // The record is kept before scaling, and each call replaces the previous one, so the log
        // below describes the last state formatted.
        dernier = r;
        return results_json(a_l_echelle(r, points), p);
      }};
  const int etat = note_pour_un_correcteur(options.configuration, soumission,
                                           resultats / "results.json", format);
  ecrit_le_journal_de_l_enseignant(dernier);
  const double duree =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::cerr << "brevano-classe : rendu noté en " << static_cast<long>(duree) << " s\n";
  return etat;
}
