// Rien d'hérité : avant exec, un enfant ne garde que les descripteurs qu'on
// lui donne, quels que soient ceux que son parent tenait (ceux de
// l'appelant compris, que nul O_CLOEXEC ne protège).
#pragma once

// Ferme tous les descripteurs à partir de premier (close_range, ou une
// boucle quand le noyau ne l'a pas).
void ferme_les_descripteurs_a_partir_de(int premier);

// Place chaque source sur sa cible (cible[i] reçoit source[i]), même
// quand les numéros se croisent ; les cibles perdent FD_CLOEXEC. Sans
// allocation : sûr dans l'enfant d'un vfork. Au plus
// MAX_DESCRIPTEURS_PLACES descripteurs.
constexpr int MAX_DESCRIPTEURS_PLACES = 8;
bool place_les_descripteurs(const int* sources, const int* cibles, int nombre);
