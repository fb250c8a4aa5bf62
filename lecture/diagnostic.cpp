#include "lecture/diagnostic.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "lecture/fin_de_programme.h"
#include "lecture/fins.h"
#include "terminal/echappement.h"

namespace {

constexpr const char* COUP_INTERDIT = "déplacement non autorisé (hors voisinage) ";

// « partie 1, ronde 3 : le gendarme 2 est envoyé sur 301, qui n'est pas une
// station (de 0 à 300) » : un coup interdit lui aussi, hors du réseau.
std::optional<Diagnostic> hors_du_reseau(const std::string& ligne,
                                         const std::optional<std::string>& no_partie) {
  int partie = 0, ronde = 0, gendarme = 0;
  long station = 0;
  if (std::sscanf(ligne.c_str(), "partie %d, ronde %d : le gendarme %d est envoyé sur %ld", &partie,
                  &ronde, &gendarme, &station) != 4 ||
      ligne.find("qui n'est pas une station") == std::string::npos)
    return std::nullopt;
  Diagnostic d;
  d.genre = "coup_interdit";
  // Le juge compte sa partie unique comme la première : l'élève a tapé son numéro.
  d.ou = "partie " + (no_partie ? *no_partie : std::to_string(partie)) + ", ronde " +
         std::to_string(ronde) + ", gendarme " + std::to_string(gendarme);
  d.recu = std::to_string(station) + ", qui n'est pas une station";
  d.attendu = "une station de 0 à 300, la sienne ou une voisine";
  d.conseil = station < 0
                  ? "une station -1 est souvent une case de tableau jamais remplie : vérifiez que "
                    "chaque gendarme a reçu une station avant d'être envoyé"
                  : "un numéro au-delà de 300 vient souvent d'un tableau mal indexé ou d'un "
                    "compteur qui déborde : vérifiez le calcul du prochain pas";
  return d;
}

}  // namespace

std::string Diagnostic::phrase() const {
  return ou + " : reçu " + recu + ", attendu " + attendu + " ; " + conseil;
}

std::optional<Diagnostic> diagnostic_du_coup_interdit(const Suivi& suivi,
                                                      const std::optional<std::string>& no_partie) {
  const std::string& ligne = suivi.derniere_ligne;
  if (auto d = hors_du_reseau(ligne, no_partie)) return d;
  if (ligne.rfind(COUP_INTERDIT, 0) != 0) return std::nullopt;
  const int partie = no_partie ? std::atoi(no_partie->c_str()) : suivi.parties_jouees;
  Diagnostic d;
  d.genre = "coup_interdit";
  d.ou = "partie " + std::to_string(partie);
  // Le juge enregistreur dit la ronde ; sinon, le journal la détaille quand
  // on joue moins de 1000 parties.
  const int ronde = suivi.ronde_d_arret > 0   ? suivi.ronde_d_arret
                    : suivi.rondes_jouees > 0 ? suivi.rondes_jouees + 1
                                              : 0;
  if (ronde > 0) d.ou += ", ronde " + std::to_string(ronde);
  if (const auto& coup = suivi.coup_interdit) {
    // Les stations, le juge enregistreur les nomme.
    d.ou += ", gendarme " + std::to_string(coup->gendarme);
    d.recu = coup->recu;
    d.attendu = coup->attendu + " ou une de ses voisines : " + coup->voisines;
  } else {
    // Un autre juge (--juge) : sa ligne telle quelle.
    d.recu = ligne.substr(std::string(COUP_INTERDIT).size());
    d.attendu = "pour chaque gendarme, sa station ou une voisine";
  }
  d.conseil =
      "un gendarme reste sur place ou va sur une station voisine à chaque ronde ; "
      "vérifiez le calcul de son prochain pas";
  return d;
}

