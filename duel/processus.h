// Lancement des deux programmes reliés par des tubes, et la fin d'un
// processus dite comme la lecture de l'échange l'entend.
//
// Le candidat et tout ce qu'il lance vivent et meurent ensemble : il tourne
// sous un petit processus init dans son propre espace de PID (quand le
// système le permet, au besoin dans un espace utilisateur), ou sous bubblewrap
// avec --isole ; la mort de cet init, ou de brevano-duel lui-même, emporte
// tout l'arbre.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "confinement/limites.h"
#include "duel/fichiers_ecrits.h"
#include "lecture/fin_de_programme.h"

class Cage;
class Groupe;

// Descripteurs côté brevano-duel ; -1 quand le tube n'existe pas.
struct Duel {
  pid_t juge = -1;
  pid_t candidat = -1;       // le candidat, son init, ou bwrap
  int etat_candidat = -1;    // l'init y écrit l'état de fin du candidat
  bool espace_pid = false;   // l'arbre du candidat meurt avec candidat
  bool sous_bwrap = false;   // l'état de fin est celui que bwrap transmet
  int erreur_juge = -1;      // on y lit le journal du juge
  int erreur_candidat = -1;  // on y lit le journal du candidat
  int guet = -1;             // le juge enregistreur y signale une réponse illisible
  // Sans relais, avec le guet : un bout de lecture du tube juge → candidat,
  // pour lire ce que le juge écrit encore quand le candidat a fermé sa
  // sortie sans fermer son entrée (le juge finit alors sans lui).
  int vidange = -1;
  // Avec relais seulement : les quatre bouts des échanges.
  int sortie_juge = -1, entree_juge = -1;
  int sortie_candidat = -1, entree_candidat = -1;
  LieuxEcrits fichiers;  // --isole : où ses fichiers s'écrivent
};

// Comment lancer le candidat.
struct Encadrement {
  std::vector<std::string> commande;
  const Cage* cage = nullptr;       // --isole : la commande y est lancée
  const Groupe* groupe = nullptr;   // rejoint avant exec
  Limites limites;                  // posées par setrlimit
  bool memoire_par_rlimit = false;  // RLIMIT_AS, faute de groupe
};

// Le descripteur où le juge enregistreur reçoit le tube de son guet
// (« brevano-enregistreur --guet 4 … »).
constexpr int FD_GUET_DU_JUGE = 4;

// Le processeur où le juge et le candidat échangent (-1 : aucun). Le juge
// enregistreur s'y épingle de lui-même à son premier envoi
// (« --processeur N ») ; jusque-là il tourne ailleurs : ses tables se
// calculent pendant que le candidat démarre, sans lui disputer son
// processeur.
struct Epinglage {
  int processeur = -1;
  bool juge_s_epingle = false;
};

// Lance le juge puis le candidat. Sans relais, la sortie de chacun est
// branchée directement sur l'entrée de l'autre. Avec guet, le juge reçoit
// un tube de plus sur FD_GUET_DU_JUGE, dont Duel::guet est l'autre bout.
// Avec un processeur, les deux y sont épinglés. En cas d'échec, rien
// ne reste lancé et *erreur dit quel programme et pourquoi.
std::optional<Duel> lance_duel(const std::vector<std::string>& juge, const Encadrement& candidat,
                               bool relais, bool guet, Epinglage epinglage, std::string* erreur);

// Un état rendu par waitpid, en fin de programme portable.
FinDeProgramme fin_de(int etat);

// Ferme fd s'il est ouvert, et le marque fermé (-1).
void ferme(int& fd);
