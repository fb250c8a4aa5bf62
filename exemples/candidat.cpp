// Candidat d'exemple pour brevano, à lire et à copier.
//
// Il lit la première ligne du juge (« mode nombre »), puis :
//   modes 1 à 3 : répond juste à chaque question, d'après sa propre analyse
//                 du réseau (parcours en largeur, élagage des culs-de-sac) ;
//   autres modes : joue les deux gendarmes.
// Il ne connaît du juge que le réseau (ses voisinages, recopiés ici), les
// stations annoncées du voleur et les règles du jeu. Il se construit seul :
//   g++ -O2 -o candidat candidat.cpp && brevano-duel 1 -- ./candidat
//
// Chaque réponse finit par un saut de ligne et part aussitôt (flush) : sans
// cela le juge attendrait une réponse restée dans notre tampon.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int NB_STATIONS = 301;

// Les voisines de chaque station, dans l'ordre du juge, séparées par des
// virgules : la station 0 a pour voisines 8, 4 et 282…
const char* const VOISINES =
    "8 4 282, 294 297 89 54, 101 295, 9 300, 285 0, 295 208, 7 189, 300 6, 0, 282 3, 14 237, 120 "
    "72, "
    "237 168, 166 127, 72 10, 168, 21 30, 35, 23 36, 32 25, 33 89, 144 16, 89 192, 192 18, "
    "65 26, 19 65, 24 29, 31, 36 35, 26 130, 16 296, 27 34, 92 19, 296 20, 31 92, 28 17, "
    "18 28, 39 43, 56, 50 37, 52 48 58, 42 55, 68 41 59, 37 89, 53, 54 259, 56 50, 55 49, "
    "40 51 57, 51 59 57 47, 46 39, 48 49 58, 53 40, 44 52, 1 45, 41 47, 38 46, 58 49 48, 57 51 40, "
    "49 42, "
    "130 68, 181 62, 61 63, 62, 70 160, 75 77 25 24, 71 76, 69 79, 86 75 60 42, 82 67 136 132, 64, "
    "77 66 94 99, "
    "73 85 11 14, 81 72, 78 86 139 134, 68 65, 66 81 99 212 210, 65 71, 84 74, 67 80, 79 143, 76 "
    "73 112 210 232, 85 69, 160 84, "
    "83 78, 72 82, 74 68, 173 89, 96 121 251 120, 87 170 192 190 20 22 43 1, 101 173, 99 96 178 "
    "206 204, 169 94 34 32, 121 100, 92 71, 171 101, "
    "91 88, 102 98, 97 172, 71 91 76, 93 158, 95 90 298 2, 104 97 195, 169, 170 102 190, 172, 115 "
    "198 187 223 224, 113, "
    "117 175, 113 117, 176 115, 120 116 288, 175 81, 107 109, 116 145, 110 106, 111 114, 109 108, "
    "124 128, 135 121, "
    "138 133 178 111 88 248 127 11, 119 127 88 93, 129 126, 132 131, 126 118, 137 135, 122 124, "
    "121 138 13 120, 118 139, 122, 134 140 29 266 287 60, 123, "
    "69 123 142, 120 136, 74 130, 125 119, 133 69, 140 125 222 221 266 253, 127 120, 128 74, 130 "
    "137 289 222, 168 142, 141 132, 163 149 80 174 292 271, "
    "161 148 259 266 21, 164 165 114 177 249 250, 158 153, 156 155, 144 152 259 287, 143 164 239 "
    "240, 152 160, 160 159, 148 150 272 269, 146 161 221 213, 162 157, 147 163, "
    "147, 154 167, 166 146 100 171 213 215 221 164, 151 162, 150 151 64 83 182, 153 144, 159 154, "
    "155 143, 149 145 158 181, 145 166, 165 158 13, 157, "
    "141 12 15, 103 92, 89 104, 158 95, 98 105, 90 87, 180 143, 108 112, 177 110 208, 145 176, 91 "
    "120, 186 192, "
    "197 174, 196 184 164 61, 160 199, 191 185, 181 197, 183 189, 189 179, 106 193, 195 198, 185 "
    "186 243 245 6 294, 89 104, 194 183, "
    "179 89 22 23, 187 196, 199 191 293 281, 102 188, 193 181, 184 180 240 242, 188 106, 182 194, "
    "201 218, 200, 205 217, 219, "
    "91 209, 229 202, 210 91, 220 218, 227 228 5 176, 204 226, 81 76 206, 228 223, 230 76, 153 "
    "158, 220 229, 158 227, "
    "219 225, 202, 200 207, 203 216, 207 224 214, 137 153 266 158, 226 137 140 253, 211 106, 106 "
    "220, 216 231, 209 222, 215 208, "
    "208 211, 214 205, 231 212, 225 230, 81 236, 235 234, 236 237 233, 237 233, 232 234, 234 235 "
    "10 12, 264 243, 250 149, "
    "149 197, 242 254, 197 241, 238 189, 245 259, 189 244, 267, 248 249, 120 247, 247 145, 145 "
    "239, 252 88, "
    "253 251, 137 252 222, 241 255, 254 257, 258 263, 255 258, 257 256, 244 144 45 148, 265, 263 "
    "262, 261 267, 256 261, "
    "265 238, 260 264, 144 137 130 221, 262 246, 274 291, 152 287, 279 275, 143 290, 281 152, 286 "
    "284, 268, 270 293, "
    "283 282, 288 278, 277 292, 285 270, 284, 194 272, 276 285 0 9, 291 276, 273 280, 282 279 299 "
    "4, 290 273, 269 289 148 130, "
    "111 277, 287 140, 271 286, 268 283, 278 143, 275 194, 189 1, 2 5, 297 298 30 33, 1 296, 296 "
    "101, 285 300, "
    "3 7 299 ";

using Table = std::vector<std::vector<int>>;

Table lis_reseau() {
  Table voisines(1);
  std::istringstream texte(VOISINES);
  for (std::string mot; texte >> mot;) {
    const bool fin_de_station = mot.back() == ',';
    if (fin_de_station) mot.pop_back();
    voisines.back().push_back(std::stoi(mot));
    if (fin_de_station) voisines.emplace_back();
  }
  return voisines;
}

const Table graph = lis_reseau();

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

// Calculées au début de main.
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