std::optional<Diagnostic> diagnostic_du_plantage(int signal, const std::string& ou) {
  const char* cause = nullptr;
  const char* conseil = nullptr;
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      cause = "accès mémoire invalide";
      conseil =
          "une case hors d'un tableau, un pointeur nul ou libéré, une pile débordée par une "
          "récursion ; compilez avec -g -fsanitize=address et relancez, ou lancez-le sous "
          "gdb (run, puis bt) ou valgrind : ils montrent la ligne fautive";
      break;
    case SIGFPE:
      cause = "opération arithmétique invalide";
      conseil =
          "une division entière (ou un modulo) par zéro ; compilez avec -g et lancez-le sous "
          "gdb (run, puis bt) pour voir la ligne";
      break;
    case SIGABRT:
      cause = "arrêt demandé par le programme (abort)";
      conseil =
          "un assert qui a échoué, une exception non rattrapée, ou la bibliothèque qui a vu "
          "la mémoire abîmée (double free) ; lisez le message juste au-dessus, puis "
          "compilez avec -g -fsanitize=address";
      break;
    case SIGILL:
    case SIGTRAP:
      cause = "instruction invalide";
      conseil =
          "souvent une fonction qui ne renvoie rien alors qu'elle le devrait, ou un "
          "débordement repéré par -fsanitize ; compilez avec -Wall -g et relancez sous gdb";
      break;
    default: return std::nullopt;
  }
  Diagnostic d;
  d.genre = "plantage";
  d.ou = ou.empty() ? "au démarrage" : ou;
  d.recu = std::string("aucune réponse : le programme a planté, ") + cause + " (SIG" +
           nom_du_signal(signal) + ")";
  d.attendu = "une réponse";
  d.conseil = conseil;
  return d;
}

Diagnostic diagnostic_de_la_reponse_coupee(const ReponseIllisible& r) {
  Diagnostic d;
  d.genre = "reponse_incomplete";
  d.ou = "question " + std::to_string(r.question) + " (« " + r.posee + " »)";
  d.recu = "« " + r.recue + " » puis plus rien";
  d.attendu = "deux nombres, la distance puis la station suivante";
  d.conseil = "écrivez les deux nombres de chaque réponse sur une même ligne, puis videz la sortie";
  return d;
}

namespace {

constexpr const char* CONSEIL_DES_TRACES =
    "le juge ne lit plus rien après un mot qui n'est pas un nombre ; "
    "écrivez vos traces sur la sortie d'erreur (stderr), jamais sur la "
    "sortie standard";

}  // namespace

Diagnostic diagnostic_de_l_illisible(const ReponseIllisible& r, int mode) {
  Diagnostic d;
  d.genre = "entree_illisible";
  d.ou = "question " + std::to_string(r.question) + " (« " + r.posee + " »)";
  d.recu = "« " + controles_visibles(r.recue) + " »";
  d.attendu = mode == 2 ? "deux nombres entiers (la distance, puis la station suivante)"
                        : "un nombre entier (0 ou 1)";
  d.conseil = CONSEIL_DES_TRACES;
  return d;
}

Diagnostic diagnostic_de_la_ligne_sans_fin(const LigneSansFin& l) {
  Diagnostic d;
  d.genre = "ligne_sans_fin";
  d.ou = l.ou;
  d.recu = "une ligne de " + std::to_string(l.octets) + " octets sans fin de ligne";
  d.attendu = "une réponse par ligne, finie par une fin de ligne";
  d.conseil =
      "le juge n'en lit pas plus : finissez chaque réponse par une fin de ligne (print, endl, "
      "println), et écrivez vos traces sur la sortie d'erreur (stderr)";
  return d;
}

Diagnostic diagnostic_de_la_station_illisible(const StationIllisible& s,
                                              const std::optional<std::string>& no_partie) {
  Diagnostic d;
  d.genre = "entree_illisible";
  // Le juge compte sa partie unique comme la première : l'élève a tapé son numéro.
  d.ou = "partie " + (no_partie ? *no_partie : std::to_string(s.partie)) + ", ronde " +
         std::to_string(s.ronde) + ", gendarme " + std::to_string(s.gendarme);
  d.recu = "« " + controles_visibles(s.suite) + " »";
  d.attendu = "la station du gendarme " + std::to_string(s.gendarme) + ", un nombre entier";
  d.conseil = CONSEIL_DES_TRACES;
  return d;
}
