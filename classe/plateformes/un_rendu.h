// Un seul rendu noté hors d'une classe, là où un correcteur automatique le
// dépose (Gradescope, PrairieLearn) : copié dans un dossier de travail privé,
// puis reconnu, construit et joué comme dans une classe, mode après mode.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "classe/notation/etats_de_sortie.h"
#include "classe/notation/tache.h"
#include "classe/releves/releve.h"

// L'identifiant du rendu dans le dossier de travail.
extern const char* const IDENTIFIANT_DU_RENDU;

// Note soumission (un dossier) avec la configuration donnée, dans travail
// (créé, 0700). apres_chaque_mode reçoit le relevé à jour après la
// construction et après chaque mode. nullopt et erreur si rien n'a pu être
// fait (dossier de travail impossible, rendu trop gros).
std::optional<Releve> note_un_rendu(const fs::path& soumission, Configuration c,
                                    const fs::path& travail,
                                    const std::function<void(const Releve&)>& apres_chaque_mode,
                                    std::string* erreur);

// Ce qu'un correcteur automatique veut lire dans son results.json, à
// chaque étape.
struct FormatDuCorrecteur {
  std::string provisoire;  // écrit d'abord : le correcteur peut couper à tout moment
  std::function<std::string(const std::string& raison)> impossible;
  std::function<std::string(const Releve& r, const fs::path& travail)> releve;
};

// Note soumission dans un dossier de travail privé de /tmp (supprimé
// ensuite) et tient fichier à jour : le provisoire, puis le relevé après
// chaque mode, ou ce qui a rendu la notation impossible. 0 dès que fichier
// est écrit ; sinon CLASSE_IMPOSSIBLE, le message sur l'erreur standard.
int note_pour_un_correcteur(const Configuration& c, const fs::path& soumission,
                            const fs::path& fichier, const FormatDuCorrecteur& format);

// Le palier de confinement qu'a dit le rapport d'un mode (« bubblewrap »,
// « sans_espaces_de_noms ») ; vide si inconnu.
std::string palier_du_rendu(const fs::path& travail, int mode);
