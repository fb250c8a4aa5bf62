// Ce qui s'est passé, reconstitué d'une transcription avec les tables du
// réseau : les parties d'un jeu ronde par ronde, ou les réponses fausses
// d'un questionnaire. Les réponses du candidat sont lues comme le juge les
// lit (entiers séparés par des blancs, les sauts de ligne ne comptent pas).
#pragma once

#include <string>
#include <vector>

#include "revue/transcription.h"

struct Ronde {
  int g1, g2;  // où le candidat a mis ses gendarmes
  int voleur;  // où était le voleur (déduit à la prise), -1 si inconnu
};

struct Partie {
  std::vector<Ronde> rondes;
  int prise = 0;  // la ronde de la prise, de 1 à 100 ; 0 : perdue (ou inachevée)
  bool finie = false;
  bool interdite = false;  // la dernière ronde est un coup interdit
};

struct Erreur {
  int question;  // de 1 à N
  int a, b;      // b vaut -1 en mode 3
  int recu1, recu2;
};

struct Rejeu {
  int mode = 0;
  long annonces = 0;  // le nombre de la ligne d'ouverture
  bool jeu = false;
  std::vector<Partie> parties;  // jeu
  long questions = 0;           // questionnaire : questions posées et notées
  long justes = 0;
  long nb_erreurs = 0;
  std::vector<Erreur> erreurs;  // les 1000 premières
  long long score = 0;
  std::string arret;  // vide : tout est allé au bout ; sinon où et pourquoi
};

Rejeu rejoue(const TranscriptionLue& t);

// Les voisins de a sur un plus court chemin vers b (mode 2).
std::vector<int> suivantes_justes(int a, int b);
