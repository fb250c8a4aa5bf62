// brevano-revue : la page de revue d'une transcription de brevano-duel.
//   brevano-revue [--partie N] <transcription> <page.html>
//   brevano-revue --resume <transcription>   (les premières réponses fausses)
// Une transcription abîmée donne une page jusqu'où elle se lit, et une
// ligne sur l'erreur standard qui dit où elle s'arrête et pourquoi.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "commun/tables.h"
#include "revue/page_revue.h"
#include "revue/rejeu.h"
#include "revue/resume.h"

// Checks the arguments, then reads and replays the transcript before choosing between summary and
// page. A transcript that stops early still gives a page, with state 1; the summary returns 0
// without looking at that.
int main(int argc, char* argv[]) {
  // --partie N : la partie seule qu'a jouée brevano-duel 4 N, sous son numéro.
  long premiere = 1;
  if (argc > 2 && std::string(argv[1]) == "--partie") {
    char* fin = nullptr;
    premiere = std::strtol(argv[2], &fin, 10);
    // An empty argument also leaves *fin at the terminator, hence its own test; « 12x » stops at x
    // and is refused.
    if (*argv[2] == '\0' || *fin != '\0' || premiere < 1 || premiere > 1000000) {
      std::cerr << "brevano-revue : --partie attend un numéro de partie positif, pas « " << argv[2]
                << " »\n";
      return 2;
    }
    // Drops the option so that the code below sees the usual layout: with « --partie 17 t p.html
    // », argc goes from 5 to 3 and argv[1] becomes t. The program name is copied first into the
    // slot that becomes argv[0].
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
  }
  const std::string arguments = argc > 1 ? argv[1] : "";
  if (arguments == "--version") {
    std::cout << "brevano-revue " BREVANO_VERSION "\n";
    return 0;
  }
  const bool aide = argc == 2 && (arguments == "-h" || arguments == "--help");
  const bool resume = argc == 3 && arguments == "--resume";
  // Help asked for goes to standard output with state 0; a wrong argument count prints the same
  // text on standard error with state 2.
  if (argc != 3 || aide) {
    (aide ? std::cout : std::cerr)
        << "Usage : brevano-revue [--partie N] <transcription> <page.html>\n"
           "        brevano-revue --resume <transcription>\n\n"
           "Écrit une page HTML autonome (aucune requête réseau) qui rejoue la transcription\n"
           "écrite par brevano-duel --transcription : chaque partie pas à pas sur la carte, ou\n"
           "les réponses fausses d'un questionnaire.\n\n"
           "Options :\n"
           "  --partie N     la transcription est celle de la partie N jouée seule\n"
           "                 (brevano-duel 4 N) : la page la montre sous ce numéro\n"
           "  --resume       écrit seulement, sur la sortie, combien de réponses sont fausses\n"
           "                 et les trois premières (question, reçu, attendu)\n\n"
           "États de sortie :\n"
           "  0  page écrite d'une transcription complète\n"
           "  1  page écrite jusqu'où la transcription se lit (la raison sur l'erreur standard)\n"
           "  2  ligne de commande incorrecte, transcription illisible ou page impossible à "
           "écrire\n";
    return aide ? 0 : 2;
  }
  const char* transcription = resume ? argv[2] : argv[1];
  std::ifstream entree(transcription, std::ios::binary);
  if (!entree) {
    std::cerr << "brevano-revue : impossible de lire « " << transcription << " »\n";
    return 2;
  }
  compute_distances();
  determine_terminals();
  const TranscriptionLue t = lit_transcription(entree);
  const Rejeu r = rejoue(t);
  if (resume) {
    std::cout << resume_des_erreurs(r, 3);
    return 0;
  }
  const std::string page = page_revue(r, premiere);
  // The page is written beside its destination and renamed only once complete, so a failed write
  // leaves an earlier page as it was.
  const std::string temporaire = std::string(argv[2]) + ".tmp";
  {
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    sortie << page;
    // The flush must come before the rename: it pushes out the buffered bytes and reveals a write
    // error, in which case the rename is not tried. Either failure removes the temporary file.
    if (!sortie.flush() || std::rename(temporaire.c_str(), argv[2]) != 0) {
      std::remove(temporaire.c_str());
      std::cerr << "brevano-revue : impossible d'écrire « " << argv[2] << " »\n";
      return 2;
    }
  }
  // A reading problem takes precedence over the reason given by the replay; both empty means the
  // transcript is complete.
  const std::string probleme = !t.probleme.empty() ? t.probleme : r.arret;
  if (probleme.empty()) return 0;
  std::cerr << "brevano-revue : la transcription s'arrête : " << probleme
            << " ; la page montre ce qui précède\n";
  return 1;
}
