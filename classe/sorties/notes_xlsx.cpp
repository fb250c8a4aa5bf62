#include "classe/sorties/notes_xlsx.h"

#ifdef BREVANO_XLSX
#include <xlsxwriter.h>
#endif

#include "classe/releves/bareme.h"

#ifdef BREVANO_XLSX

namespace {

using Colonne = lxw_col_t;

// Headings come from modes but cells from r.modes, so both must list the same modes in the same
// order. With modes 1 and 4, the scores take columns 2 and 3, total 4, note 5 and verdicts 6.
void feuille_des_notes(lxw_workbook* classeur, lxw_format* gras, const std::vector<Releve>& classe,
                       const std::vector<int>& modes) {
  lxw_worksheet* f = workbook_add_worksheet(classeur, "Notes");
  std::vector<std::string> entetes = {"identifiant", "nom"};
  for (int m : modes) entetes.push_back("mode " + std::to_string(m));
  entetes.insert(entetes.end(), {"total", "note", "verdicts"});
  for (Colonne c = 0; c < entetes.size(); ++c)
    worksheet_write_string(f, 0, c, entetes[c].c_str(), gras);
  worksheet_freeze_panes(f, 1, 0);
  worksheet_set_column(f, 0, 1, 24, nullptr);
  worksheet_set_column(f, static_cast<Colonne>(entetes.size() - 1),
                       static_cast<Colonne>(entetes.size() - 1), 60, nullptr);
  lxw_row_t ligne = 1;
  for (const auto& r : classe) {
    Colonne c = 0;
    worksheet_write_string(f, ligne, c++, r.identifiant.c_str(), nullptr);
    worksheet_write_string(f, ligne, c++, r.nom.c_str(), nullptr);
    for (const auto& m : r.modes) {
      // A missing result leaves the cell blank rather than 0, except in a complete record whose
      // build failed, where the score is written.
      if (m.present || (!r.construit && r.complet))
        worksheet_write_number(f, ligne, c, static_cast<double>(m.score), nullptr);
      // Advances even past a blank cell, or later scores would slide under the wrong heading.
      ++c;
    }
    if (r.complet) {
      worksheet_write_number(f, ligne, c, static_cast<double>(r.total), nullptr);
      worksheet_write_number(f, ligne, c + 1, r.note, nullptr);
    }
    // c has not moved since the scores, so the verdicts land in their column whether or not total
    // and note were written.
    worksheet_write_string(f, ligne, c + 2, r.verdicts.c_str(), nullptr);
    ++ligne;
  }
}

void feuille_du_mode(lxw_workbook* classeur, lxw_format* gras, const std::vector<Releve>& classe,
                     int mode) {
  lxw_worksheet* f = workbook_add_worksheet(classeur, ("Mode " + std::to_string(mode)).c_str());
  const char* entetes[] = {"identifiant", "nom", "score", "verdict", "diagnostic"};
  for (Colonne c = 0; c < 5; ++c) worksheet_write_string(f, 0, c, entetes[c], gras);
  worksheet_freeze_panes(f, 1, 0);
  worksheet_set_column(f, 4, 4, 100, nullptr);
  lxw_row_t ligne = 1;
  for (const auto& r : classe) {
    for (const auto& m : r.modes) {
      // The row advances only for a matching mode, so a student without it leaves no gap.
      if (m.mode != mode) continue;
      worksheet_write_string(f, ligne, 0, r.identifiant.c_str(), nullptr);
      worksheet_write_string(f, ligne, 1, r.nom.c_str(), nullptr);
      if (m.present) worksheet_write_number(f, ligne, 2, static_cast<double>(m.score), nullptr);
      worksheet_write_string(f, ligne, 3,
                             (r.construit ? verdict_du_mode(m) : r.construction).c_str(), nullptr);
      worksheet_write_string(f, ligne, 4, m.diagnostic.c_str(), nullptr);
      ++ligne;
    }
  }
}

}  // namespace

bool sait_ecrire_xlsx() { return true; }

bool ecrit_notes_xlsx(const std::filesystem::path& chemin, const std::vector<Releve>& classe,
                      const std::vector<int>& modes) {
  // The temporary file sits beside its target, so the rename stays within one file system.
  const std::filesystem::path temporaire = chemin.string() + ".en-cours";
  lxw_workbook* classeur = workbook_new(temporaire.c_str());
  if (!classeur) return false;
  // The format belongs to the workbook, which frees it on closing.
  lxw_format* gras = workbook_add_format(classeur);
  format_set_bold(gras);
  feuille_des_notes(classeur, gras, classe, modes);
  for (int m : modes) feuille_du_mode(classeur, gras, classe, m);
  std::error_code e;
  // The library assembles the file on closing, so write errors surface here; the workbook is
  // released even on failure, and only the partial file remains to be removed.
  if (workbook_close(classeur) != LXW_NO_ERROR) {
    std::filesystem::remove(temporaire, e);
    return false;
  }
  std::filesystem::rename(temporaire, chemin, e);
  return !e;
}

#else

bool sait_ecrire_xlsx() { return false; }

bool ecrit_notes_xlsx(const std::filesystem::path&, const std::vector<Releve>&,
                      const std::vector<int>&) {
  // Returns true although nothing is written; sait_ecrire_xlsx tells whether a file can be
  // expected.
  return true;
}

#endif
