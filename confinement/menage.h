// Le ménage derrière une identité du bac à sable : ce qu'elle a pu écrire
// hors de sa boîte (les dossiers où tous écrivent) et les boîtes qu'un
// lanceur tué avant son ménage aurait laissées sous son nom.
#pragma once

#include <sys/types.h>

// À n'appeler que quand plus rien ne tourne sous uid et qu'on tient sa
// réservation : rien de ce qui est effacé ne peut être à un autre. Aucun
// lien n'est suivi.
void efface_ce_que_laisse(uid_t uid);
