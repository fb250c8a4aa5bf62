/*
 * Turns the command line into an Options value in one pass from left to right, then checks that a
 * mode and a program were given. Words before « -- » are flags, options followed by a value, or
 * arguments kept for the judge; everything after it belongs to the candidate and is not
 * interpreted. Values go through a strict numeric reader or are stored as text, and the first
 * error stops the parsing with its message in *erreur. Files are not opened and programs are not
 * looked up here.
 */
#include "duel/options.h"

#include <cstdlib>

#include "confinement/cage.h"

// main prints this on standard output when help is asked for, and on standard error after a
// parsing error. The --isole defaults are written out by hand: they must follow the ISOLE_
// constants of options.h.
const char* const AIDE =
    R"(Usage : brevano-duel [options] <mode> [<no_partie>] -- <programme> [arguments…]

Lance le juge brevano et votre programme, relie la sortie de chacun à
l'entrée de l'autre par des tubes, attend leur fin et dit ce qui s'est passé.
Tout ce que votre programme a lancé s'arrête avec lui.

Options :
  --juge CHEMIN            le juge à lancer (défaut : brevano, à côté de brevano-duel)
  --journal FICHIER        écrit le journal du juge dans FICHIER plutôt qu'à l'écran
  --transcription FICHIER  enregistre tout l'échange, une ligne par ligne du protocole :
                           « > » ce que le juge a envoyé, « < » ce que le programme a
                           répondu ; c'est le juge qui enregistre, sans rien ralentir
                           (avec --juge, l'échange passe par un relais, plus lent)
  --revue PAGE             enregistre l'échange et en fait une page HTML de revue
                           (brevano-revue) : chaque partie pas à pas, ou les réponses
                           fausses d'un questionnaire ; hors ligne
  --rapport FICHIER        écrit le rapport de l'exécution en JSON
  --isole                  confine le programme (bubblewrap) : ni réseau, ni fichiers de
                           l'utilisateur ; le système en lecture seule, une copie du
                           dossier du programme en /boite, /tmp et /dev/shm privés ;
                           appels système filtrés (seccomp), aucun terminal ; lancé par
                           root, le programme prend un uid sans droits réservé pour lui
                           (61000 et suivants) ; sans espaces de noms (un conteneur),
                           root confine par Landlock ; par défaut --memoire 1024
                           --processus 64 --sortie-max 64
  --accepte-palier sans_espaces_de_noms
                           là où ni les espaces de noms ni Landlock ne sont permis,
                           accepte de confiner quand même, en root, sans cacher le
                           système de fichiers (sinon --isole refuse)
  --delai SECONDES         arrête tout si l'exécution dure plus longtemps (défaut : aucun)
  --temps-calcul SECONDES  temps de processeur de tout l'arbre du programme
  --memoire MIO            mémoire de tout l'arbre du programme, échange compris
  --processus N            tâches à la fois dans l'arbre du programme
  --sortie-max MIO         octets écrits par le programme : ses sorties, et sous --isole
                           ses fichiers (/tmp, /dev/shm, dossier de travail)
  --arret-au-blocage       arrête tout dès qu'un blocage est constaté (2 s), au lieu
                           de le signaler et d'attendre (brevano-classe le demande)
  --sans-epinglage         laisse le système placer les deux programmes ; par défaut ils
                           partagent un même processeur, ce qui accélère chaque échange,
                           et que nulle autre exécution ne tient (verrou dans /run/lock) :
                           si tous sont pris, brevano-duel attend qu'un se libère
  --version                affiche la version
  -h, --help               affiche cette aide

Le journal du programme (son erreur standard) s'affiche préfixé de « [candidat] ».
Si l'échange se bloque (chacun attend l'autre), brevano-duel le dit et explique
comment vider le tampon de sortie.

États de sortie :
  0, 1  l'état du juge, quand le programme s'est bien comporté
  2     ligne de commande incorrecte
  3     un programme n'a pas pu être lancé (introuvable, non exécutable), ou le
        confinement demandé est impossible sur cette machine
  4     le programme a échoué : arrêté avant la fin, tué par un signal, sorti en erreur,
        ou une réponse d'un questionnaire n'était pas un nombre
  5     délai, blocage ou temps de calcul dépassé : les deux programmes ont été arrêtés
  6     le juge s'est arrêté anormalement
  7     limite de mémoire dépassée
  8     limite de processus ou de sortie dépassée
  128+n interrompu par le signal n (130 pour Ctrl-C)
)";

