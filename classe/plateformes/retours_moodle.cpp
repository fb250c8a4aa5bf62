/*
 * Carries the grades of an already graded class over to Moodle: a filled grading sheet and, on
 * request, a zip of feedback. rends_a_moodle rereads the saved configuration, settles the scale
 * with the sheet, then builds one record per submission. Complete records become grades and short
 * comments for remplis_la_feuille, which also returns the participants' names; ecrit_les_retours
 * needs those names for its folders, so the sheet is filled first. No submission is run again.
 */
#include "classe/plateformes/retours_moodle.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "classe/depot/archives.h"
#include "classe/depot/moodle.h"
#include "classe/notation/etats_de_sortie.h"
#include "classe/releves/bareme.h"
#include "classe/releves/releve.h"
#include "terminal/echappement.h"

namespace {

// Les erreurs d'un questionnaire terminé, relues dans le bilan de
// brevano-duel : « 301 réponses fausses sur 90601 questions ; la première :
// question 1 (« 0 0 ») : reçu 1, attendu 0 (pas voisines) » ; vide sinon.
std::string erreurs_du_questionnaire(const std::string& bilan) {
  std::istringstream lignes(bilan);
  for (std::string ligne; std::getline(lignes, ligne);) {
    const auto fin = ligne.find(" questions");
    // Both words must be on the same line, otherwise the search goes on.
    if (ligne.find(" fausse") == std::string::npos || fin == std::string::npos) continue;
    // The 10 is the length of " questions", so the text stops right after that word: "3 réponses
    // fausses sur 50 questions ; …" keeps everything up to "questions".
    std::string texte = ligne.substr(0, fin + 10);
    std::string suivante;
    // The following line is added only if it has the expected indented form; substr(2) then
    // removes the two leading spaces.
    if (std::getline(lignes, suivante) && suivante.rfind("  question ", 0) == 0) {
      texte += " ; la première : ";
      texte += suivante.substr(2);
    }
    return texte;
  }
  return "";
}

// La première erreur du compilateur (« candidat.c:1:21: error: … »), relue
// dans son journal, 300 octets au plus (sans couper un caractère) ; vide
// s'il n'en dit pas.
std::string premiere_erreur_de_construction(const std::string& journal) {
  constexpr std::size_t LONGUEUR_MAX = 300;
  std::istringstream lignes(journal);
  for (std::string ligne; std::getline(lignes, ligne);) {
    if (ligne.find("error") == std::string::npos && ligne.find("erreur") == std::string::npos)
      continue;
    if (ligne.size() > LONGUEUR_MAX) {
      // ligne[fin] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
      // moves back: an é on bytes 299 and 300 brings fin to 299 and goes away whole.
      std::size_t fin = LONGUEUR_MAX;
      while (fin > 0 && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80) --fin;
      ligne.resize(fin);
    }
    return ligne;
  }
  return "";
}

// Le commentaire de Moodle : le score de chaque mode, le premier
// diagnostic (ou la première réponse fausse), et la revue jointe ; pour une
// construction ratée, la première erreur du compilateur.
std::string commentaire(const Releve& r, bool avec_retours) {
  // Without a build there are no scores to report, so the comment stops at the reason and the
  // first compiler error.
  if (!r.construit) {
    std::string texte = "brevano : " + r.construction;
    const std::string erreur = premiere_erreur_de_construction(r.erreurs_de_construction);
    if (!erreur.empty()) {
      texte += " ; ";
      texte += erreur;
    }
    return texte;
  }
  std::vector<std::string> parties;
  std::string diagnostic;
  for (const auto& m : r.modes) {
    parties.push_back("mode " + std::to_string(m.mode) + " : " + std::to_string(m.score) + " sur " +
                      std::to_string(m.score_plein) + " (" + m.en_clair + ")");
    // The first mode that has something to say wins: its own diagnostic, or else the wrong answers
    // read from its report. Later modes do not replace it.
    if (diagnostic.empty()) diagnostic = m.diagnostic;
    if (diagnostic.empty()) diagnostic = erreurs_du_questionnaire(m.bilan);
  }
  if (!diagnostic.empty()) parties.push_back(diagnostic);
  if (avec_retours) parties.push_back("revue jointe");
  std::string texte = "brevano : ";
  // The separator goes before each part but the first.
  for (std::size_t i = 0; i < parties.size(); ++i) texte += (i ? " ; " : "") + parties[i];
  return texte;
}

// Le zip des retours : bilan.txt et la revue de chaque mode.
bool ecrit_les_retours(const fs::path& zip, const fs::path& resultats,
                       const std::vector<Releve>& classe,
                       const std::map<std::string, std::string>& noms, std::string* erreur) {
  std::vector<EntreeZip> entrees;
  for (const auto& r : classe) {
    const auto nom = noms.find(r.identifiant);
    // The names come from the sheet, so a submission whose participant is not in it gets no
    // feedback folder.
    if (nom == noms.end()) continue;
    // Moodle retrouve le participant en coupant le nom du dossier aux « _ » :
    // le nom n'en garde aucun.
    std::string sans_souligne = nom->second.empty() ? "Participant" : nom->second;
    // A slash is replaced as well, since in a zip it would open a subfolder.
    for (char& c : sans_souligne)
      if (c == '_' || c == '/') c = ' ';
    const std::string dossier = dossier_de_retours(sans_souligne, r.identifiant) + "/";
    // The false leaves out the mention of an attached review, which only makes sense in the
    // sheet's comment.
    std::string bilan = commentaire(r, false) + "\n";
    for (const auto& m : r.modes) {
      bilan += '\n';
      bilan += nom_du_mode(m.mode);
      bilan += '\n';
      bilan += m.bilan;
      const std::string revue =
          lit_fichier(dossier_mode(resultats, r.identifiant, m.mode) / "revue.html");
      // A mode without a review, or with an empty one, simply adds no file; its report is still in
      // bilan.txt.
      if (!revue.empty())
        entrees.push_back({dossier + "revue-mode" + std::to_string(m.mode) + ".html", revue});
    }
    if (!r.construit) {
      bilan += '\n';
      // The whole build log goes here, whereas the sheet's comment only quotes its first error.
      bilan += r.erreurs_de_construction;
    }
    entrees.push_back({dossier + "bilan.txt", bilan});
  }
  return ecrit_zip(zip, entrees, erreur);
}

}  // namespace

