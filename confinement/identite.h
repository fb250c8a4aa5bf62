// L'identité sous laquelle tourne le code d'un élève, à la construction
// comme à l'exécution : jamais celle de qui lance.
//
// Lancé par root, le code d'un élève prend un uid et un gid qui ne
// possèdent rien sur la machine, un par case (le processeur réservé) :
// PREMIER_UID_DU_BAC + case, sans groupe supplémentaire. Lancé par un
// utilisateur, il garde son uid, mais dans un espace de noms utilisateur qui
// ne voit que ce qu'on y monte.
#pragma once

#include <sys/types.h>

// La plage réservée : 61000 à 61999. Aucun compte ne doit y vivre.
constexpr unsigned PREMIER_UID_DU_BAC = 61000;
constexpr unsigned CASES_DU_BAC = 1000;

struct Identite {
  uid_t uid;
  gid_t gid;
  bool change;  // vrai : on quitte root pour uid/gid
};

// L'identité du bac à sable de cette case (numéro de processeur, ou 0).
Identite identite_du_bac(int case_du_bac);

// Dans l'enfant, avant exec : quitte root pour de bon (groupes
// supplémentaires, gid puis uid, réels, effectifs et sauvés). Faux si le
// noyau a refusé : l'enfant doit alors s'arrêter sans rien lancer.
bool prend_identite(const Identite& identite);
