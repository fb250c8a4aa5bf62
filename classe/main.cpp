// brevano-classe : note toute une classe avec brevano-duel.
//   brevano-classe note [options] <rendus> <resultats>   (voir --help)
#include <csignal>
#include <iostream>
#include <tuple>

#include "classe/construction/confinement.h"
#include "classe/depot/depot.h"
#include "classe/ligne_de_commande.h"
#include "classe/notation/notation.h"
#include "classe/notation/preparation.h"
#include "classe/notation/recapitulatif.h"
#include "classe/plateformes/autograder.h"
#include "classe/plateformes/prairielearn.h"
#include "classe/plateformes/retours_moodle.h"
#include "classe/similitude/similitudes_de_la_classe.h"
#include "terminal/echappement.h"

namespace {

int impossible(const std::string& raison) {
  std::cerr << "brevano-classe : " << controles_visibles(raison) << '\n';
  return CLASSE_IMPOSSIBLE;
}

// Le dépôt donné (dossier ou archive, de Moodle ou non), prêt à noter ;
// ce qui en a été ignoré est dit. nullopt : message déjà écrit.
std::optional<Depot> depose(const fs::path& rendus, const fs::path& resultats) {
  std::error_code e;
  fs::create_directories(resultats, e);
  fs::permissions(resultats, fs::perms::owner_all, e);
  std::string erreur;
  auto depot = prepare_le_depot(rendus, resultats, &erreur);
  if (!depot) {
    impossible(erreur);
    return std::nullopt;
  }
  for (const auto& note : depot->notes)
    std::cerr << "brevano-classe : " << controles_visibles(note) << '\n';
  return depot;
}

std::string liste_en_texte(const std::vector<fs::path>& chemins) {
  std::string texte;
  for (const fs::path& c : chemins)
    texte += (texte.empty() ? "" : ", ") + controles_visibles(c.string());
  return texte.empty() ? "aucun" : texte;
}

// Les réglages de la similitude (--modele, --archive) font partie des
// résultats, comme le barème : gardés dans configuration.json, repris par
// chaque commande suivante tant que d'autres ne sont pas donnés, et tout
// changement est dit. Rend les réglages en vigueur, absolus.
void reglages_de_similitude(OptionsClasse& o, const fs::path& resultats) {
  std::error_code e;
  const auto absolus = [&e](const std::vector<std::string>& v) {
    std::vector<fs::path> a;
    for (const auto& c : v) a.push_back(fs::absolute(c, e).lexically_normal());
    return a;
  };
  Configuration& c = o.configuration;
  const auto lue = lit_configuration(resultats);
  c.modeles = o.modeles.empty() && lue ? lue->modeles : absolus(o.modeles);
  c.archives = o.archives.empty() && lue ? lue->archives : absolus(o.archives);
  if (!lue || (lue->modeles == c.modeles && lue->archives == c.archives)) return;
  for (const auto& [nom, avant, apres] :
       {std::tuple{"code de départ donné", &lue->modeles, &c.modeles},
        std::tuple{"archives", &lue->archives, &c.archives}})
    if (*avant != *apres)
      std::cerr << "brevano-classe : similitude, " << nom << " : " << liste_en_texte(*avant)
                << " → " << liste_en_texte(*apres) << '\n';
  Configuration gardee = *lue;
  gardee.modeles = c.modeles;
  gardee.archives = c.archives;
  if (!ecrit_configuration(resultats, gardee))
    std::cerr << "brevano-classe : impossible d'écrire dans « " << resultats.string() << " »\n";
}

DemandeDeSimilitude demande_de_similitude(const OptionsClasse& o, const fs::path& rendus,
                                          const fs::path& sortie) {
  return {rendus, sortie, o.configuration.modeles, o.configuration.archives};
}

// Le barème fait partie des résultats : gardé d'une commande à l'autre
// (note, taches, bilan, moodle, une reprise) tant qu'un autre n'est pas
// donné (--bareme, --plein ou --sur : un barème entier), et tout changement
// est dit.
Bareme bareme_en_vigueur(const OptionsClasse& o, const fs::path& resultats) {
  const auto lue = lit_configuration(resultats);
  const Bareme garde = lue ? lue->bareme : Bareme{};
  const Bareme b = o.bareme_donne ? o.configuration.bareme : garde;
  if (lue && !(b == garde)) {
    std::cerr << "brevano-classe : barème : " << bareme_en_texte(garde) << " → "
              << bareme_en_texte(b) << '\n';
    Configuration c = *lue;
    c.bareme = b;
    if (!ecrit_configuration(resultats, c))
      std::cerr << "brevano-classe : impossible d'écrire dans « " << resultats.string() << " »\n";
  }
  return b;
}

// Un barème donné ici remplace celui de la notation : les notes se
// recalculent sans rien rejouer.
int fais_le_bilan(const OptionsClasse& options, const fs::path& rendus, const fs::path& resultats) {
  Configuration c = options.configuration;
  c.modes = {1, 2, 3, 4, 5};
  std::error_code e;
  fs::path a_noter;
  if (const auto lue = lit_configuration(resultats)) {
    // Le dépôt tel que les tâches l'ont lu (ramené de Moodle, déballé) : on
    // n'y touche pas, des tâches peuvent encore le lire.
    if (fs::is_directory(lue->rendus, e)) a_noter = lue->rendus;
    const Bareme donne = c.bareme;
    c = *lue;
    if (options.bareme_donne) {
      c.bareme = donne;
      if (!ecrit_configuration(resultats, c))
        return impossible("impossible d'écrire dans « " + resultats.string() + " »");
    }
  }
  if (a_noter.empty()) {
    const auto depot = depose(rendus, resultats);
    if (!depot) return CLASSE_IMPOSSIBLE;
    a_noter = depot->rendus;
  }
  const auto liste = liste_des_rendus(a_noter, resultats);
  for (const auto& r : liste) fs::create_directories(dossier_eleve(resultats, r.identifiant), e);
  // La liste écrite à la préparation fait foi : ses numéros sont ceux des
  // tâches lancées.
  std::vector<Tache> taches = lit_taches(resultats);
  if (taches.empty()) taches = taches_de(liste, c.modes);
  const Recapitulatif r = recapitule(resultats, liste, taches, c);
  if (!ecrit_fichiers_de_classe(resultats, r, c.modes, true))
    return impossible("impossible d'écrire dans « " + resultats.string() + " »");
  for (const auto& m : r.manquantes) std::cout << "manque " << m << '\n';
  std::cerr << "brevano-classe : " << r.classe.size() << " rendus, " << r.manquantes.size()
            << " tâches manquantes ; notes dans " << (resultats / "notes.csv").string() << '\n';
  return r.manquantes.empty() ? 0 : CLASSE_INCOMPLETE;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string erreur;
  auto options = lit_options_classe(argc, argv, &erreur);
  if (!options) {
    if (erreur.empty()) {
      std::cout << AIDE_CLASSE;
      return 0;
    }
    std::cerr << "brevano-classe : " << erreur << "\n\n" << AIDE_CLASSE;
    return CLASSE_USAGE;
  }
  if (options->commande == "version") {
    std::cout << "brevano-classe " BREVANO_VERSION "\n";
    return 0;
  }
  std::signal(SIGPIPE, SIG_IGN);
  if (options->commande == "tache") return fais_la_tache(options->chemins[0], options->numero);

  if (options->commande == "moodle" || options->commande == "note" ||
      options->commande == "taches" || options->commande == "bilan") {
    options->configuration.bareme = bareme_en_vigueur(*options, options->chemins[1]);
    options->bareme_donne = true;
  }
  if (options->commande == "note" || options->commande == "taches" ||
      options->commande == "similitude")
    reglages_de_similitude(*options, options->chemins[1]);
  if (options->commande == "moodle")
    return rends_a_moodle(*options, options->chemins[0], options->chemins[1], options->chemins[2]);
  if (options->commande == "gradescope") return ecrit_l_autograder(*options, options->chemins[0]);
  if (options->commande == "gradescope-note")
    return note_pour_gradescope(*options, options->chemins[0], options->chemins[1],
                                options->chemins[2]);
  if (options->commande == "prairielearn")
    return note_pour_prairielearn(*options, options->chemins[0], options->chemins[1]);

  const fs::path rendus = options->chemins[0], resultats = options->chemins[1];
  if (options->commande == "bilan") return fais_le_bilan(*options, rendus, resultats);

  // Préparer seulement (taches) ne lance rien : le confinement se vérifie là
  // où les tâches tourneront.
  if (options->commande == "note") {
    if (const std::string refus =
            confinement_possible(accepte_le_palier_reduit(options->configuration));
        !refus.empty())
      return impossible("confinement impossible : " + refus);
  }
  std::error_code e;
  const auto depot = depose(rendus, resultats);
  if (!depot) return CLASSE_IMPOSSIBLE;
  if (options->commande == "similitude")
    return fais_les_similitudes(demande_de_similitude(*options, depot->rendus, resultats))
               ? 0
               : CLASSE_IMPOSSIBLE;
  options->configuration.rendus = fs::absolute(depot->rendus, e).lexically_normal();
  const auto preparation =
      prepare(options->configuration, fs::absolute(resultats, e), options->refaire, &erreur);
  if (!preparation) return impossible(erreur);
  if (options->commande == "taches") {
    std::cout << preparation->taches.size() << '\n';
    return 0;
  }
  // Avant la notation, le code (la page de la classe, écrite à sa fin, y
  // renvoie) ; après, les parties jouées aussi.
  const auto similitudes =
      demande_de_similitude(*options, depot->rendus, fs::absolute(resultats, e));
  if (!options->sans_similitude) fais_les_similitudes(similitudes);
  const int etat = note_la_classe(options->configuration, options->paralleles,
                                  fs::absolute(resultats, e), *preparation);
  if (!options->sans_similitude && etat < 128) fais_les_similitudes(similitudes);
  return etat;
}
