#include "classe/depot/depot.h"

#include <algorithm>
#include <sstream>

#include "classe/depot/archives.h"
#include "classe/depot/disposition.h"
#include "classe/depot/moodle.h"
#include "confinement/boite.h"
#include "terminal/echappement.h"

namespace {

// Le zip d'une classe entière : bien plus qu'un rendu, pas sans fin.
constexpr Plafond PLAFOND_CLASSE{4ULL * 1024 * MIO, 200000};
const char* const FICHIER_DES_PARTICIPANTS = ".participants.tsv";

// Une cellule du fichier des participants : ni tabulation ni fin de ligne.
std::string cellule(std::string texte) {
  for (char& c : texte)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return texte;
}

std::vector<fs::path> entrees_triees(const fs::path& dossier) {
  std::vector<fs::path> liste;
  std::error_code e;
  for (const auto& x : fs::directory_iterator(dossier, e)) liste.push_back(x.path());
  std::sort(liste.begin(), liste.end());
  return liste;
}

bool disposition_de_moodle(const fs::path& dossier) {
  const auto liste = entrees_triees(dossier);
  return std::any_of(liste.begin(), liste.end(), [](const fs::path& p) {
    return nom_moodle(p.filename().string()).has_value();
  });
}

// Les archives qu'un élève a déposées à la racine de son dossier, déballées
// à leur place ; faux si l'une dépasse le plafond d'un rendu.
bool deballe_les_archives(const fs::path& dossier, std::vector<std::string>& notes,
                          const std::string& qui) {
  for (const auto& p : entrees_triees(dossier)) {
    std::error_code e;
    if (!fs::is_regular_file(fs::symlink_status(p, e)) || !est_une_archive(p)) continue;
    const Deballage d = deballe(p, dossier, PLAFOND_BOITE);
    fs::remove(p, e);
    if (d.trop_gros) return false;
    if (!d.reussi) notes.push_back(qui + " : " + d.probleme);
    for (const auto& ignoree : d.ignorees)
      notes.push_back(qui + " : ignoré dans l'archive : " + ignoree);
  }
  return true;
}

// Ramène la disposition de Moodle dans destination : un dossier par
// participant.
Depot ramene(const fs::path& source, const fs::path& destination) {
  Depot depot{destination, {}};
  std::map<std::string, Participant> vus;
  std::map<std::string, bool> a_un_fichier;
  std::map<std::string, std::string> en_double;  // participant → le refus qui le dit
  for (const auto& p : entrees_triees(source)) {
    const std::string entree = p.filename().string();
    const auto n = nom_moodle(entree);
    if (!n) {
      if (entree[0] != '.')
        depot.notes.push_back("ignoré : « " + controles_visibles(entree) +
                              " » n'est pas un rendu de Moodle");
      continue;
    }
    // Le nom complet vient de l'élève (son profil) : montré, jamais interprété.
    const std::string nom = controles_visibles(n->nom);
    Participant& participant = vus[n->participant];
    if (en_double.count(n->participant)) continue;
    if (!participant.nom.empty() && participant.nom != nom) {
      // Deux élèves sous un même identifiant : rien ne dit à qui est quoi,
      // aucun des deux n'est noté.
      en_double[n->participant] = "identifiant de participant en double (" + n->participant +
                                  ") : « " + participant.nom + " » et « " + nom +
                                  " » ; corrigez le dépôt de Moodle";
      depot.notes.push_back(en_double[n->participant]);
      continue;
    }
    participant.nom = nom;
    const fs::path dossier = destination / n->participant;
    std::error_code e;
    fs::create_directories(dossier, e);
    if (n->greffon != "file") {
      depot.notes.push_back(nom + " (" + n->participant + ") : rendu « " +
                            controles_visibles(n->greffon) + " » ignoré (texte en ligne)");
      continue;
    }
    a_un_fichier[n->participant] = true;
    // Un dossier (« …_file » ou « …_file_ ») : son contenu ; un fichier à
    // plat : lui, sous le nom que l'élève lui avait donné.
    const bool en_dossier = fs::is_directory(fs::symlink_status(p, e));
    const Copie c = copie_arbre(p, dossier, PLAFOND_BOITE, nullptr, en_dossier ? "" : n->fichier);
    if (c.trop_gros)
      participant.refus = "rendu trop gros (" + plafond_en_clair(PLAFOND_BOITE) + " au plus)";
  }
  std::string tableau;
  for (auto& [numero, participant] : vus) {
    const std::string qui = participant.nom + " (" + numero + ")";
    if (participant.refus.empty() && !deballe_les_archives(destination / numero, depot.notes, qui))
      participant.refus =
          "rendu trop gros (" + plafond_en_clair(PLAFOND_BOITE) + " au plus, une fois déballé)";
    if (!a_un_fichier[numero]) participant.refus = "rendu non reconnu : texte en ligne seulement";
    if (en_double.count(numero)) participant.refus = en_double[numero];
    tableau += numero + '\t' + cellule(participant.nom) + '\t' + cellule(participant.refus) + '\n';
  }
  ecrit_atomiquement(destination / FICHIER_DES_PARTICIPANTS, tableau);
  return depot;
}

// Un dossier de rendus où des élèves ont rendu une archive (« alice.zip ») :
// recopié dans destination, chaque archive déballée dans un dossier à son
// nom (« alice/ »). Le dossier donné n'est jamais modifié.
Depot deballe_les_rendus(const fs::path& source, const fs::path& destination) {
  Depot depot{destination, {}};
  std::error_code e;
  std::string refus;  // le fichier des participants : ceux qu'on n'a pas pu recopier
  for (const auto& p : entrees_triees(source)) {
    const std::string nom = p.filename().string();
    if (nom[0] == '.') continue;
    const bool archive = fs::is_regular_file(fs::symlink_status(p, e)) && est_une_archive(p);
    if (!archive) {
      // Un dossier : son contenu dans un dossier du même nom, les archives
      // que l'élève y a mises déballées comme dans le zip de Moodle ; un
      // fichier : lui.
      const bool dossier = fs::is_directory(fs::symlink_status(p, e));
      if (dossier) fs::create_directory(destination / nom, e);
      if (copie_arbre(p, dossier ? destination / nom : destination, PLAFOND_BOITE).trop_gros)
        refus += (dossier ? nom : fs::path(nom).stem().string()) + "\t\trendu trop gros (" +
                 plafond_en_clair(PLAFOND_BOITE) + " au plus)\n";
      else if (dossier &&
               !deballe_les_archives(destination / nom, depot.notes, controles_visibles(nom)))
        refus += nom + "\t\trendu trop gros (" + plafond_en_clair(PLAFOND_BOITE) +
                 " au plus, une fois déballé)\n";
      continue;
    }
    // « alice.tar.gz » → « alice »
    std::string eleve = nom.substr(0, nom.find('.'));
    if (eleve.empty()) eleve = nom;
    const fs::path dossier = destination / eleve;
    if (fs::exists(fs::symlink_status(dossier, e))) {
      depot.notes.push_back(controles_visibles(nom) + " : ignoré, « " + controles_visibles(eleve) +
                            " » existe déjà");
      continue;
    }
    fs::create_directories(dossier, e);
    const Deballage d = deballe(p, dossier, PLAFOND_BOITE);
    if (d.trop_gros)
      depot.notes.push_back(controles_visibles(eleve) + " : archive trop grosse (" +
                            plafond_en_clair(PLAFOND_BOITE) + " au plus)");
    else if (!d.reussi)
      depot.notes.push_back(controles_visibles(eleve) + " : " + d.probleme);
    for (const auto& ignoree : d.ignorees)
      depot.notes.push_back(controles_visibles(eleve) + " : ignoré dans l'archive : " + ignoree);
    if (d.trop_gros)
      refus += eleve + "\t\trendu trop gros (" + plafond_en_clair(PLAFOND_BOITE) +
               " au plus, une fois déballé)\n";
  }
  ecrit_atomiquement(destination / FICHIER_DES_PARTICIPANTS, refus);
  return depot;
}

// Une archive d'élève : à la racine du dossier des rendus (« alice.zip »),
// ou à la racine du dossier d'un élève (« alice/rendu.zip »).
bool contient_des_archives(const fs::path& dossier, bool et_ceux_des_eleves = true) {
  const auto liste = entrees_triees(dossier);
  std::error_code e;
  return std::any_of(liste.begin(), liste.end(), [&](const fs::path& p) {
    if (p.filename().string()[0] == '.') return false;
    const auto statut = fs::symlink_status(p, e);
    if (fs::is_regular_file(statut)) return est_une_archive(p);
    return et_ceux_des_eleves && fs::is_directory(statut) && contient_des_archives(p, false);
  });
}

}  // namespace

