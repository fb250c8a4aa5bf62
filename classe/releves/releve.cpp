/*
 * Rebuilds a student's record from the files under resultats, without running anything. releve_de
 * first reads the build; only a successful one leads to resultat, which reads a mode's
 * rapport.json, and the scale then turns the score into points. Verdicts are gathered along the
 * way, and complet says whether results are still awaited. compte_des_verdicts works on finished
 * records, so it relies on construit, complet and en_clair as releve_de left them.
 */
#include "classe/releves/releve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "classe/construction/construction.h"
#include "confinement/cage.h"

using json = nlohmann::json;

namespace {

bool est_un_questionnaire(int mode) { return mode >= 1 && mode <= 3; }

// Removes the prefix only at the start of a line; each line ends in a newline on the way out, even
// if the last one had none.
std::string sans_prefixe(const std::string& bilan) {
  const std::string prefixe = "brevano-duel : ";
  std::string texte;
  std::size_t debut = 0;
  while (debut < bilan.size()) {
    auto fin = bilan.find('\n', debut);
    if (fin == std::string::npos) fin = bilan.size();
    std::string ligne = bilan.substr(debut, fin - debut);
    if (ligne.rfind(prefixe, 0) == 0) ligne.erase(0, prefixe.size());
    texte += ligne + '\n';
    debut = fin + 1;
  }
  return texte;
}

ResultatMode resultat(const fs::path& resultats, const std::string& identifiant, int mode) {
  ResultatMode r;
  r.mode = mode;
  r.score_max = est_un_questionnaire(mode) ? 90601 : 990000;
  const json j = json::parse(
      lit_fichier(dossier_mode(resultats, identifiant, mode) / "rapport.json"), nullptr, false);
  if (!j.is_object()) return r;
  // Un rapport d'une autre main (type inattendu) compte comme absent.
  const ResultatMode absent = r;
  // value() throws when a key is there with another type, for instance a numeric verdict; the
  // catch then returns the copy taken before, so a score already read does not survive.
  try {
    if (j.contains("score") && j["score"].is_number_integer())
      r.score = j["score"].get<long long>();
    r.verdict = j.value("verdict", "");
    r.bilan = sans_prefixe(j.value("bilan", ""));
    if (j.contains("duree_s") && j["duree_s"].is_number()) r.duree_s = j["duree_s"].get<double>();
    if (j.contains("diagnostic") && j["diagnostic"].is_object())
      r.diagnostic = j["diagnostic"].value("phrase", "");
    if (j.contains("protections") && j["protections"].is_object() &&
        j["protections"].value("palier", json()).is_string())
      r.palier = j["protections"]["palier"].get<std::string>();
  } catch (const json::exception&) {
    return absent;
  }
  r.present = true;
  r.en_clair = verdict_en_clair(r.verdict);
  std::error_code e;
  r.revue = fs::exists(dossier_mode(resultats, identifiant, mode) / "revue.html", e);
  return r;
}

// « 722 réponses fausses » : un questionnaire noté vaut un point par bonne
// réponse, 301 en mode 3.
std::string reponses_fausses(int mode, long long score) {
  // Mode 1 with 89879: 90601 - 89879 = 722 wrong answers. Mode 3 with 90300: 301 / 301 = 1.
  const long long fausses = (90601 - score) / (mode == 3 ? 301 : 1);
  return std::to_string(fausses) + (fausses > 1 ? " réponses fausses" : " réponse fausse");
}

// Ce que l'élève lit d'abord d'un journal de compilateur : son début.
std::string premieres_lignes(const std::string& texte, int nombre) {
  // fin moves past one newline per turn; a text with fewer lines than nombre is returned whole.
  std::size_t fin = 0;
  for (int i = 0; i < nombre && fin != std::string::npos; ++i) {
    fin = texte.find('\n', fin);
    if (fin != std::string::npos) ++fin;
  }
  return fin == std::string::npos ? texte : texte.substr(0, fin);
}

}  // namespace

std::string nom_du_mode(int mode) {
  switch (mode) {
    case 1: return "Mode 1 : voisinage";
    case 2: return "Mode 2 : distances";
    case 3: return "Mode 3 : stations terminales";
    case 4: return "Mode 4 : jeu, voleur qui fuit";
    case 5: return "Mode 5 : jeu, voleur au hasard";
  }
  return "Mode " + std::to_string(mode);
}

