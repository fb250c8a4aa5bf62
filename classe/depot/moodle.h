// Les noms que Moodle donne aux rendus de « Télécharger tous les travaux
// remis » : « <Nom complet>_<participant>_assignsubmission_<greffon>… »,
// en dossier (« …_file » depuis Moodle 4.1, « …_file_ » avant) ou à plat
// (« …_file_<fichier> »), « Participant » pour une correction anonyme ; et le
// même préfixe pour les retours (« …_assignfeedback_file_ »).
#pragma once

#include <optional>
#include <string>

struct NomMoodle {
  std::string nom;          // « Amélie Lefèvre », ou « Participant »
  std::string participant;  // « 123457 »
  std::string greffon;      // « file », « onlinetext »…
  std::string fichier;      // à plat : le nom du fichier de l'élève ; vide pour un dossier
};

std::optional<NomMoodle> nom_moodle(const std::string& entree);

// « Amélie Lefèvre_123457_assignfeedback_file_ » : le dossier de retours
// d'un participant.
std::string dossier_de_retours(const std::string& nom, const std::string& participant);
