// Une construction (compilateur, javac…) lancée dans la cage du code des
// élèves, la même que pour l'exécuter : même identité, même boîte, mêmes
// limites et mêmes replis. La boîte, une copie du rendu, est en écriture
// cette fois ; ce qui en sort est recopié par brevano-classe, en fichiers
// ordinaires sans bit setuid. La sortie (les erreurs du compilateur) est
// gardée pour l'élève.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "confinement/boite.h"

struct LimitesConstruction {
  double delai_s = 120;
  long long memoire_mio = 1024;
  long long processus = 128;
  long long fichier_mio = 64;                // taille d'un fichier écrit
  Plafond plafond_rendu = PLAFOND_BOITE;     // le rendu copié dans la boîte
  Plafond plafond_produit{256 * MIO, 8192};  // la boîte après construction
  // Consultée pendant la construction : vrai, et tout s'arrête aussitôt.
  bool (*interrompue)() = nullptr;
  bool accepte_reduit = false;  // le palier sans espaces de noms ni Landlock permis
};

struct IssueConfinee {
  bool reussie = false;  // lancée, terminée d'elle-même avec le statut 0
  bool interrompue = false;
  bool trop_gros = false;  // le rendu dépasse le plafond de la boîte
  std::string sortie;      // sortie et erreur mêlées, tronquées au besoin
  std::string probleme;    // vide si reussie : « délai dépassé (120 s) »…
};

// Copie source (le rendu ; un fichier seul sous nom_du_fichier s'il est
// donné) dans une boîte, y lance commande (vide : aucune construction),
// puis recopie la boîte dans destination, qui existe.
IssueConfinee construit_confine(const std::vector<std::string>& commande,
                                const std::filesystem::path& source,
                                const std::string& nom_du_fichier,
                                const std::filesystem::path& destination,
                                const LimitesConstruction& limites);

// Le bac à sable est-il possible ici ? Vide si oui, sinon pourquoi.
std::string confinement_possible(bool accepte_reduit);
