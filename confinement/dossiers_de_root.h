// Les dossiers que root tient pour lui seul : celui des verrous de la
// machine et celui des boîtes. Un dossier préparé par un autre (créé avant
// lui, lien, droits ouverts) n'est jamais pris.
#pragma once

#include <sys/types.h>

#include <string>

enum class DossierDeRoot { pret, piege, impossible };

// Crée chemin au mode dit s'il manque (umask neutralisé) ; pret s'il est
// alors un vrai dossier de root à ce mode exactement, piege s'il existe
// sans l'être, impossible s'il n'a pu être créé (système en lecture seule,
// parent absent).
DossierDeRoot prepare_dossier_de_root(const char* chemin, mode_t mode);

// Où naissent les boîtes. Pour root, /var/lib/brevano/boites (0711 : nul
// autre ne peut le lister), sur disque et non en mémoire comme /run, hors
// du /tmp partagé ; piégé ou impossible, un dossier privé du dossier
// temporaire, et un avertissement sur l'erreur standard. Pour un
// utilisateur, son dossier temporaire, que son bac à sable ne voit pas.
const std::string& dossier_des_boites();