std::optional<Depot> prepare_le_depot(const fs::path& donne, const fs::path& resultats,
                                      std::string* erreur) {
  std::error_code e;
  fs::path source = donne;
  std::vector<std::string> notes;
  if (fs::is_regular_file(fs::symlink_status(donne, e)) && est_une_archive(donne)) {
    source = resultats / "depot-archive";
    supprime_arbre(source);
    fs::create_directories(source, e);
    const Deballage d = deballe(donne, source, PLAFOND_CLASSE);
    if (!d.reussi) {
      *erreur = d.trop_gros ? "archive « " + donne.string() + " » trop grosse (" +
                                  plafond_en_clair(PLAFOND_CLASSE) + " au plus)"
                            : d.probleme;
      return std::nullopt;
    }
    for (const auto& ignoree : d.ignorees) notes.push_back("ignoré dans l'archive : " + ignoree);
  }
  if (!fs::is_directory(source, e)) {
    *erreur = "le dossier des rendus « " + donne.string() + " » est illisible";
    return std::nullopt;
  }
  const bool moodle = disposition_de_moodle(source);
  if (!moodle && !contient_des_archives(source)) return Depot{source, notes};
  const fs::path destination = resultats / "depot";
  supprime_arbre(destination);
  fs::create_directories(destination, e);
  Depot depot = moodle ? ramene(source, destination) : deballe_les_rendus(source, destination);
  depot.notes.insert(depot.notes.begin(), notes.begin(), notes.end());
  return depot;
}

std::map<std::string, Participant> participants(const fs::path& rendus) {
  std::map<std::string, Participant> liste;
  std::istringstream tableau(lit_fichier(rendus / FICHIER_DES_PARTICIPANTS));
  for (std::string ligne; std::getline(tableau, ligne);) {
    const auto t1 = ligne.find('\t'), t2 = ligne.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    liste[ligne.substr(0, t1)] = {ligne.substr(t1 + 1, t2 - t1 - 1), ligne.substr(t2 + 1)};
  }
  return liste;
}
