// Une commande de construction (compilateur, javac…) lancée dans le bac à
// sable de brevano-duel --isole, le dossier de travail en écriture cette
// fois, avec un délai, un plafond de mémoire et de tâches ; sa sortie (les
// erreurs du compilateur) est gardée pour l'élève.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct LimitesConstruction {
  double delai_s = 120;
  long long memoire_mio = 1024;
  long long processus = 128;
  // Consultée pendant la construction : vrai, et tout s'arrête aussitôt.
  bool (*interrompue)() = nullptr;
};

struct IssueConfinee {
  bool reussie = false;    // lancée, terminée d'elle-même avec le statut 0
  bool interrompue = false;
  std::string sortie;      // sortie et erreur mêlées, tronquées au besoin
  std::string probleme;    // vide si reussie : « délai dépassé (120 s) »…
};

IssueConfinee execute_confine(const std::vector<std::string>& commande,
                              const std::filesystem::path& dossier,
                              const LimitesConstruction& limites);

// Le bac à sable est-il possible ici ? Vide si oui, sinon pourquoi.
std::string confinement_possible();
