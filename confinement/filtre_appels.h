// Le filtre seccomp du candidat confiné : les appels système dont un
// programme de l'exercice n'a jamais besoin sont refusés (EPERM).
#pragma once

// Un descripteur sur le programme BPF compilé, prêt pour « bwrap --seccomp » ;
// -1 si libseccomp n'a pas pu le construire.
int filtre_appels_compile();

// Le même filtre posé sur le processus courant (palier sans espaces de
// noms, dans l'enfant juste avant exec), avec no_new_privs. Faux si refusé.
bool filtre_appels_charge();
