// La commande bubblewrap qui enferme le code d'un élève : ni réseau, ni
// fichiers de l'utilisateur ; le système en lecture seule, la boîte (copie
// privée du programme) montée en /boite, /tmp et /dev/shm privés et bornés,
// un environnement minimal jusque dans le processus 1 du bac à sable.
//
// bubblewrap garde ses flux 0, 1 et 2 ouverts dans ses propres processus
// (le moniteur au dehors, l'init au dedans) : le programme reçoit donc ses
// tubes sur les descripteurs 4 et 5, qu'un « sh » replace sur 0 et 1 juste
// avant exec. Seuls les processus du programme tiennent alors ses tubes, et
// le juge voit aussitôt la fin d'une sortie fermée.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "confinement/identite.h"
#include "confinement/limites.h"

// Où le programme voit sa boîte.
constexpr const char* DOSSIER_DANS_LE_BAC = "/boite";

// Les descripteurs que bubblewrap reçoit en plus de 0, 1, 2.
constexpr int FD_FILTRE = 3;
constexpr int FD_ENTREE = 4;
constexpr int FD_SORTIE = 5;

// Le PATH du bac à sable : les programmes du système, rien de l'utilisateur.
constexpr const char* PATH_ISOLE = "/usr/local/bin:/usr/bin:/bin";

// L'environnement de tout ce qui tourne dans le bac à sable, bubblewrap
// compris ; HOME et TMPDIR dans dossier_temporaire.
std::vector<std::string> environnement_minimal(const std::string& dossier_temporaire);

// Le chemin du programme de ce nom dans PATH_ISOLE, ou nullopt.
std::optional<std::string> cherche_dans_le_bac(const std::string& nom);

// bwrap, cherché dans le PATH de l'appelant (PATH_ISOLE s'il n'en a pas).
std::optional<std::string> cherche_bwrap();

// Essaie bwrap une fois sous cette identité (espaces de noms permis ?) ;
// vide si tout va bien, sinon ce que bwrap a dit.
std::string essaie_bwrap(const std::string& bwrap, const Identite& identite);

// Ce qu'un essai sans bwrap dit des espaces de noms, sous cette identité :
// refusés (unshare échoue, comme dans un conteneur au profil seccomp par
// défaut), permis (l'identité y crée ses espaces, y devient root et y
// monte ce que bwrap monte), ou incertains (bwrap setuid, qui seul sait, ou
// un refus plus loin) : seul essaie_bwrap tranche alors. Un fork, une
// milliseconde, là où lancer bwrap en coûte douze.
enum class EspacesDeNoms { refuses = 10, permis = 11, incertains = 12 };
EspacesDeNoms essaie_les_espaces_de_noms(const std::string& bwrap, const Identite& identite);

struct BacASable {
  std::string bwrap;
  std::string boite;          // monté en DOSSIER_DANS_LE_BAC, dossier de travail
  bool inscriptible = false;  // la boîte en écriture (construction)
  Memoire memoire;
};

// La commande complète : bwrap, ses options, puis le programme.
std::vector<std::string> commande_isolee(const BacASable& bac,
                                         const std::vector<std::string>& programme);
