#include "options.h"

#include <cstdlib>

const char* const AIDE =
    R"(Usage : brevano-duel [options] <mode> [<no_partie>] -- <programme> [arguments…]

Lance le juge brevano et votre programme, relie la sortie de chacun à
l'entrée de l'autre par des tubes, attend leur fin et dit ce qui s'est passé.

Options :
  --juge CHEMIN            le juge à lancer (défaut : brevano, à côté de brevano-duel)
  --journal FICHIER        écrit le journal du juge dans FICHIER plutôt qu'à l'écran
  --transcription FICHIER  enregistre tout l'échange, une ligne par ligne du protocole :
                           « > » ce que le juge a envoyé, « < » ce que le programme a
                           répondu ; l'échange passe alors par un relais, un peu plus lent
  --delai SECONDES         arrête tout si l'exécution dure plus longtemps (défaut : aucun)
  --sans-epinglage         laisse le système placer les deux programmes ; par défaut ils
                           partagent un même processeur, ce qui accélère chaque échange
  -h, --help               affiche cette aide

Le journal du programme (son erreur standard) s'affiche préfixé de « [candidat] ».

États de sortie :
  0, 1  l'état du juge, quand le programme s'est bien comporté
  2     ligne de commande incorrecte
  3     un programme n'a pas pu être lancé (introuvable, non exécutable)
  4     le programme a échoué : arrêté avant la fin, tué par un signal, ou sorti en erreur
  5     délai dépassé : les deux programmes ont été arrêtés
  6     le juge s'est arrêté anormalement
)";

namespace {

bool lit_delai(const std::string& texte, double* secondes) {
  char* fin = nullptr;
  *secondes = std::strtod(texte.c_str(), &fin);
  return !texte.empty() && *fin == '\0' && *secondes > 0 && *secondes < 1e9;
}

}  // namespace

std::optional<Options> lit_options(int argc, char* argv[], std::string* erreur) {
  Options options;
  int i = 1;
  auto valeur = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      *erreur = "l'option " + option + " attend une valeur";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a == "-h" || a == "--help") {
      erreur->clear();
      return std::nullopt;
    }
    if (a == "--sans-epinglage") {
      options.epinglage = false;
    } else if (a == "--juge" || a == "--journal" || a == "--transcription" || a == "--delai") {
      const auto v = valeur(a);
      if (!v) return std::nullopt;
      if (a == "--juge") options.juge = *v;
      if (a == "--journal") options.journal = *v;
      if (a == "--transcription") options.transcription = *v;
      if (a == "--delai") {
        double secondes;
        if (!lit_delai(*v, &secondes)) {
          *erreur = "--delai attend un nombre de secondes positif, pas « " + *v + " »";
          return std::nullopt;
        }
        options.delai = secondes;
      }
    } else if (a.size() > 1 && a[0] == '-' &&
               a.find_first_not_of("-0123456789") != std::string::npos) {
      *erreur = "option inconnue : " + a;
      return std::nullopt;
    } else {
      options.arguments_juge.push_back(a);
    }
  }
  for (++i; i < argc; ++i) options.candidat.emplace_back(argv[i]);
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
