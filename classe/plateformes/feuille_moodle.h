// La feuille d'évaluation de Moodle (« Télécharger la feuille d'évaluation »)
// remplie par brevano-classe moodle : la note et un court commentaire de
// chaque participant noté, tous les autres octets de la feuille gardés, et
// jamais une note au-dessus de la note maximale. Les colonnes se trouvent par
// leur en-tête exact dans la langue de l'enseignant (anglais, français), ou
// par le nom donné.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ColonnesMoodle {
  std::string identifiant, nom, note, maximum,
      commentaire;  // vide : chercher parmi les traductions
};

// Ce que brevano-classe sait d'un participant.
struct NoteMoodle {
  double note = 0;
  std::string commentaire;
};

struct FeuilleRemplie {
  std::string texte;  // la feuille, octet pour octet sauf les cellules remplies
  int remplies = 0;
  std::vector<std::string> laissees;        // « Participant 123 (Amélie) : … », et pourquoi
  int notees_laissees = 0;                  // parmi elles, celles d'un élève qui a une note
  std::map<std::string, std::string> noms;  // participant → nom complet, pour les retours
};

// La note maximale que la feuille donne au devoir (colonne « Maximum
// Grade »), ou nullopt si elle n'en dit rien.
std::optional<double> note_maximale_de_la_feuille(const std::string& feuille,
                                                  const ColonnesMoodle& colonnes);

// Faux et erreur si la feuille n'a pas les colonnes attendues.
bool remplis_la_feuille(const std::string& feuille, const ColonnesMoodle& colonnes,
                        const std::map<std::string, NoteMoodle>& notes, FeuilleRemplie* remplie,
                        std::string* erreur);
