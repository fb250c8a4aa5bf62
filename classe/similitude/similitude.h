// Les paires de programmes qui se ressemblent dans une classe : le code de
// départ retiré des deux côtés (tolérant aux retouches : il est retrouvé par
// fragments ; donné, ou trouvé dans ce que porte la moitié de la classe),
// les fragments que le quart de la classe partage retirés de même, chaque
// part comptée sur ce que l'élève a écrit lui-même,
// les paires candidates trouvées par leurs empreintes dans un index de toute
// la classe, puis vérifiées par pavage. Une classe d'une autre année est
// comparée à celle-ci, jamais à elle-même. Hors ligne et déterministe.
#pragma once

#include <string>
#include <vector>

#include "classe/similitude/pavage.h"
#include "classe/similitude/programme.h"

// Une paire n'est rapportée qu'au-delà de cette part commune, dans un sens
// ou dans l'autre ; entre Python et une autre langue, au-delà de la
// seconde : une traduction n'y garde en fragments que 0,21 de ses jetons au
// moins, deux élèves honnêtes 0,13 au plus (bench/similitude, 15 120 paires
// honnêtes).
constexpr double SEUIL_DE_SIMILITUDE = 0.30;
constexpr double SEUIL_ENTRE_SYNTAXES = 0.18;

struct Paire {
  std::size_t a, b;   // indices dans les programmes
  double similarite;  // part des jetons propres de a (ni départ ni commun) retrouvée dans b
  double similarite_inverse;    // part de ceux de b retrouvée dans a
  std::uint32_t plus_long = 0;  // le plus long fragment commun, en jetons
  std::vector<Tuile> fragments;
  std::string comportement;  // « mode 4 : 1000 parties sur 1000 jouées coup pour coup pareil… »
  double plus_haute() const { return std::max(similarite, similarite_inverse); }
};

struct Similitudes {
  std::vector<Programme> programmes;  // la classe, puis les archives
  std::vector<Paire> paires;          // les plus semblables d'abord
  std::size_t jetons_communs = 0;     // dans les fragments que beaucoup partagent
  std::size_t jetons_du_depart = 0;   // dans le code de départ trouvé (hors modèles donnés)
  std::vector<std::string> modeles_donnes;  // les noms des modèles qui ont retiré quelque chose
  // La part de chaque paire (a < b, en a × programmes + b), en centièmes,
  // même sous le seuil : vérifiée par pavage pour les candidates, estimée
  // par les empreintes rares partagées pour les autres (0 sans aucune).
  std::vector<std::uint8_t> parts;
  std::vector<bool> verifiees;
};

// modeles : le code de départ (ceux du projet et ceux de l'enseignant).
Similitudes compare(std::vector<Programme> classe, std::vector<Programme> archives,
                    const std::vector<Programme>& modeles);

// Le seuil de la paire : SEUIL_DE_SIMILITUDE, ou SEUIL_ENTRE_SYNTAXES
// entre Python et une autre langue.
double seuil_de_la_paire(const Programme& a, const Programme& b);

// Les deux programmes vérifiés par pavage (le code de départ et le commun
// exclus), sans seuil.
Paire verifie_la_paire(const std::vector<Programme>& programmes, std::size_t a, std::size_t b);

// À partir de combien de programmes un fragment (ou un jeu) est commun : le
// quart de la classe, quatre au moins.
std::size_t seuil_du_commun(std::size_t taille_de_la_classe);
// À partir de combien de programmes un fragment est du code de départ : la
// moitié de la classe, quatre au moins.
std::size_t seuil_du_depart(std::size_t taille_de_la_classe);

// La longueur des suites de jetons comptées pour trouver le départ et le
// commun : celle d'un fragment, pour qu'une tournure courte de la langue
// ne passe pas pour du code reçu.
constexpr int PORTEE_DU_COMMUN = 8;

// Les candidats de départ du projet (C, C++, Java, Python), lus dans le
// programme même.
std::vector<Programme> modeles_du_projet();
