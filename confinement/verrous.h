// Les fichiers de verrou (flock) que se partagent les exécutions d'une
// machine : un processeur, une identité du bac à sable, tenus tant que le
// processus qui les a pris vit, même tué.
#pragma once

#include <string>

// Où vivent les verrous de la machine : pour root, /run/lock/brevano, créé
// par lui et à lui seul (0755) ; s'il existe sans être à root seul, un
// dossier privé pour ce processus, et un avertissement sur l'erreur
// standard, jamais un dossier où tous écrivent. Pour un utilisateur,
// /run/lock, ou /tmp à défaut.
std::string dossier_des_verrous_de_la_machine();

// Vrai si ce dossier est un dossier privé de ce processus (celui de la
// machine était piégé) : ses verrous n'excluent pas les autres exécutions.
bool verrous_prives();

// Ouvre (crée au besoin, 0444) le fichier de verrou nom dans dossier, sans
// suivre de lien ; -1 si ce n'est pas un fichier ordinaire.
int ouvre_verrou(const std::string& dossier, const std::string& nom);
