// Ce que la lecture a retenu d'un échange fini : comment chacun a fini, ce
// qui l'a arrêté, où il en était, ce que le guet et les journaux ont dit.
// C'est ce dont le bilan et le rapport JSON sont faits.
#pragma once

#include <optional>
#include <string>

#include "lecture/evenements.h"
#include "lecture/fin_de_programme.h"
#include "lecture/suivi.h"

struct Ressources {
  double duree = 0;            // secondes d'horloge
  double temps_calcul = -1;    // secondes de processeur du candidat, -1 : inconnu
  long long memoire_max = -1;  // octets, -1 : inconnu
};

// La première réponse d'un questionnaire que le juge n'a pas pu lire.
struct ReponseIllisible {
  long question = 0;  // à partir de 1
  std::string posee;  // « 0 1 »
  std::string recue;  // la ligne du programme qui la porte
};

// Une ligne du programme qui a atteint la borne sans fin de ligne : le juge
// enregistreur a arrêté l'échange.
struct LigneSansFin {
  long octets = 0;
  std::string ou;  // « question 3 (« 0 2 ») », « partie 1, ronde 4 »
};

// Dans un jeu, la station d'un gendarme illisible, et ce qui la suivait.
struct StationIllisible {
  long partie = 0, ronde = 0;
  int gendarme = 0;
  std::string suite;
};

struct Fins {
  FinDeProgramme juge;
  FinDeProgramme candidat;
  Depassement depassement = Depassement::aucun;
  bool bloque = false;              // blocage constaté et toujours en cours à la fin
  bool bloque_en_ecriture = false;  // ce blocage : deux écritures dans des tubes pleins
  std::string fin_de_l_entree;      // où le juge a lu la fin de son entrée (il le dit)
  std::string sortie_fermee;        // où il a fermé sa sortie en gardant son entrée ouverte
  std::string calcul_sans_reponse;  // où il calculait sans répondre depuis 5 s, s'il l'a fait
  bool candidat_arrete_apres_juge = false;    // il traînait après la fin du juge
  int signal = 0;                             // interruption reçue
  std::string ou_en_etait;                    // à l'interruption ou au blocage
  std::string ou_a_la_premiere_fin;           // où l'échange en était quand l'un des deux a fini
  std::optional<ReponseIllisible> illisible;  // l'échange a été arrêté là
  std::optional<LigneSansFin> ligne_sans_fin;         // de même
  std::optional<StationIllisible> station_illisible;  // le juge l'a dite en finissant
  // Mode 2 : le blocage constaté est celui d'une réponse arrêtée après son
  // premier nombre (dit par le juge enregistreur) ; recue : ce nombre.
  std::optional<ReponseIllisible> reponse_coupee;
  bool tuyau_casse = false;  // le candidat a écrit « BrokenPipeError »
  std::string
      fichiers_incomptables;  // pourquoi ses fichiers n'ont pas pu être comptés (--sortie-max)
  Ressources ressources;
  Suivi suivi;
};
