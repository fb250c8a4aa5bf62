// Le barème : ce que vaut chaque mode (son poids), le score brut qui en
// donne le plein (un jeu n'atteint jamais 990000 : l'enseignant fixe par
// exemple 900000), linéaire en dessous, et l'échelle de la note (sur 20).
// Les notes se recalculent à partir des scores bruts, sans rien rejouer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct Bareme {
  std::map<int, double> poids;     // absent : 1
  std::map<int, long long> plein;  // absent : le score maximal du mode
  double sur = 0;                  // 0 : la somme des poids
};

// Le score maximal du juge : 90601 pour un questionnaire, 990000 pour un jeu.
long long score_maximal(int mode);

double poids_de(const Bareme& b, int mode);
long long plein_de(const Bareme& b, int mode);

// Sur combien la note des modes donnés est rendue.
double echelle(const Bareme& b, const std::vector<int>& modes);

// Ce que vaut un score brut dans un total de points : total × poids / somme
// des poids × min(score / plein, 1).
double points(const Bareme& b, const std::vector<int>& modes, int mode, long long score,
              double total);

// Arrondi au centième, comme Moodle montre ses notes.
double au_centieme(double x);

// « 15.02 », « 20 », « 4.5 » : au centième, sans zéro inutile, point décimal.
std::string note_en_texte(double note);

// « --bareme 1=2,2=4 », « --plein 4=900000 », « --sur 20 » ; faux et erreur
// en français si la valeur ne va pas.
bool lit_poids(const std::string& texte, Bareme* b, std::string* erreur);
bool lit_pleins(const std::string& texte, Bareme* b, std::string* erreur);
bool lit_echelle(const std::string& texte, Bareme* b, std::string* erreur);

// « poids 1=2,2=3,4=5 ; plein 4=700000 ; sur 20 » (ce qui n'est pas donné :
// « poids 1 par mode », « plein au maximum », « sur la somme des poids »).
std::string bareme_en_texte(const Bareme& b);

bool operator==(const Bareme& a, const Bareme& b);

// « 1=2,2=4 », comme à l'entrée (les nombres les plus courts qui se relisent).
std::string poids_en_texte(const Bareme& b);
std::string pleins_en_texte(const Bareme& b);
