/*
 * Turns the program's arguments into one OptionsClasse, and holds the help text. A single pass
 * from left to right fills the options over preset defaults, and the first argument refused ends
 * the parse. What is not an option is the command, then its paths, so options may stand before,
 * between or after them. The number of paths is checked against the command only after the pass,
 * which lets main index them without testing again.
 */
#include "classe/ligne_de_commande.h"

#include <algorithm>
#include <cstdlib>

#include "classe/sorties/gradescope.h"
#include "confinement/cage.h"

// main prints this on standard output when help is asked for, and on standard error after the
// message when the line is wrong. The defaults quoted here (modes 1 to 5, then 120, 60, 512, 64
// and 16) are written a second time in the code below, so both must change together. The header
// has to be included in this file: without its extern declaration, a const at namespace scope
// stays local and main would not link.
const char* const AIDE_CLASSE =
    R"(Usage : brevano-classe note   [options] <rendus> <resultats>
        brevano-classe bilan  [--bareme…] <rendus> <resultats>
        brevano-classe taches [options] <rendus> <resultats>
        brevano-classe tache  <resultats> <N>
        brevano-classe similitude [--modele DIR]… [--archive DIR]… <rendus> <sortie>

note    construit et fait jouer chaque rendu de <rendus> (une entrée par élève,
        nommée par son identifiant), chaque mode par brevano-duel --isole, et
        écrit dans <resultats> : un dossier par élève (journal de construction,
        rapport de chaque mode, results.json au format Gradescope), notes.csv et
        classe.html. Relancée, la même commande reprend là où elle s'était
        arrêtée : rien de fini n'est refait, sauf les rendus modifiés depuis.
bilan   refait notes.csv, classe.html et les results.json à partir des résultats
        déjà là (avec le barème donné, qui remplace celui de la notation),
        et liste les tâches qui manquent.
taches  prépare la notation sans la lancer : écrit <resultats>/taches.txt, une
        tâche (un rendu, un mode) par ligne, numérotées à partir de 0, et affiche
        leur nombre.
tache   fait la tâche N seule (pour Slurm, GNU parallel…) ; une tâche déjà faite
        est sautée.
moodle <feuille> <resultats> <feuille remplie>
        remplit la feuille d'évaluation téléchargée de Moodle (Identifier,
        Grade, Feedback comments, en anglais ou en français) avec la note au
        barème et un commentaire de chaque participant noté ; tout le reste de
        la feuille est gardé tel quel ; une note au-dessus de la note maximale
        est laissée de côté et dite. Avec --retours ZIP, écrit aussi le zip des
        retours (bilan et revues de chaque élève) à téléverser dans Moodle.
gradescope <autograder.zip>
        écrit l'autograder à déposer dans Gradescope : setup.sh, run_autograder,
        ces exécutables (ceux du préréglage portable) et les options données.
        Sans limite de temps donnée, les modes se partagent 420 s ; 512 Mio.
gradescope-note <soumission> <metadonnees> <resultats>
        ce que run_autograder lance dans le conteneur : note le rendu seul,
        <resultats>/results.json toujours écrit, tenu à jour après chaque mode ;
        les points de l'exercice (total_points) remplacent l'échelle.
similitude <rendus> <sortie>
        compare les sources des rendus deux à deux, dans toutes les langues à la
        fois (une traduction se retrouve), le code de départ retiré : écrit
        <sortie>/similitude.csv, similitude.json et similitude.html. Une part
        élevée est une raison de regarder, pas une preuve. note le fait aussi,
        dans <resultats>, sauf avec --sans-similitude.
prairielearn [<soumission> <resultats>]
        note le rendu seul pour le correcteur externe de PrairieLearn (par
        défaut /grade/student et /grade/results) : results.json, score de 0 à 1.

Rendus reconnus : un fichier ou un dossier de sources C++ (.cpp, .cc), C (.c),
Python (main.py, ou le seul .py), Java (la classe qui porte main) ; un dossier
avec un exécutable « candidat », ou un fichier « commande » dont la ligne est
la commande à lancer dans ce dossier.