namespace {

// The whole text must be a number: strtod leaves fin on the first character it could not read, so
// « 1.5 » passes and « 1.5s » is refused.
bool lit_decimal(const std::string& texte, double* valeur) {
  char* fin = nullptr;
  *valeur = std::strtod(texte.c_str(), &fin);
  // Both bounds are strict. « inf » fails the upper one, and « nan » fails both since its
  // comparisons are false.
  return !texte.empty() && *fin == '\0' && *valeur > 0 && *valeur < 1e9;
}

bool lit_entier(const std::string& texte, long long* valeur) {
  char* fin = nullptr;
  *valeur = std::strtoll(texte.c_str(), &fin, 10);
  // An overflowing text is refused too, because strtoll then returns the largest long long. The
  // bound also leaves room for the later conversion from Mio to bytes: 999999999 * 1048576 is
  // about 1.05e15, far below the limit of the type.
  return !texte.empty() && *fin == '\0' && *valeur > 0 && *valeur < 1000000000;
}

// Les options qui attendent une valeur, et où la ranger.
bool range_valeur(Options& o, const std::string& option, const std::string& v,
                  std::string* erreur) {
  // Filled by the readers inside the conditions below, and used only in the branch whose reader
  // succeeded.
  double d;
  long long n;
  // A number that cannot be read makes its condition false, so the option falls through to the
  // last branch, which writes the error. When an option is repeated, the last value wins.
  if (option == "--juge")
    o.juge = v;
  else if (option == "--journal")
    o.journal = v;
  else if (option == "--transcription")
    o.transcription = v;
  else if (option == "--revue")
    o.revue = v;
  else if (option == "--rapport")
    o.rapport = v;
  else if ((option == "--delai" || option == "--temps-calcul") && lit_decimal(v, &d))
    (option == "--delai" ? o.limites.delai : o.limites.temps_calcul) = d;
  else if (option == "--memoire" && lit_entier(v, &n))
    o.limites.memoire = n;
  else if (option == "--processus" && lit_entier(v, &n))
    o.limites.processus = n;
  else if (option == "--sortie-max" && lit_entier(v, &n))
    o.limites.sortie = n;
  else if (option == "--accepte-palier" && v == PALIER_REDUIT)
    o.accepte_reduit = true;
  else if (option == "--accepte-palier") {
    *erreur =
        "--accepte-palier n'accepte que « " + std::string(PALIER_REDUIT) + " », pas « " + v + " »";
    return false;
  } else {
    // Only chooses the wording: « --delai abc » asks for a number of seconds, « --memoire 1.5 »
    // for a whole number.
    const bool decimal = option == "--delai" || option == "--temps-calcul";
    *erreur = option + " attend " +
              (decimal ? "un nombre de secondes positif" : "un nombre entier positif") +
              ", pas « " + v + " »";
    return false;
  }
  return true;
}

// Must list the same names as range_valeur. A name missing here is reported as unknown before
// range_valeur sees it; a name present only here gets the numeric error whatever its value.
bool attend_une_valeur(const std::string& a) {
  for (const char* o :
       {"--juge", "--journal", "--transcription", "--revue", "--rapport", "--delai",
        "--temps-calcul", "--memoire", "--processus", "--sortie-max", "--accepte-palier"})
    if (a == o) return true;
  return false;
}

}  // namespace

std::optional<Options> lit_options(int argc, char* argv[], std::string* erreur) {
  Options options;
  int i = 1;
  // Stops with i on « -- », or equal to argc when there is none.
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a == "-h" || a == "--help") {
      // The empty message is how main tells a request for help, which exits with 0, from a usage
      // error.
      erreur->clear();
      return std::nullopt;
    }
    if (a == "--version") {
      options.version = true;
      // Returns before the final checks, so --version needs neither mode nor program, and the
      // words after it are not read.
      return options;
    }
    if (a == "--sans-epinglage") {
      options.epinglage = false;
    } else if (a == "--arret-au-blocage") {
      options.arret_au_blocage = true;
    } else if (a == "--isole") {
      options.isole = true;
    } else if (attend_une_valeur(a)) {
      if (i + 1 >= argc) {
        *erreur = "l'option " + a + " attend une valeur";
        return std::nullopt;
      }
      // The next word is taken as the value whatever it looks like: in « --journal -- prog », the
      // journal is named « -- » and no longer separates anything.
      if (!range_valeur(options, a, argv[++i], erreur)) return std::nullopt;
    } else if (a.size() > 1 && a[0] == '-' &&
               a.find_first_not_of("-0123456789") != std::string::npos) {
      *erreur = "option inconnue : " + a;
      return std::nullopt;
    } else {
      // Also receives « - » alone and words made only of dashes and digits: « -3 » goes to the
      // judge instead of being called an unknown option.
      options.arguments_juge.push_back(a);
    }
  }
  // The increment skips « -- » itself. Without a separator i is already argc, the loop does not
  // run and the missing program is reported below.
  for (++i; i < argc; ++i) options.candidat.emplace_back(argv[i]);
  // main reads the first argument as the mode without testing for its presence, so this check must
  // come before a normal return.
  if (options.arguments_juge.empty() || options.arguments_juge.size() > 2) {
    *erreur = "il faut un mode, et au plus un numéro de partie, avant « -- »";
    return std::nullopt;
  }
  if (options.candidat.empty()) {
    *erreur = "il manque le programme à faire jouer, après « -- »";
    return std::nullopt;
  }
  return options;
}
