// Candidat d'exemple pour brevano, à lire et à copier.
//
// Il lit la première ligne du juge (« mode nombre »), puis :
//   modes 1 à 3 : répond juste à chaque question, d'après sa propre analyse
//                 du réseau (parcours en largeur, élagage des culs-de-sac) ;
//   autres modes : joue les deux gendarmes.
// Il ne connaît du juge que le réseau (graph, dans commun), les stations
// annoncées du voleur et les règles du jeu.
//
// Chaque réponse finit par un saut de ligne et part aussitôt (flush) : sans
// cela le juge attendrait une réponse restée dans notre tampon.
#include <iostream>
#include <vector>

#include "reseau.h"

namespace {

using Table = std::vector<std::vector<int>>;

// distances[a][b] : nombre de sauts de a à b, par un parcours en largeur
// depuis chaque station.
Table calcule_distances() {
  Table distances(NB_STATIONS, std::vector<int>(NB_STATIONS, -1));
  for (int depart = 0; depart < NB_STATIONS; ++depart) {
    std::vector<int>& d = distances[depart];
    std::vector<int> file{depart};
    d[depart] = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
      for (int v : graph[file[i]]) {
        if (d[v] < 0) {
          d[v] = d[file[i]] + 1;
          file.push_back(v);
        }
      }
    }
  }
  return distances;
}

// Une station est terminale si elle tombe quand on retire, encore et encore,
// les stations qui n'ont plus qu'un voisin.
std::vector<bool> calcule_terminales() {
  std::vector<int> voisins_restants(NB_STATIONS);
  std::vector<bool> terminale(NB_STATIONS, false);
  std::vector<int> a_retirer;
  for (int s = 0; s < NB_STATIONS; ++s) {
    voisins_restants[s] = static_cast<int>(graph[s].size());
    if (voisins_restants[s] == 1) a_retirer.push_back(s);
  }
  while (!a_retirer.empty()) {
    const int s = a_retirer.back();
    a_retirer.pop_back();
    terminale[s] = true;
    for (int v : graph[s]) {
      if (!terminale[v] && --voisins_restants[v] == 1) a_retirer.push_back(v);
    }
  }
  return terminale;
}

// Calculées au début de main : graph n'est prêt qu'une fois le programme lancé.
Table distances;
std::vector<bool> terminale;

void repond(const std::string& ligne) { std::cout << ligne << '\n' << std::flush; }

void questionnaire(int mode, int questions) {
  for (int q = 0; q < questions; ++q) {
    int a, b = 0;
    if (!(std::cin >> a) || (mode != 3 && !(std::cin >> b))) return;
    if (mode == 1) repond(distances[a][b] == 1 ? "1" : "0");
    if (mode == 3) repond(terminale[a] ? "1" : "0");
    if (mode == 2) {
      // Le voisin de a par lequel un plus court chemin continue vers b.
      int suivante = b;
      for (int v : graph[a]) {
        if (a != b && distances[v][b] == distances[a][b] - 1) suivante = v;
      }
      repond(std::to_string(distances[a][b]) + ' ' + std::to_string(suivante));
    }
  }
}

// ---- Le jeu ----------------------------------------------------------------

struct Position {
  int g1, g2;  // les gendarmes
};

// Où le voleur peut aller après notre coup, d'après les règles : jamais sur
// une station terminale ; en mode 4 il fuit (le voisin le plus loin du
// gendarme le plus proche, à égalité le plus petit numéro) ; sinon il va au
// hasard, sans revenir sur ses pas. Vide : il est pris.
std::vector<int> reponses_du_voleur(int mode, Position p, int voleur, int precedent) {
  if (p.g1 == voleur || p.g2 == voleur) return {};
  auto eloignement = [&](int s) { return std::min(distances[s][p.g1], distances[s][p.g2]); };
  std::vector<int> possibles;
  int meilleure = -1;
  for (int v : graph[voleur]) {
    if (terminale[v]) continue;
    if (mode == 4) {
      if (meilleure < 0 || eloignement(v) > eloignement(meilleure) ||
          (eloignement(v) == eloignement(meilleure) && v < meilleure))
        meilleure = v;
    } else if (v != precedent) {
      possibles.push_back(v);
    }
  }
  if (mode == 4) possibles = {meilleure};
  // Le voleur qui marche sur un gendarme est pris aussi.
  for (int v : possibles) {
    if (v == p.g1 || v == p.g2) return {};
  }
  return possibles;
}

// Plus c'est petit, mieux c'est : les deux gendarmes proches du voleur, et
// surtout le plus proche des deux.
int evaluation(Position p, int voleur) {
  const int a = distances[p.g1][voleur], b = distances[p.g2][voleur];
  return 3 * std::min(a, b) + std::max(a, b);
}

std::vector<int> coups_possibles(int gendarme) {
  std::vector<int> coups{gendarme};
  coups.insert(coups.end(), graph[gendarme].begin(), graph[gendarme].end());
  return coups;
}

// Valeur moyenne d'un coup : 0 si le voleur est pris quoi qu'il fasse.
double valeur(int mode, Position p, int voleur, int precedent, int profondeur);

double meilleur_coup(int mode, Position p, int voleur, int precedent, int profondeur,
                     Position* choix) {
  double meilleure = 1e9;
  for (int g1 : coups_possibles(p.g1)) {
    for (int g2 : coups_possibles(p.g2)) {
      const double v = valeur(mode, {g1, g2}, voleur, precedent, profondeur);
      if (v < meilleure) {
        meilleure = v;
        *choix = {g1, g2};
      }
    }
  }
  return meilleure;
}

double valeur(int mode, Position p, int voleur, int precedent, int profondeur) {
  const std::vector<int> reponses = reponses_du_voleur(mode, p, voleur, precedent);
  if (reponses.empty()) return 0;
  double total = 0;
  for (int r : reponses) {
    Position suivante;
    total += profondeur > 1 ? 1 + meilleur_coup(mode, p, r, voleur, profondeur - 1, &suivante)
                            : 1 + evaluation(p, r);
  }
  return total / static_cast<double>(reponses.size());
}

void jeu(int mode, int parties) {
  // Le voleur fuyant se prévoit exactement : on regarde deux coups plus loin.
  const int profondeur = mode == 4 ? 2 : 1;
  for (int partie = 0; partie < parties; ++partie) {
    Position p{89, 158};  // Montparnasse-Bienvenue et Châtelet, au centre
    repond(std::to_string(p.g1) + ' ' + std::to_string(p.g2));
    int voleur, precedent = -1;
    while (std::cin >> voleur && voleur >= 0) {
      Position coup = p;
      meilleur_coup(mode, p, voleur, precedent, profondeur, &coup);
      p = coup;
      precedent = voleur;
      repond(std::to_string(p.g1) + ' ' + std::to_string(p.g2));
    }
    if (!std::cin) return;
  }
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  int mode, nombre;
  if (!(std::cin >> mode >> nombre)) return 0;  // mode 0 : rien à répondre
  distances = calcule_distances();
  terminale = calcule_terminales();
  if (mode >= 1 && mode <= 3) {
    questionnaire(mode, nombre);
  } else {
    jeu(mode, nombre);
  }
  return 0;
}
