// Lecture d'un petit fichier du noyau (/proc, cgroup) et écriture complète
// sur un descripteur, partagées par brevano-duel et brevano-classe.
#pragma once

#include <fcntl.h>

#include <string>

// Un dossier ouvert sans suivre de lien, jamais hérité par un enfant.
constexpr int DOSSIER_SANS_LIEN = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_DIRECTORY;

// Tout le contenu d'un fichier ordinaire, ou vide s'il est illisible, si
// c'est un lien (jamais suivi) ou un fichier spécial (jamais bloquant).
std::string lit_fichier(const std::string& chemin);

// Le programme de ce nom posé à côté de celui qui tourne (brevano-duel
// trouve ainsi le juge, brevano-classe brevano-duel).
std::string a_cote_de_moi(const std::string& nom);

// Écrit tout le texte ; s'arrête sans bruit si le lecteur est parti (sa fin
// dira pourquoi).
void ecrit_tout(int fd, const std::string& texte);
