/*
 * Grades one submission as a class of one, and keeps an output file up to date meanwhile.
 * note_un_rendu copies the submission under travail/rendus, prepares it, then runs its tasks in
 * turn, rereading the record from travail/resultats after each. note_pour_un_correcteur supplies a
 * temporary folder and turns each record, or the reason for a failure, into the file's text.
 * palier_du_rendu reads those same results, so it must be called while travail still exists.
 */
#include "classe/plateformes/un_rendu.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "classe/construction/confinement.h"
#include "classe/notation/preparation.h"
#include "classe/plateformes/options_classe.h"
#include "confinement/boite.h"

const char* const IDENTIFIANT_DU_RENDU = "rendu";

namespace {

fs::path resultats_de(const fs::path& travail) { return travail / "resultats"; }

}  // namespace

std::optional<Releve> note_un_rendu(const fs::path& soumission, Configuration c,
                                    const fs::path& travail,
                                    const std::function<void(const Releve&)>& apres_chaque_mode,
                                    std::string* erreur) {
  std::error_code e;
  const fs::path rendu = travail / "rendus" / IDENTIFIANT_DU_RENDU;
  fs::create_directories(rendu, e);
  fs::permissions(travail, fs::perms::owner_all, e);
  if (e) {
    *erreur = "dossier de travail impossible : " + travail.string();
    return std::nullopt;
  }
  // Une copie à nous : rien de ce que le rendu contient (lien, tube,
  // périphérique) ne nous mène ailleurs.
  const Copie copie = copie_arbre(soumission, rendu, PLAFOND_BOITE);
  if (!copie.reussie) {
    *erreur = copie.trop_gros ? "rendu trop gros (" + plafond_en_clair(PLAFOND_BOITE) + " au plus)"
                              : "rendu illisible : " + soumission.string();
    return std::nullopt;
  }
  // c is passed by value, so pointing it at the private copy leaves the caller's configuration
  // alone.
  c.rendus = travail / "rendus";
  const fs::path resultats = resultats_de(travail);
  const auto preparation = prepare(c, resultats, Refaire{}, erreur);
  // One folder was placed in rendus, so any other count is a failure; a message already set by
  // prepare wins over the general one.
  if (!preparation || preparation->rendus.size() != 1) {
    if (erreur->empty()) *erreur = "rendu introuvable";
    return std::nullopt;
  }
  const Rendu& r = preparation->rendus.front();
  for (const auto& t : preparation->taches) {
    std::string probleme;
    execute_tache(resultats, c, t, &probleme);
    apres_chaque_mode(releve_de(resultats, r, c.modes, c.bareme));
  }
  return releve_de(resultats, r, c.modes, c.bareme);
}

int note_pour_un_correcteur(const Configuration& c, const fs::path& soumission,
                            const fs::path& fichier, const FormatDuCorrecteur& format) {
  // The only failure that returns CLASSE_IMPOSSIBLE: later refusals are told inside fichier, with
  // 0 returned.
  if (!ecrit_atomiquement(fichier, format.provisoire)) {
    std::cerr << "brevano-classe : impossible d'écrire « " << fichier.string() << " »\n";
    return CLASSE_IMPOSSIBLE;
  }
  if (const std::string refus = confinement_possible(accepte_le_palier_reduit(c)); !refus.empty()) {
    ecrit_atomiquement(fichier, format.impossible("confinement impossible : " + refus));
    return 0;
  }
  // mkdtemp replaces the X's in place, so this has to be a writable array.
  char modele[] = "/tmp/brevano-correcteur-XXXXXX";
  if (!mkdtemp(modele)) {
    ecrit_atomiquement(fichier, format.impossible("dossier de travail impossible dans /tmp"));
    return 0;
  }
  const fs::path travail = modele;
  std::string erreur;
  const auto ecrit = [&](const Releve& r) {
    ecrit_atomiquement(fichier, format.releve(r, travail));
  };
  const auto releve = note_un_rendu(soumission, c, travail, ecrit, &erreur);
  // The last record must be written before travail is deleted, since format.releve receives that
  // path.
  if (releve)
    ecrit(*releve);
  else
    ecrit_atomiquement(fichier, format.impossible(erreur));
  supprime_arbre(travail);
  return 0;
}

std::string palier_du_rendu(const fs::path& travail, int mode) {
  // false turns off exceptions: text that does not parse gives a value that is not an object,
  // hence the empty string.
  const auto rapport = nlohmann::json::parse(
      lit_fichier(dossier_mode(resultats_de(travail), IDENTIFIANT_DU_RENDU, mode) / "rapport.json"),
      nullptr, false);
  if (!rapport.is_object()) return "";
  const auto palier =
      rapport.value("protections", nlohmann::json::object()).value("palier", nlohmann::json());
  return palier.is_string() ? palier.get<std::string>() : "";
}