Options :
  -j N                     exécutions à la fois (défaut : une par processeur permis) ;
                           chacune tient un processeur que nulle autre n'a
  --modes LISTE            modes notés, parmi 1 à 5 (défaut : 1,2,3,4,5)
  --refaire                note tout à nouveau
  --refaire=ID,ID…         note à nouveau ces élèves seulement (un rendu remis à
                           nouveau l'est déjà de lui-même : son empreinte change)
  --bareme 1=2,2=4,…       poids de chaque mode dans la note (défaut : 1 chacun)
  --plein 4=900000,…       score brut qui donne tout le poids d'un mode, linéaire
                           en dessous (défaut : le maximum, 90601 ou 990000)
  --sur N                  échelle de la note (défaut : la somme des poids) ;
                           notes arrondies au centième
  --retours ZIP            Moodle : le zip des retours aux élèves
  --colonne-identifiant, --colonne-note, --colonne-commentaire EN-TÊTE
                           Moodle : la colonne de ce nom dans la feuille
  --visibilite 1=hidden,…  Gradescope : visibilité du test d'un mode (hidden,
                           after_due_date, after_published, visible)
  --classement-des-caches  Gradescope : le score d'un jeu caché va quand même au
                           classement, que tous les élèves voient
  --modele DIR             similitude : du code de départ de plus, retiré comme
                           celui du projet (répétable)
  --archive DIR            similitude : les rendus d'une autre année, comparés à
                           ceux-ci, jamais entre eux (répétable)
  --sans-similitude        note : ne compare pas les rendus
  --delai SECONDES         par exécution, horloge (défaut : 120)
  --temps-calcul SECONDES  par exécution, processeur (défaut : 60)
  --memoire MIO            par exécution (défaut : 512)
  --processus N            tâches à la fois dans l'arbre du programme (défaut : 64)
  --sortie-max MIO         octets écrits par le programme, sorties et fichiers (défaut : 16)
  --accepte-palier sans_espaces_de_noms
                           root, là où ni les espaces de noms ni Landlock ne sont
                           permis : confine quand même, système de fichiers visible
  --version                affiche la version
  -h, --help               affiche cette aide

Construction : dans le même bac à sable que les exécutions, le dossier du rendu
en écriture, 120 s et 1024 Mio au plus.

États de sortie :
  0     tout est noté
  1     des tâches manquent (bilan), ou ont échoué sans résultat
  2     ligne de commande incorrecte
  3     dossier illisible ou inscriptible, ou confinement impossible sur cette machine
  128+n interrompu par le signal n (130 pour Ctrl-C) ; relancer la même commande reprend
)";

namespace {

// Accepts text that strtod reads to its last character, with a value above 0 and below 1e9. So «
// 0.5 » and « 1e3 » pass, while « 12s » stops at the s, « 0 » is not above 0, and « inf » and «
// nan » fail the comparisons.
bool positif(const std::string& texte) {
  char* fin = nullptr;
  const double v = std::strtod(texte.c_str(), &fin);
  return !texte.empty() && *fin == '\0' && v > 0 && v < 1e9;
}

// Each item must be exactly one digit from 1 to 5. Duplicates are dropped and the result is
// sorted, so « 3,1,3 » gives 1 then 3. On a refusal the vector has already been cleared and may be
// partly filled; the caller then drops the whole options object.
bool lit_modes(const std::string& liste, std::vector<int>* modes) {
  modes->clear();
  std::size_t debut = 0;
  // The <= gives one more turn when the text is empty or ends with a comma: « 1,2, » brings debut
  // to 4, equal to the size, and the empty item found there is refused. With < that last comma
  // would go unnoticed.
  while (debut <= liste.size()) {
    auto fin = liste.find(',', debut);
    if (fin == std::string::npos) fin = liste.size();
    const std::string m = liste.substr(debut, fin - debut);
    if (m.size() != 1 || m[0] < '1' || m[0] > '5') return false;
    if (std::find(modes->begin(), modes->end(), m[0] - '0') == modes->end())
      modes->push_back(m[0] - '0');
    debut = fin + 1;
  }
  std::sort(modes->begin(), modes->end());
  return !modes->empty();
}

// Les limites par défaut d'une exécution, remplacées une à une par l'option
// du même nom.
std::vector<std::pair<std::string, std::string>> limites_par_defaut() {
  // The first half of each pair is the option exactly as typed. The parser looks arguments up in
  // this list, so a pair added here becomes an accepted option without a branch of its own.
  return {{"--delai", "120"},
          {"--temps-calcul", "60"},
          {"--memoire", "512"},
          {"--processus", "64"},
          {"--sortie-max", "16"}};
}

}  // namespace