std::string verdict_en_clair(const std::string& verdict) {
  static const std::pair<const char*, const char*> TABLE[] = {
      {"termine", "terminé"},
      {"coup_interdit", "coup interdit"},
      {"entree_illisible", "réponse illisible"},
      {"echec_candidat", "échec du programme"},
      {"delai", "délai dépassé"},
      {"blocage", "échange bloqué"},
      {"temps_calcul", "temps de calcul dépassé"},
      {"memoire", "mémoire dépassée"},
      {"processus", "trop de processus"},
      {"sortie", "sortie trop longue"},
      {"lancement", "lancement impossible"},
      {"juge_anormal", "arrêt anormal du juge"},
      {"interrompu", "interrompu"},
  };
  for (const auto& [cle, texte] : TABLE)
    if (verdict == cle) return texte;
  // An unknown key comes back as it is, so it still shows in the record.
  return verdict;
}

Releve releve_de(const fs::path& resultats, const Rendu& rendu, const std::vector<int>& modes,
                 const Bareme& bareme) {
  Releve r;
  r.sur = echelle(bareme, modes);
  r.identifiant = rendu.identifiant;
  r.nom = rendu.nom;
  // With no build result for a recognised submission, construit stays false and the record ends as
  // « incomplet ».
  const auto construction = lit_construction(resultats, rendu.identifiant);
  if (rendu.genre == Genre::inconnu) {
    r.construction = rendu.refus;
  } else if (construction) {
    r.genre = construction->genre;
    r.construit = construction->reussie;
    r.construction = construction->verdict;
    if (!r.construit)
      r.erreurs_de_construction = premieres_lignes(
          lit_fichier(dossier_construction(resultats, rendu.identifiant) / "journal.txt"), 50);
  }
  std::vector<std::string> fautes;
  bool tout_present = true;
  for (int mode : modes) {
    // Without a successful build, reports on disk are not read, but the mode still gets its row
    // and its maximum scores.
    ResultatMode m = r.construit ? resultat(resultats, rendu.identifiant, mode) : ResultatMode{};
    m.mode = mode;
    m.score_max = score_maximal(mode);
    m.score_plein = plein_de(bareme, mode);
    m.points = points(bareme, modes, mode, m.score, r.sur);
    m.points_max = points(bareme, modes, mode, m.score_max, r.sur);
    r.total += m.score;
    r.note += m.points;
    tout_present = tout_present && m.present;
    // Compares the full text, not the key: a questionnaire that ended with errors reads « terminé,
    // 722 réponses fausses », so it is listed too.
    if (m.present && verdict_du_mode(m) != "terminé")
      fautes.push_back("mode " + std::to_string(mode) + " : " + verdict_du_mode(m));
    r.modes.push_back(m);
  }
  // Rounded once, after the sum: three modes worth 10/3 each give 10, where rounding each one
  // would give 9.99.
  r.note = au_centieme(r.note);
  // A refused submission or a failed build counts as complete, since its modes have nothing to
  // run.
  const bool echoue = rendu.genre == Genre::inconnu || (construction && !construction->reussie);
  r.complet = echoue || (r.construit && tout_present);
  if (echoue) {
    r.verdicts = r.construction;
  } else if (!fautes.empty()) {
    // When faults are listed, a mode without a report goes unsaid here; only complet shows it.
    for (const auto& f : fautes) r.verdicts += (r.verdicts.empty() ? "" : " ; ") + f;
  } else {
    r.verdicts = r.complet ? "terminé" : "incomplet";
  }
  // Le palier le plus faible ne passe jamais inaperçu.
  if (std::any_of(r.modes.begin(), r.modes.end(),
                  [](const ResultatMode& m) { return m.palier == PALIER_REDUIT; }))
    r.verdicts += std::string(" ; confinement réduit (") + PALIER_REDUIT + ")";
  return r;
}

std::string verdict_du_mode(const ResultatMode& m) {
  if (m.verdict == "termine" && m.score < m.score_max && est_un_questionnaire(m.mode))
    return m.en_clair + ", " + reponses_fausses(m.mode, m.score);
  return m.en_clair;
}

std::map<std::string, int> compte_des_verdicts(const std::vector<Releve>& classe) {
  std::map<std::string, int> comptes;
  for (const auto& r : classe) {
    // Counted once per student, under the text before « : », so that details after it do not split
    // the count. Without that separator, the whole text is the key.
    if (!r.construit && r.complet) {
      ++comptes[r.construction.substr(0, r.construction.find(" : "))];
      continue;
    }
    // Uses en_clair, not verdict_du_mode, so « terminé » stays one entry whatever the number of
    // wrong answers.
    for (const auto& m : r.modes)
      if (m.present) ++comptes[m.en_clair];
  }
  return comptes;
}
