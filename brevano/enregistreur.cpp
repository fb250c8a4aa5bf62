// brevano-enregistreur : le juge brevano qui, de surcroît, enregistre tout
// l'échange dans une transcription (« > » ce qu'il écrit, « < » ce qu'il
// lit), au format de brevano-duel --transcription. L'enregistrement se fait
// là où l'échange passe déjà, dans le processus du juge : ni relais ni tube
// de plus, d'où un coût à peine mesurable. brevano-duel le lance à la place
// de brevano, toujours quand il le trouve posé à côté de lui.
//
// Avec --guet FD, il dit sur FD ce que le journal ne dit pas (la première
// réponse illisible, une réponse coupée, un coup interdit en clair, où en
// est le jeu, la fin de son entrée, une ligne sans fin : canal_du_guet.h).
// Avec --processeur N, il s'épingle au processeur N à son premier envoi :
// ses tables se calculent à côté du démarrage du candidat, déjà épinglé là
// par brevano-duel, puis l'échange se fait sur un seul processeur.
// La transcription « - » n'écrit aucun fichier.
//
// Ici, les options seulement ; le reste est dans la bibliothèque du juge
// (flux_enregistres, transcription, guet, lecteur_de_mots, journal_guette).
//   brevano-enregistreur [--guet FD] [--processeur N] <transcription|-> <mode> [<no_partie>]
#include <fcntl.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "brevano/flux_enregistres.h"
#include "brevano/guet.h"
#include "brevano/journal_guette.h"
#include "brevano/juge.h"
#include "brevano/transcription.h"

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  // Écrire à un programme parti rend EPIPE : le juge vide d'abord sa
  // transcription, puis meurt de SIGPIPE comme sans cela.
  std::signal(SIGPIPE, SIG_IGN);
  int guet = -1, processeur = -1;
  for (const auto& [option, valeur] : {std::pair{"--guet", &guet}, {"--processeur", &processeur}}) {
    if (argc >= 3 && std::strcmp(argv[1], option) == 0) {
      *valeur = std::atoi(argv[2]);
      argv[2] = argv[0];
      argc -= 2;
      argv += 2;
    }
  }
  // « --help » ou « -x » n'est pas un nom de transcription : rien n'est
  // créé ni vidé sous ce nom.
  const std::string nom = argc >= 2 ? argv[1] : "";
  if (nom.empty() || (nom[0] == '-' && nom != "-")) {
    std::cerr
        << "Usage : brevano-enregistreur [--guet FD] [--processeur N] <transcription|-> <mode> "
           "[<no_partie>]\n";
    return 2;
  }
  const int f = nom == "-" ? -1 : open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (nom != "-" && f < 0) {
    std::cerr << "brevano-enregistreur : impossible d'écrire « " << argv[1] << " »\n";
    return 2;
  }
  int statut;
  {
    Guet guetteur(guet, argc >= 3 ? std::atoi(argv[2]) : 0);
    repond_aux_demandes_de_position(guetteur);
    Transcription transcription(f, guetteur);
    SortieEnregistree sortie_enregistree(transcription, processeur);
    EntreeEnregistree entree_enregistree(transcription);
    std::ostream sortie(&sortie_enregistree);
    std::istream entree(&entree_enregistree);
    JournalGuette journal_guette(std::cerr.rdbuf(), guetteur,
                                 [&] { return entree_enregistree.ce_qui_suit(); });
    std::ostream journal(guet >= 0 ? &journal_guette : std::cerr.rdbuf());
    // argv[1], la transcription, tient la place du nom du programme.
    statut = lance_le_juge(argc - 1, argv + 1, entree, sortie, journal);
    sortie.flush();
    guetteur.dit_ou_en_est_le_jeu();
    ne_repond_plus_aux_demandes_de_position();
  }
  return statut;
}
