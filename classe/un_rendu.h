// Un seul rendu noté hors d'une classe, là où un correcteur automatique le
// dépose (Gradescope, PrairieLearn) : copié dans un dossier de travail privé,
// puis reconnu, construit et joué comme dans une classe, mode après mode.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "releve.h"
#include "tache.h"

// L'identifiant du rendu dans le dossier de travail.
extern const char* const IDENTIFIANT_DU_RENDU;

// Note soumission (un dossier) avec la configuration donnée, dans travail
// (créé, 0700). apres_chaque_mode reçoit le relevé à jour après la
// construction et après chaque mode. nullopt et erreur si rien n'a pu être
// fait (dossier de travail impossible, rendu trop gros).
std::optional<Releve> note_un_rendu(const fs::path& soumission, Configuration c, const fs::path& travail,
                                    const std::function<void(const Releve&)>& apres_chaque_mode,
                                    std::string* erreur);

// Le palier de confinement qu'a dit le rapport d'un mode (« bubblewrap »,
// « sans_espaces_de_noms ») ; vide si inconnu.
std::string palier_du_rendu(const fs::path& travail, int mode);
