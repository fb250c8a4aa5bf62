// Le dépôt d'une classe tel que l'enseignant le donne : un dossier, ou une
// archive (le zip de « Télécharger tous les travaux remis » de Moodle), dans
// la disposition de Moodle ou non. L'archive est déballée ; la disposition
// de Moodle est ramenée à un dossier par participant, nommé par son numéro
// (l'identifiant que Moodle reconnaît), son nom complet gardé pour
// l'affichage ; une archive qu'un élève a déposée dans son dossier est
// déballée à sa place. Tout cela dans <resultats>, jamais dans le dépôt.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct Depot {
  fs::path rendus;                 // le dossier à noter
  std::vector<std::string> notes;  // ce qui a été ignoré, et pourquoi
};

std::optional<Depot> prepare_le_depot(const fs::path& donne, const fs::path& resultats,
                                      std::string* erreur);

// Ce que le dépôt ramené dit d'un participant : son nom complet, et le refus
// de son rendu s'il y en a un (« rendu trop gros »…). Vide hors de Moodle.
struct Participant {
  std::string nom;
  std::string refus;
};
std::map<std::string, Participant> participants(const fs::path& rendus);
