/*
 * Replays a transcript against the distance and terminal tables and fills one Rejeu with games or
 * graded answers, a score and, when it stops early, a reason in arret. rejoue reads the judge's
 * opening line, then passes that Rejeu to the game loop or the questionnaire loop. Both walk the
 * judge's lines by index and the candidate's text as a stream of integers, and the two must
 * advance in step: one read too many would shift the answers that follow.
 */
#include "revue/rejeu.h"

#include <cstdlib>
#include <sstream>

#include "brevano/protocole.h"
#include "commun/tables.h"

namespace {

constexpr int RONDES = 100;
constexpr std::size_t ERREURS_GARDEES = 1000;
constexpr int RIEN_LU = -1;

bool station(long s) { return s >= 0 && s < NB_STATIONS; }

// Un entier seul sur la ligne, comme le juge les écrit.
bool entier(const std::string& texte, long* valeur) {
  char* fin = nullptr;
  *valeur = std::strtol(texte.c_str(), &fin, 10);
  // The number must run to the end of the line: "12x" is refused. An overflow saturates in strtol
  // and is then refused by the caller's station test.
  return !texte.empty() && *fin == '\0';
}

std::string lieu(int partie, int ronde) {
  return "partie " + std::to_string(partie + 1) + ", ronde " + std::to_string(ronde + 1);
}

// Pris : le voleur est sur l'un des gendarmes ; celui qu'il a pu atteindre
// depuis sa dernière station connue.
int voleur_pris(int g1, int g2, int avant) {
  // g2 is named only when g1 was more than one step from the last known station and g2 was within
  // one; with both in reach, or no known station, g1 is returned.
  if (avant >= 0 && dist[avant][g1] > 1 && station(g2) && dist[avant][g2] <= 1) return g2;
  return g1;
}

void rejoue_le_jeu(const TranscriptionLue& t, Rejeu& r) {
  std::istringstream entree(t.candidat);
  // juge[0] is the opening line, so answers start at 1; j runs on across games.
  std::size_t j = 1;
  for (long p = 0; p < r.annonces; ++p) {
    Partie partie;
    int avant1 = -1, avant2 = -1, voleur = -1;
    for (int n = 0; n < RONDES && !partie.finie; ++n) {
      int g1 = RIEN_LU, g2 = RIEN_LU;
      lit_entier(entree, g1);
      if (entree) lit_entier(entree, g2);
      if (!entree) {
        r.arret = lieu(p, n) +
                  " : les gendarmes attendus ne sont pas lisibles (réponse absente ou "
                  "qui n'est pas un nombre entier)";
        break;
      }
      // station comes first because the table lookups are unchecked, and n > 0 because avant1 and
      // avant2 are still -1 in a game's first round.
      if (!station(g1) || !station(g2) ||
          (n > 0 && (dist[avant1][g1] > 1 || dist[avant2][g2] > 1))) {
        partie.rondes.push_back({g1, g2, -1});
        partie.interdite = true;
        r.arret =
            lieu(p, n) + " : coup interdit (" + std::to_string(g1) + " " + std::to_string(g2) + ")";
        break;
      }
      long reponse = 0;
      if (j >= t.juge.size()) {
        partie.rondes.push_back({g1, g2, -1});
        r.arret = lieu(p, n) + " : la transcription s'arrête avant la réponse du juge";
        break;
      }
      if (!entier(t.juge[j], &reponse) || (reponse != -1 && reponse != -2 && !station(reponse))) {
        partie.rondes.push_back({g1, g2, -1});
        r.arret = lieu(p, n) + " : réponse du juge illisible : « " + t.juge[j].substr(0, 40) + " »";
        break;
      }
      ++j;
      if (reponse == -1) {
        // voleur still holds the station given before this answer, or -1 for a catch in round 1.
        voleur = voleur_pris(g1, g2, voleur);
        partie.prise = n + 1;
        partie.finie = true;
        // n counts from 0: a catch in round 1 gives 1000, in round 2 990, in round 100 10.
        r.score += (RONDES - n) * 10;
      } else if (reponse == -2) {
        partie.finie = true;
      } else {
        voleur = static_cast<int>(reponse);
      }
      partie.rondes.push_back({g1, g2, station(voleur) ? voleur : -1});
      avant1 = g1;
      avant2 = g2;
    }
    // A game cut short is kept too if it has a round to show, so this comes before the return.
    if (!partie.rondes.empty()) r.parties.push_back(partie);
    if (!r.arret.empty()) return;
  }
}

bool juste(int mode, int a, int b, int x, int y) {
  if (mode == 1) return x == (dist[a][b] == 1 ? 1 : 0);
  if (mode == 3) return x == (term[a] ? 1 : 0);
  if (x != dist[a][b]) return false;
  if (dist[a][b] <= 1 && y == b) return true;
  // For a distance of 4, y must be a neighbour of a lying 3 from b. y is raw candidate input, so
  // station guards the lookups.
  return station(y) && dist[a][y] == 1 && dist[a][b] == dist[y][b] + 1;
}

void rejoue_le_questionnaire(const TranscriptionLue& t, Rejeu& r) {
  std::istringstream entree(t.candidat);
  int x = RIEN_LU, y = RIEN_LU;  // comme le juge : la dernière valeur lue reste
  for (long q = 0; q < r.annonces; ++q) {
    if (q + 1 >= static_cast<long>(t.juge.size())) {
      r.arret = "à la question " + std::to_string(q + 1) + " sur " + std::to_string(r.annonces);
      return;
    }
    std::istringstream question(t.juge[q + 1]);
    int a = -1, b = -1;
    question >> a;
    if (r.mode != 3) question >> b;
    if (!question || !station(a) || (r.mode != 3 && !station(b))) {
      r.arret = "question " + std::to_string(q + 1) + " illisible : « " + t.juge[q + 1] + " »";
      return;
    }
    lit_entier(entree, x);
    if (r.mode == 2) lit_entier(entree, y);
    // Plus rien du programme, et le juge n'est pas allé plus loin :
    // l'échange s'est arrêté sur cette question.
    if (entree.fail() && entree.eof() && q + 2 >= static_cast<long>(t.juge.size())) {
      r.arret = "à la question " + std::to_string(q + 1) + " sur " + std::to_string(r.annonces) +
                " (« " + t.juge[q + 1] + " »), sans sa réponse";
      return;
    }
    // Un mot qui n'est pas un nombre : le juge n'en lit plus rien, et
    // brevano-duel arrête l'échange là.
    if (entree.fail() && !entree.eof()) {
      // A failed stream extracts nothing, so its state is cleared before the offending word is
      // read for the message.
      entree.clear();
      std::string mot;
      entree >> mot;
      r.arret = "question " + std::to_string(q + 1) + " (« " + t.juge[q + 1] +
                " ») : réponse illisible : « " + mot.substr(0, 40) + " »";
      return;
    }
    ++r.questions;
    if (juste(r.mode, a, b, x, y)) {
      ++r.justes;
      // 301 right answers in mode 3 give 301 * 301 = 90601, as much as 90601 answers at one point.
      r.score += r.mode == 3 ? 301 : 1;
      continue;
    }
    ++r.nb_erreurs;
    if (r.erreurs.size() < ERREURS_GARDEES)
      r.erreurs.push_back(
          {static_cast<int>(q + 1), a, r.mode == 3 ? -1 : b, x, r.mode == 2 ? y : RIEN_LU});
  }
}

}  // namespace

std::vector<int> suivantes_justes(int a, int b) {
  std::vector<int> justes;
  // Same rule as juste in mode 2; the two must change together.
  if (dist[a][b] <= 1) return {b};
  for (int h = 0; h < NB_STATIONS; ++h)
    if (dist[a][h] == 1 && dist[a][b] == dist[h][b] + 1) justes.push_back(h);
  return justes;
}

Rejeu rejoue(const TranscriptionLue& t) {
  Rejeu r;
  if (t.juge.empty()) {
    r.arret = "aucune ligne du juge : ce n'est pas la transcription d'un exercice";
    return r;
  }
  std::istringstream ouverture(t.juge[0]);
  if (!(ouverture >> r.mode >> r.annonces) || r.annonces < 0 || r.annonces > 1000000) {
    r.arret = "ligne d'ouverture illisible : « " + t.juge[0] + " »";
    return r;
  }
  r.jeu = r.mode < 1 || r.mode > 3;
  if (r.jeu)
    rejoue_le_jeu(t, r);
  else
    rejoue_le_questionnaire(t, r);
  return r;
}
