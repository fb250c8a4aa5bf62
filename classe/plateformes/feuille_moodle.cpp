/*
 * Fills a Moodle grading sheet by replacing only the cells concerned, so that all other bytes stay
 * as they were. lignes_csv records where each cell lies in the text along with its value;
 * remplis_la_feuille finds the columns by their headers, collects the replacements, then applies
 * them to a copy of the sheet. note_maximale_de_la_feuille uses the same parsing and header search
 * to read the assignment's scale without changing anything.
 */
#include "classe/plateformes/feuille_moodle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "classe/releves/bareme.h"
#include "classe/sorties/notes_csv.h"
#include "terminal/echappement.h"

namespace {

// Une cellule : où elle est dans le texte (guillemets compris) et sa valeur.
struct Cellule {
  // debut is included and fin excluded, so fin - debut is the length to replace. A cell "ab" with
  // its quotes at offset 4 has debut 4, fin 8 and the value ab.
  std::size_t debut, fin;
  std::string valeur;
};
using Ligne = std::vector<Cellule>;

// Découpe un CSV (RFC 4180 : virgules, guillemets doublés, fins de ligne
// CRLF ou LF) en gardant la place de chaque cellule.
std::vector<Ligne> lignes_csv(const std::string& t) {
  std::vector<Ligne> lignes;
  Ligne ligne;
  // L'indicateur d'ordre des octets d'UTF-8, s'il y est, reste où il est.
  std::size_t i = t.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < t.size()) {
    Cellule c{i, i, ""};
    if (t[i] == '"') {
      for (++i; i < t.size(); ++i) {
        // The doubled quote must be tested before the closing one, otherwise a quote inside the
        // text would end the cell.
        if (t[i] == '"' && i + 1 < t.size() && t[i + 1] == '"') {
          c.valeur += '"';
          ++i;
        } else if (t[i] == '"') {
          ++i;
          break;
        } else {
          // Commas and line breaks between quotes arrive here and are plain text, not separators.
          c.valeur += t[i];
        }
      }
    }
    while (i < t.size() && t[i] != ',' && t[i] != '\n' && t[i] != '\r') c.valeur += t[i++];
    // fin is taken before the separator is skipped, so a replacement leaves the comma or line
    // break in place.
    c.fin = i;
    ligne.push_back(c);
    if (i < t.size() && t[i] == ',') {
      ++i;
      // A text that ends with a comma has one more empty cell, which the loop would not reach:
      // "a," gives two cells.
      if (i == t.size()) ligne.push_back({i, i, ""});
      continue;
    }
    // CRLF counts as one line end; a lone CR or LF also ends the line.
    if (i < t.size() && t[i] == '\r') ++i;
    if (i < t.size() && t[i] == '\n') ++i;
    lignes.push_back(std::move(ligne));
    ligne.clear();
  }
  // A last line without a line break is still waiting here.
  if (!ligne.empty()) lignes.push_back(std::move(ligne));
  return lignes;
}

// La colonne d'un en-tête donné, ou d'une des traductions connues.
int colonne(const Ligne& entetes, const std::string& donnee,
            std::initializer_list<const char*> traductions) {
  // A name given by the teacher turns the translations off. Comparison is exact, the first match
  // wins, and -1 means no such column.
  for (std::size_t k = 0; k < entetes.size(); ++k) {
    const std::string& v = entetes[k].valeur;
    if (!donnee.empty() ? v == donnee
                        : std::any_of(traductions.begin(), traductions.end(),
                                      [&](const char* t) { return v == t; }))
      return static_cast<int>(k);
  }
  return -1;
}

// The quotes are always written and inner ones doubled, so a comma or line break in a comment
// cannot split the row: a"b becomes "a""b".
std::string en_cellule(const std::string& valeur) {
  std::string c = "\"";
  for (char x : valeur) {
    if (x == '"') c += '"';
    c += x;
  }
  return c + '"';
}

}  // namespace

std::optional<double> note_maximale_de_la_feuille(const std::string& feuille,
                                                  const ColonnesMoodle& colonnes) {
  const auto lignes = lignes_csv(feuille);
  // The first line holds the headers; a sheet without a second one has no maximum to give.
  if (lignes.size() < 2) return std::nullopt;
  const int c_max = colonne(lignes.front(), colonnes.maximum,
                            {"Maximum Grade", "Maximum grade", "Note maximale"});
  for (std::size_t n = 1; c_max >= 0 && n < lignes.size(); ++n) {
    if (static_cast<int>(lignes[n].size()) <= c_max) continue;
    char* fin = nullptr;
    const std::string& texte = lignes[n][c_max].valeur;
    const double maximum = std::strtod(texte.c_str(), &fin);
    // The number must fill the whole cell: 20.00 is accepted, while "-" or "20 pts" moves on to
    // the next row. The first valid row decides for the sheet.
    if (!texte.empty() && *fin == '\0' && maximum > 0) return maximum;
  }
  return std::nullopt;
}