// A request for help returns nullopt without touching erreur, so the caller must pass it empty to
// tell help from a refusal.
std::optional<OptionsClasse> lit_options_classe(int argc, char* argv[], std::string* erreur) {
  OptionsClasse o;
  o.configuration.modes = {1, 2, 3, 4, 5};
  o.configuration.limites = limites_par_defaut();
  const std::vector<std::string> a(argv + 1, argv + argc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string& x = a[i];
    // A branch that tests suivi matches only when another argument follows; given last, « --modes
    // » falls through to the unknown option message. The next argument is taken as the value
    // whatever it looks like, even if it starts with a dash.
    const bool suivi = i + 1 < a.size();
    if (x == "-h" || x == "--help") return std::nullopt;
    if (x == "--version") {
      o.commande = "version";
      return o;
    }
    if (x == "-j" && suivi) {
      // positif alone would let « 2.5 » and « 1e3 » through, which atoi would cut to 2 and 1; the
      // digits test refuses them. The bound of 1e9 keeps the number within a 32-bit int.
      if (!positif(a[i + 1]) || a[i + 1].find_first_not_of("0123456789") != std::string::npos) {
        *erreur = "-j attend un nombre entier positif";
        return std::nullopt;
      }
      o.paralleles = std::atoi(a[++i].c_str());
    } else if (x == "--modes" && suivi) {
      if (!lit_modes(a[++i], &o.configuration.modes)) {
        *erreur = "--modes attend une liste de modes de 1 à 5, séparés par des virgules (1,2,4)";
        return std::nullopt;
      }
    } else if ((x == "--bareme" || x == "--plein" || x == "--sur") && suivi) {
      const std::string& v = a[++i];
      Bareme& b = o.configuration.bareme;
      // The three options fill the same Bareme, and any one of them sets this flag. main then uses
      // that Bareme whole in place of the one kept with the results, without merging the two.
      o.bareme_donne = true;
      if (!(x == "--bareme"  ? lit_poids(v, &b, erreur)
            : x == "--plein" ? lit_pleins(v, &b, erreur)
                             : lit_echelle(v, &b, erreur)))
        return std::nullopt;
    } else if (x == "--retours" && suivi) {
      o.retours = a[++i];
    } else if ((x == "--colonne-identifiant" || x == "--colonne-note" ||
                x == "--colonne-commentaire") &&
               suivi) {
      std::string& c = x == "--colonne-identifiant" ? o.colonnes.identifiant
                       : x == "--colonne-note"      ? o.colonnes.note
                                                    : o.colonnes.commentaire;
      c = a[++i];
    } else if (x == "--visibilite" && suivi) {
      if (!lit_visibilites(a[++i], &o.visibilites, erreur)) return std::nullopt;
    } else if ((x == "--modele" || x == "--archive") && suivi) {
      (x == "--modele" ? o.modeles : o.archives).push_back(a[++i]);
    } else if (x == "--sans-similitude") {
      o.sans_similitude = true;
    } else if (x == "--classement-des-caches") {
      o.classement_des_caches = true;
    } else if (x == "--accepte-palier" && suivi) {
      if (a[++i] != PALIER_REDUIT) {
        *erreur = "--accepte-palier n'accepte que « " + std::string(PALIER_REDUIT) + " »";
        return std::nullopt;
      }
      // Stored beside the limits as one more option and value pair, but not noted in
      // limites_donnees, which records numeric limits.
      o.configuration.limites.emplace_back(x, PALIER_REDUIT);
    } else if (x == "--refaire") {
      o.refaire.tous = true;
    } else if (x.rfind("--refaire=", 0) == 0) {
      // 10 is the length of « --refaire= ». The added comma closes the last identifier, so the
      // loop needs no special case for it: « ana,,bo » becomes « ana,,bo, », giving ana, an empty
      // item that is skipped, then bo.
      std::string liste = x.substr(10) + ",";
      for (std::size_t debut = 0, fin; (fin = liste.find(',', debut)) != std::string::npos;
           debut = fin + 1)
        if (fin > debut) o.refaire.identifiants.insert(liste.substr(debut, fin - debut));
      // Nothing after the equals sign, or commas alone, is refused; otherwise the command would
      // run as if the option had not been given.
      if (o.refaire.identifiants.empty()) {
        *erreur = "--refaire=ID,ID attend les identifiants des élèves à noter à nouveau";
        return std::nullopt;
      }
    } else if (auto l = std::find_if(o.configuration.limites.begin(), o.configuration.limites.end(),
                                     [&](const auto& p) { return p.first == x; });
               l != o.configuration.limites.end()) {
      if (!suivi || !positif(a[i + 1])) {
        *erreur = x + " attend un nombre positif";
        return std::nullopt;
      }
      // l points into the list itself, so the default is replaced in place. The value stays text,
      // as typed, and if the option is repeated the last one wins.
      l->second = a[++i];
      // x was bound before i moved on, so it still names the option and not its value. This set
      // tells a limit the user chose from a default, even when the numbers are equal.
      o.limites_donnees.insert(x);
    } else if (!x.empty() && x[0] == '-') {
      *erreur = "option inconnue : " + x;
      // An argument that starts with a dash is not taken as a path here: a folder named « -x » has
      // to be written « ./-x ».
      return std::nullopt;
    } else if (o.commande.empty()) {
      o.commande = x;
    } else {
      o.chemins.push_back(x);
    }
  }
  const bool avec_deux = o.commande == "note" || o.commande == "bilan" || o.commande == "taches" ||
                         o.commande == "similitude";
  // The task number must be digits only, 8 at most, so the largest is 99999999 and atol cannot
  // overflow even where long has 32 bits. Anything else goes down to the message about incorrect
  // arguments.
  if (o.commande == "tache" && o.chemins.size() == 2 && !o.chemins[1].empty() &&
      o.chemins[1].find_first_not_of("0123456789") == std::string::npos &&
      o.chemins[1].size() < 9) {
    o.numero = std::atol(o.chemins[1].c_str());
    // The number now lives in numero, which leaves the results folder as the only path, the one
    // main reads at index 0.
    o.chemins.pop_back();
    return o;
  }
  if (avec_deux && o.chemins.size() == 2) return o;
  if ((o.commande == "gradescope" && o.chemins.size() == 1) ||
      (o.commande == "moodle" && o.chemins.size() == 3) ||
      (o.commande == "gradescope-note" && o.chemins.size() == 3))
    return o;
  if (o.commande == "prairielearn" && (o.chemins.empty() || o.chemins.size() == 2)) {
    // Both paths or neither: a single one is refused, since it would not say which default to
    // keep. Filling them in here means main finds two paths in either case.
    if (o.chemins.empty()) o.chemins = {"/grade/student", "/grade/results"};
    return o;
  }
  // Separates a known command with the wrong arguments from an unknown one: « note a » reports
  // incorrect arguments for note, while « notes a b » reports an unknown command. A new command
  // must be added here as well as to the checks above.
  const bool connue = avec_deux || o.commande == "tache" || o.commande == "gradescope" ||
                      o.commande == "gradescope-note" || o.commande == "prairielearn" ||
                      o.commande == "moodle";
  *erreur = o.commande.empty() ? "commande manquante (note, bilan, taches, tache, moodle, "
                                 "similitude, gradescope ou prairielearn)"
            : connue           ? "arguments incorrects pour « " + o.commande + " »"
                               : "commande inconnue : " + o.commande;
  return std::nullopt;
}
