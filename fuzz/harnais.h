// Fait jouer un mode entier du juge, en mémoire, sur des octets quelconques
// pris comme entrée du candidat. Partagé par toutes les cibles de fuzzing.
// Les parties écrivent trace.html dans le répertoire courant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Remet à zéro l'état global d'une exécution, puis joue le mode.
void joue_mode(int mode, std::optional<int> no_partie, const std::uint8_t* octets,
               std::size_t taille);
