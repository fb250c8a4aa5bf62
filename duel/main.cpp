// brevano-duel : fait jouer un programme contre le juge brevano.
//   brevano-duel [options] <mode> [<no_partie>] -- <programme> [arguments…]
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "bilan.h"
#include "echange.h"
#include "options.h"
#include "processus.h"

namespace {

std::string juge_a_cote() {
  std::error_code e;
  const auto moi = std::filesystem::read_symlink("/proc/self/exe", e);
  return (e ? std::filesystem::path(".") : moi.parent_path()) / "brevano";
}

// Modes 0 à 3 : export et questionnaires ; tout autre mode est un jeu.
bool est_un_jeu(const std::string& mode) {
  const long m = std::strtol(mode.c_str(), nullptr, 10);
  return m < 0 || m > 3;
}

int ouvre_en_ecriture(const std::string& chemin) {
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::cerr << "brevano-duel : impossible d'écrire « " << chemin << " »\n";
  return fd;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string erreur;
  const auto options = lit_options(argc, argv, &erreur);
  if (!options) {
    if (erreur.empty()) {
      std::cout << AIDE;
      return 0;
    }
    std::cerr << "brevano-duel : " << erreur << "\n\n" << AIDE;
    return SORTIE_USAGE;
  }
  // Un programme qui ne lit plus ne doit pas tuer brevano-duel.
  std::signal(SIGPIPE, SIG_IGN);

  Sorties sorties{2, -1, false, options->delai};
  if (!options->journal.empty() && (sorties.journal_juge = ouvre_en_ecriture(options->journal)) < 0)
    return SORTIE_USAGE;
  if (!options->transcription.empty() &&
      (sorties.transcription = ouvre_en_ecriture(options->transcription)) < 0)
    return SORTIE_USAGE;
  const bool jeu = est_un_jeu(options->arguments_juge[0]);
  sorties.avancement = jeu && isatty(2);

  std::vector<std::string> juge{options->juge.empty() ? juge_a_cote() : options->juge};
  juge.insert(juge.end(), options->arguments_juge.begin(), options->arguments_juge.end());
  auto duel =
      lance_duel(juge, options->candidat, sorties.transcription >= 0, options->epinglage, &erreur);
  if (!duel) {
    std::cerr << "brevano-duel : " << erreur << '\n';
    return SORTIE_LANCEMENT;
  }
  const Bilan bilan = fait_bilan(surveille(*duel, sorties), jeu);
  std::cerr << bilan.texte;
  return bilan.statut;
}
