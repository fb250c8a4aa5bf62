// Lecture de la ligne de commande « brevano <mode> [<no_partie>] ».
#pragma once

#include <optional>
#include <ostream>

// Comme atoi (blancs en tête, signe facultatif, chiffres en tête ; pas de
// nombre : 0), mais un nombre hors des int donne la borne la plus proche.
int entier_argument(const char* texte);

// Au-delà, le compteur de départ du voleur (jusqu'à trois essais par partie)
// dépasserait le plus grand int.
constexpr int PLUS_GRAND_NO_PARTIE = 2147483645;

struct Arguments {
  int mode;
  std::optional<int> no_partie;
};

// nullopt quand la ligne de commande est refusée, après le message d'erreur
// (s'il y a lieu) et le mode d'emploi dans journal.
std::optional<Arguments> lit_arguments(int argc, const char* const argv[], std::ostream& journal);
