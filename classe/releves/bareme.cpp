/*
 * Turns raw scores into marks, and reads and writes the options that set the scale. The lit_
 * functions fill a Bareme; poids_de and plein_de supply the default for a mode it leaves out, and
 * echelle and points go through them. points does not round, so a caller can add up shares and
 * round once with au_centieme.
 */
#include "classe/releves/bareme.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {

// « 1=2,4=900000 » : des paires mode=valeur, mode de 1 à 5, valeur lue par
// lit_valeur ; faux si une paire ne va pas.
template <typename T, typename Lecture>
bool lit_paires(const std::string& texte, std::map<int, T>* paires, Lecture lit_valeur) {
  std::size_t debut = 0;
  // <= and not <: empty text or a trailing comma, as in « 1=2, », still gives an empty pair, which
  // is refused.
  while (debut <= texte.size()) {
    std::size_t fin = texte.find(',', debut);
    if (fin == std::string::npos) fin = texte.size();
    const std::string paire = texte.substr(debut, fin - debut);
    // The length test comes first, since it protects the reads of paire[0] and paire[1]. A mode
    // given twice keeps its last value.
    if (paire.size() < 3 || paire[0] < '1' || paire[0] > '5' || paire[1] != '=') return false;
    T valeur{};
    if (!lit_valeur(paire.substr(2), &valeur)) return false;
    (*paires)[paire[0] - '0'] = valeur;
    debut = fin + 1;
  }
  return !paires->empty();
}

bool nombre_positif(const std::string& texte, double* v) {
  char* fin = nullptr;
  *v = std::strtod(texte.c_str(), &fin);
  // The test on *fin refuses trailing text such as « 2x », isfinite refuses « inf » and « nan ».
  // Zero passes: a mode may weigh nothing.
  return !texte.empty() && *fin == '\0' && std::isfinite(*v) && *v >= 0 && *v < 1e6;
}

std::string court(double v) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%g", v);
  return texte;
}

template <typename T, typename Ecriture>
std::string paires_en_texte(const std::map<int, T>& paires, Ecriture ecrit) {
  std::string texte;
  for (const auto& [mode, v] : paires) {
    if (!texte.empty()) texte += ',';
    texte += std::to_string(mode) + '=' + ecrit(v);
  }
  return texte;
}

}  // namespace

long long score_maximal(int mode) { return mode >= 4 ? 990000 : 90601; }

double poids_de(const Bareme& b, int mode) {
  const auto p = b.poids.find(mode);
  return p == b.poids.end() ? 1.0 : p->second;
}

long long plein_de(const Bareme& b, int mode) {
  const auto p = b.plein.find(mode);
  return p == b.plein.end() ? score_maximal(mode) : p->second;
}

double echelle(const Bareme& b, const std::vector<int>& modes) {
  if (b.sur > 0) return b.sur;
  return std::accumulate(modes.begin(), modes.end(), 0.0,
                         [&](double s, int m) { return s + poids_de(b, m); });
}

double points(const Bareme& b, const std::vector<int>& modes, int mode, long long score,
              double total) {
  double somme = 0;
  for (int m : modes) somme += poids_de(b, m);
  // All the weights may be 0, and this avoids dividing by their sum. With weights
  // 1=2,2=4,3=2,4=6,5=6, a plein of 900000 and a total of 20, a score of 450000 in mode 4 gives 20
  // × 6 / 20 × 0.5 = 3.
  if (somme <= 0 || score <= 0) return 0;
  const double part =
      std::min(1.0, static_cast<double>(score) / static_cast<double>(plein_de(b, mode)));
  return total * poids_de(b, mode) / somme * part;
}

double au_centieme(double x) { return std::round(x * 100) / 100; }

std::string note_en_texte(double note) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.2f", au_centieme(note));
  // The two forced decimals give the loop a point to stop at: « 20.00 » becomes « 20. », then « 20
  // », never « 2 ».
  std::string t = texte;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t == "-0" ? "0" : t;
}

bool lit_poids(const std::string& texte, Bareme* b, std::string* erreur) {
  b->poids.clear();
  if (lit_paires(texte, &b->poids, nombre_positif)) return true;
  *erreur = "--bareme attend des poids par mode : 1=2,2=4,3=2,4=6,5=6";
  return false;
}

bool lit_pleins(const std::string& texte, Bareme* b, std::string* erreur) {
  b->plein.clear();
  const auto entier = [](const std::string& t, long long* v) {
    char* fin = nullptr;
    *v = std::strtoll(t.c_str(), &fin, 10);
    // At least 1, because points divides by it. A number too large for long long is clamped by
    // strtoll and fails the upper bound.
    return !t.empty() && *fin == '\0' && *v > 0 && *v <= 990000;
  };
  if (lit_paires(texte, &b->plein, entier)) return true;
  *erreur = "--plein attend le score brut du plein par mode, de 1 à 990000 : 4=900000,5=900000";
  return false;
}

bool lit_echelle(const std::string& texte, Bareme* b, std::string* erreur) {
  double v = 0;
  // 0 is refused because a sur of 0 stands for the sum of the weights.
  if (nombre_positif(texte, &v) && v > 0) {
    b->sur = v;
    return true;
  }
  *erreur = "--sur attend un nombre positif (20)";
  return false;
}

std::string bareme_en_texte(const Bareme& b) {
  return (b.poids.empty() ? "poids 1 par mode" : "poids " + poids_en_texte(b)) + " ; " +
         (b.plein.empty() ? "plein au maximum" : "plein " + pleins_en_texte(b)) + " ; " +
         (b.sur > 0 ? "sur " + note_en_texte(b.sur) : "sur la somme des poids");
}

// Compares what was given, not its effect: « 1=1 » differs from an absent mode 1, though both
// weigh 1.
bool operator==(const Bareme& a, const Bareme& b) {
  return a.poids == b.poids && a.plein == b.plein && a.sur == b.sur;
}

std::string poids_en_texte(const Bareme& b) { return paires_en_texte(b.poids, court); }

std::string pleins_en_texte(const Bareme& b) {
  return paires_en_texte(b.plein, [](long long v) { return std::to_string(v); });
}