bool remplis_la_feuille(const std::string& feuille, const ColonnesMoodle& colonnes,
                        const std::map<std::string, NoteMoodle>& notes, FeuilleRemplie* remplie,
                        std::string* erreur) {
  const auto lignes = lignes_csv(feuille);
  if (lignes.empty()) {
    *erreur = "feuille d'évaluation vide";
    return false;
  }
  const Ligne& e = lignes.front();
  const int c_id = colonne(e, colonnes.identifiant, {"Identifier", "Identifiant"});
  const int c_nom = colonne(e, colonnes.nom, {"Full name", "Nom complet"});
  const int c_note = colonne(e, colonnes.note, {"Grade", "Note"});
  const int c_max =
      colonne(e, colonnes.maximum, {"Maximum Grade", "Maximum grade", "Note maximale"});
  const int c_com = colonne(
      e, colonnes.commentaire,
      {"Feedback comments", "Commentaires de feedback", "Commentaires de rétroaction", "Feedback"});
  // Only the identifier and the grade are required. The other columns may stay at -1 and are
  // tested before use.
  if (c_id < 0 || c_note < 0) {
    *erreur =
        "la feuille n'a pas de colonne " +
        std::string(c_id < 0 ? "« Identifier » (ou « Identifiant »)" : "« Grade » (ou « Note »)") +
        " : donnez son en-tête par " + (c_id < 0 ? "--colonne-identifiant" : "--colonne-note");
    return false;
  }
  // Les remplacements, de la fin vers le début : les places restent justes.
  std::vector<std::pair<Cellule, std::string>> remplacements;
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    const Ligne& l = lignes[n];
    // A row too short for the needed columns is passed over without being reported. A missing
    // comment column, at -1, does not affect this maximum.
    if (static_cast<int>(l.size()) <= std::max({c_id, c_note, c_com})) continue;
    const std::string id = l[c_id].valeur;
    // The prefix is 12 characters long: "Participant 123" gives 123, the key used in notes.
    const std::string numero = id.rfind("Participant ", 0) == 0 ? id.substr(12) : id;
    const std::string nom = c_nom >= 0 && c_nom < static_cast<int>(l.size()) ? l[c_nom].valeur : "";
    // Recorded before looking for a grade, so the caller can tell a participant absent from the
    // sheet from one who has no grade.
    remplie->noms[numero] = nom;
    const std::string qui = id + (nom.empty() ? "" : " (" + nom + ")");
    const auto trouve = notes.find(numero);
    if (trouve == notes.end()) {
      remplie->laissees.push_back(qui + " : pas de note (aucun rendu noté pour ce participant)");
      continue;
    }
    if (c_max >= 0 && c_max < static_cast<int>(l.size())) {
      const double maximum = std::strtod(l[c_max].valeur.c_str(), nullptr);
      // The small margin keeps a grade equal to the maximum from being refused over a
      // floating-point rounding.
      if (trouve->second.note > maximum + 1e-9) {
        remplie->laissees.push_back(qui + " : note " + note_en_texte(trouve->second.note) +
                                    " au-dessus de la note maximale " + l[c_max].valeur);
        ++remplie->notees_laissees;
        continue;
      }
    }
    remplacements.push_back({l[c_note], en_cellule(note_en_texte(trouve->second.note))});
    if (c_com >= 0)
      remplacements.push_back(
          {l[c_com], en_cellule(controles_visibles(trouve->second.commentaire))});
    ++remplie->remplies;
  }
  // If an empty cell at offset 40 receives six bytes, everything after it moves by six, while
  // cells before 40 keep their offsets.
  std::sort(remplacements.begin(), remplacements.end(),
            [](const auto& a, const auto& b) { return a.first.debut > b.first.debut; });
  remplie->texte = feuille;
  for (const auto& [cellule, valeur] : remplacements)
    remplie->texte.replace(cellule.debut, cellule.fin - cellule.debut, valeur);
  return true;
}