int rends_a_moodle(const OptionsClasse& options, const fs::path& feuille, const fs::path& resultats,
                   const fs::path& remplie) {
  const auto configuration = lit_configuration(resultats);
  if (!configuration) {
    std::cerr << "brevano-classe : pas de configuration.json dans « " << resultats.string()
              << " » : notez d'abord la classe (brevano-classe note)\n";
    return CLASSE_IMPOSSIBLE;
  }
  Configuration c = *configuration;
  // Only the marking scheme can be replaced at this stage; modes and submissions stay those of the
  // recorded configuration. The change is made on a copy and is not saved here.
  if (options.bareme_donne) c.bareme = options.configuration.bareme;
  const std::string texte = lit_fichier(feuille);
  // L'échelle du carnet de notes : celle du barème, qui doit être la
  // sienne, sinon la sienne.
  if (const auto maximum = note_maximale_de_la_feuille(texte, options.colonnes)) {
    // A scale of 0 means that none was chosen, so the sheet's is taken. With a scheme out of 10
    // and a sheet out of 20, the function stops before writing anything.
    if (c.bareme.sur == 0) {
      c.bareme.sur = *maximum;
      std::cerr << "brevano-classe : notes sur " << note_en_texte(*maximum)
                << ", la note maximale du devoir dans la feuille\n";
    } else if (std::abs(c.bareme.sur - *maximum) > 1e-9) {
      std::cerr << "brevano-classe : la feuille note le devoir sur " << note_en_texte(*maximum)
                << " et le barème sur " << note_en_texte(c.bareme.sur)
                << " : rien n'est écrit ; donnez --sur " << note_en_texte(*maximum)
                << " (les notes sont recalculées, rien n'est rejoué), ou changez la note maximale "
                   "du devoir dans Moodle\n";
      return CLASSE_IMPOSSIBLE;
    }
  }
  std::vector<Releve> classe;
  std::map<std::string, NoteMoodle> notes;
  for (const auto& rendu : liste_des_rendus(c.rendus, resultats)) {
    classe.push_back(releve_de(resultats, rendu, c.modes, c.bareme));
    // An incomplete record stays in classe, for the feedback, but gives no grade: its row is left
    // untouched in the sheet and reported.
    if (classe.back().complet)
      notes[rendu.identifiant] = {classe.back().note,
                                  commentaire(classe.back(), !options.retours.empty())};
  }
  FeuilleRemplie r;
  std::string erreur;
  // The empty text is tested first, so erreur is only used when the sheet could be read but not
  // filled.
  if (texte.empty() || !remplis_la_feuille(texte, options.colonnes, notes, &r, &erreur)) {
    std::cerr << "brevano-classe : "
              << (texte.empty() ? "feuille « " + feuille.string() + " » illisible" : erreur)
              << '\n';
    return CLASSE_IMPOSSIBLE;
  }
  // The sheet is written before the feedback zip, so a failure of the zip leaves the filled sheet
  // in place.
  if (!ecrit_atomiquement(remplie, r.texte)) {
    std::cerr << "brevano-classe : impossible d'écrire « " << remplie.string() << " »\n";
    return CLASSE_IMPOSSIBLE;
  }
  for (const auto& l : r.laissees)
    std::cerr << "brevano-classe : laissé : " << controles_visibles(l) << '\n';
  // Un élève noté que la feuille ne connaît pas perdrait sa note sans un mot.
  int absents = 0;
  for (const auto& [id, note] : notes) {
    // noms holds the participants of the rows read, with or without a grade, so an identifier
    // missing from it was not found in the sheet.
    if (r.noms.count(id)) continue;
    std::cerr << "brevano-classe : laissé : " << controles_visibles(id)
              << " : noté, mais absent de la feuille (téléchargez-la à nouveau de Moodle)\n";
    ++absents;
  }
  // Counts only students who have a grade that the sheet does not carry. With two grades above the
  // maximum, one absent student and five participants without a grade, it is 3, while the message
  // counts 8 left out.
  const int notes_perdues = r.notees_laissees + absents;
  std::cerr << "brevano-classe : " << r.remplies
            << (r.remplies > 1 ? " lignes remplies" : " ligne remplie") << ", "
            << r.laissees.size() + absents << " laissée"
            << (r.laissees.size() + absents > 1 ? "s" : "") << " dans « " << remplie.string()
            << " »"
            << (notes_perdues > 0
                    ? " ; des élèves notés n'y sont pas : corrigez avant de la téléverser\n"
                    : " ; téléversez-la dans Moodle (Téléverser la feuille d'évaluation)\n");
  if (!options.retours.empty()) {
    if (!ecrit_les_retours(options.retours, resultats, classe, r.noms, &erreur)) {
      std::cerr << "brevano-classe : " << erreur << '\n';
      return CLASSE_IMPOSSIBLE;
    }
    std::cerr << "brevano-classe : retours dans « " << options.retours
              << " » ; téléversez-les dans Moodle (Téléverser plusieurs fichiers de feedback dans "
                 "un zip)\n";
  }
  // The files are written even in this case; the status tells the calling script that some grades
  // are not in the sheet.
  return notes_perdues > 0 ? CLASSE_INCOMPLETE : 0;
}
