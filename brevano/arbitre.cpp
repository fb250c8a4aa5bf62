#include "brevano/arbitre.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "brevano/ligne.h"
#include "brevano/protocole.h"
#include "brevano/rapport.h"
#include "commun/stations.h"
#include "commun/tables.h"
#include "commun/vecteur.h"
#include "commun/voleur.h"

int nb_parties = MAX_PARTIES;

namespace {

// Où en est la série, pour les messages (numérotés à partir de 1).
struct Moment {
  int partie;
  int ronde;
};

std::string lieu(const Moment& m) {
  return "partie " + std::to_string(m.partie + 1) + ", ronde " + std::to_string(m.ronde + 1) +
         " : ";
}

std::string station_nommee(int s) { return std::to_string(s) + ':' + nom_station[s]; }

// L'extraction ne rend -1 que si elle l'a lu : une valeur restée à -1 après
// un échec signifie qu'il n'y avait plus rien à lire.
constexpr int RIEN_LU = -1;

std::string probleme_de_lecture(int lu, int cop) {
  const std::string qui = "la station du gendarme " + std::to_string(cop);
  if (lu == RIEN_LU) return "l'entrée s'est terminée alors que " + qui + " était attendue";
  if (lu == 0) return qui + " était attendue, mais ce qui suit n'est pas un nombre entier";
  return qui + " reçue dépasse les limites d'un entier";
}

// Dit pourquoi la station lue d'un gendarme arrête la série : illisible ou
// hors du réseau. Hors du chemin de chaque ronde, qu'il n'alourdit pas.
[[gnu::cold]] void signale_station_refusee(std::istream& entree, int lu, int cop, const Moment& m,
                                           std::ostream& journal) {
  if (!entree) {
    ecrit_ligne(journal, lieu(m) + probleme_de_lecture(lu, cop));
  } else {
    ecrit_ligne(journal, lieu(m) + "le gendarme " + std::to_string(cop) + " est envoyé sur " +
                             std::to_string(lu) + ", qui n'est pas une station (de 0 à 300)");
  }
}

// Lit la station d'un gendarme ; hors du réseau ou illisible, la série
// s'arrête après un message qui dit ce qui était attendu. En ligne dans la
// ronde : c'est, avec la lecture elle-même, le coût de chaque échange.
inline bool lit_station(std::istream& entree, int cop, const Moment& m, std::ostream& journal) {
  int lu = RIEN_LU;
  if (lit_entier(entree, lu) && lu >= 0 && lu < NB_STATIONS) {
    gendarme[cop - 1] = lu;
    return true;
  }
  signale_station_refusee(entree, lu, cop, m, journal);
  return false;
}

// Les stations des gendarmes à la ronde précédente (-1 avant la première).
using Avant = std::array<int, 2>;

bool deplacement_autorise(const Avant& avant) {
  return dist[avant[0]][gendarme[0]] <= 1 && dist[avant[1]][gendarme[1]] <= 1;
}

void signale_deplacement_interdit(const Avant& avant, std::ostream& journal) {
  std::ostringstream ligne;
  ligne << "déplacement non autorisé (hors voisinage) "
        << std::vector<int>(avant.begin(), avant.end()) << " vers " << gendarme;
  ecrit_ligne(journal, ligne.str());
}

std::string ligne_de_ronde() {
  return "voleur à " + station_nommee(voleur) + "\tgendarmes à " + station_nommee(gendarme[0]) +
         '\t' + station_nommee(gendarme[1]) + '\t';
}

enum class Issue { continue_, gagnee, perdue, arret };

// Une ronde : lecture, contrôle, voleur, verdict.
Issue joue_ronde(int mode, const Moment& m, std::istream& entree, std::ostream& sortie,
                 std::ostream& journal) {
  const Avant avant{gendarme[0], gendarme[1]};
  if (!lit_station(entree, 1, m, journal) || !lit_station(entree, 2, m, journal)) {
    return Issue::arret;
  }
  if (m.ronde > 0 && !deplacement_autorise(avant)) {
    signale_deplacement_interdit(avant, journal);
    return Issue::arret;
  }
  if (m.ronde == 0) {
    init_voleur();
  } else {
    deplace_voleur(mode);
  }
  if (m.partie == 0) {
    trace[0].push_back(voleur);
    trace[1].push_back(gendarme[0]);
    trace[2].push_back(gendarme[1]);
  }
  if (gendarme[0] == voleur || gendarme[1] == voleur) {
    ecrit_ligne_nombres(sortie, -1);
    return Issue::gagnee;
  }
  if (m.ronde == MAX_RONDES - 1) {
    ecrit_ligne_nombres(sortie, -2);
    return Issue::perdue;
  }
  ecrit_ligne_nombres(sortie, voleur);
  return Issue::continue_;
}

}  // namespace

int joue_parties(int mode, std::istream& entree, std::ostream& sortie, std::ostream& journal,
                 int& score) {
  const bool bavard = nb_parties < MAX_PARTIES;
  for (int p = 0; p < nb_parties; ++p) {
    const std::string numero = std::to_string(p + 1);
    ecrit_ligne(journal, "Partie " + numero + '/' + std::to_string(nb_parties));
    gendarme = {-1, -1};
    for (int r = 0; r < MAX_RONDES; ++r) {
      const Moment m{p, r};
      const Issue issue = joue_ronde(mode, m, entree, sortie, journal);
      if (issue == Issue::arret) return 1;
      if (issue == Issue::gagnee) {
        if (bavard) {
          ecrit_ligne(journal, "partie " + numero + " gagnée au bout de " + std::to_string(r + 1) +
                                   " rondes");
        }
        score += (MAX_RONDES - r) * 10;
        break;
      }
      if (issue == Issue::perdue) {
        ecrit_ligne(journal, "partie " + numero + " perdue au bout de " +
                                 std::to_string(MAX_RONDES) + " rondes");
        break;
      }
      if (bavard) ecrit_ligne(journal, ligne_de_ronde());
    }
  }
  dump_log(journal);
  return 0;
}
