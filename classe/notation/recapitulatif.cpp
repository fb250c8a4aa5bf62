/*
 * Rebuilds the class summary from what is on disk, then turns it into the shared files. No running
 * state is kept between calls, so it can be repeated during grading and once more at the end.
 */
#include "classe/notation/recapitulatif.h"

#include "classe/sorties/gradescope.h"
#include "classe/sorties/notes_csv.h"
#include "classe/sorties/notes_xlsx.h"
#include "classe/sorties/page_classe.h"

Recapitulatif recapitule(const fs::path& resultats, const std::vector<Rendu>& rendus,
                         const std::vector<Tache>& taches, const Configuration& c) {
  Recapitulatif r;
  r.bareme = bareme_en_texte(c.bareme);
  std::error_code e;
  r.similitude = fs::exists(resultats / "similitude.html", e);
  for (const auto& rendu : rendus)
    r.classe.push_back(releve_de(resultats, rendu, c.modes, c.bareme));
  // The number shown is the position in the full task list, the one a single task is launched
  // with.
  for (std::size_t n = 0; n < taches.size(); ++n) {
    if (!tache_faite(resultats, taches[n]))
      r.manquantes.push_back("tâche " + std::to_string(n) + " : " + taches[n].identifiant +
                             ", mode " + std::to_string(taches[n].mode));
  }
  return r;
}

bool ecrit_fichiers_de_classe(const fs::path& resultats, const Recapitulatif& r,
                              const std::vector<int>& modes, bool results_json) {
  bool ok = true;
  if (results_json) {
    for (const auto& releve : r.classe) {
      // Same lock as the tasks take, so a results.json is not written by both at once.
      Verrou verrou(dossier_eleve(resultats, releve.identifiant) / ".verrou");
      ok = ecrit_results_json(resultats, releve) && ok;
    }
  }
  // The call stands before "&& ok" so that an earlier failure does not stop the remaining files
  // from being written.
  ok = ecrit_atomiquement(resultats / "notes.csv", notes_csv(r.classe, modes)) && ok;
  ok = ecrit_notes_xlsx(resultats / "notes.xlsx", r.classe, modes) && ok;
  return ecrit_atomiquement(resultats / "classe.html",
                            page_classe(r.classe, modes, r.bareme, r.similitude)) &&
         ok;
}
