#include "classe/notation/preparation.h"

#include <unistd.h>

namespace {

// Le dossier d'un élève correspond-il encore à son rendu ? Sinon (rendu
// modifié, ou --refaire), on repart de zéro pour lui.
void accorde_au_rendu(const fs::path& resultats, const Rendu& r, const Refaire& refaire) {
  const fs::path eleve = dossier_eleve(resultats, r.identifiant);
  const std::string actuelle = empreinte(r.chemin);
  std::error_code e;
  if (refaire.concerne(r.identifiant) || lit_fichier(eleve / "empreinte") != actuelle + "\n") {
    // Renommé d'abord : une coupure en plein effacement ne laisse pas un
    // dossier à moitié vide qui passerait pour noté.
    const fs::path corbeille = dossier_en_cours(eleve);
    fs::rename(eleve, corbeille, e);
    fs::remove_all(corbeille, e);
    fs::create_directories(eleve, e);
    ecrit_atomiquement(eleve / "empreinte", actuelle + "\n");
  }
  nettoie_les_restes(eleve);
}

}  // namespace

std::vector<Tache> taches_de(const std::vector<Rendu>& rendus, const std::vector<int>& modes) {
  std::vector<Tache> taches;
  for (const auto& r : rendus) {
    if (r.genre == Genre::inconnu) continue;
    for (int m : modes) taches.push_back({m, r.identifiant, r.entree});
  }
  return taches;
}

std::optional<Preparation> prepare(const Configuration& configuration, const fs::path& resultats,
                                   const Refaire& refaire, std::string* erreur) {
  std::error_code e;
  if (!fs::is_directory(configuration.rendus, e)) {
    *erreur = "le dossier des rendus « " + configuration.rendus.string() + " » est illisible";
    return std::nullopt;
  }
  fs::create_directories(resultats, e);
  // Les résultats (programmes construits, journaux, notes) ne regardent
  // que l'enseignant : nul autre utilisateur de la machine n'y entre.
  fs::permissions(resultats, fs::perms::owner_all, e);
  if (e || access(resultats.c_str(), W_OK) != 0) {
    *erreur = "impossible d'écrire dans « " + resultats.string() + " »";
    return std::nullopt;
  }
  nettoie_les_restes(resultats);
  Preparation p;
  p.rendus = liste_des_rendus(configuration.rendus, resultats);
  for (const auto& r : p.rendus) accorde_au_rendu(resultats, r, refaire);
  p.taches = taches_de(p.rendus, configuration.modes);
  if (!ecrit_configuration(resultats, configuration) || !ecrit_taches(resultats, p.taches)) {
    *erreur = "impossible d'écrire la liste des tâches dans « " + resultats.string() + " »";
    return std::nullopt;
  }
  return p;
}
