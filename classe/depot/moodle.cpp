/*
 * Splits a Moodle submission entry name around its marker, and builds feedback folder names from
 * the same leading name and participant.
 */
#include "classe/depot/moodle.h"

#include <algorithm>
#include <cctype>

std::optional<NomMoodle> nom_moodle(const std::string& entree) {
  const std::string marque = "_assignsubmission_";
  const auto m = entree.find(marque);
  if (m == std::string::npos) return std::nullopt;
  // Avant la marque : « <Nom complet>_<participant> », le participant
  // entier, le nom pouvant lui-même contenir des « _ ».
  const auto tiret = entree.rfind('_', m - 1);
  // Rejects a marker at the very start, a missing separator, or an empty participant.
  if (m == 0 || tiret == std::string::npos || tiret + 1 == m) return std::nullopt;
  NomMoodle n;
  n.nom = entree.substr(0, tiret);
  n.participant = entree.substr(tiret + 1, m - tiret - 1);
  if (n.nom.empty() || n.participant.size() > 18 ||
      !std::all_of(n.participant.begin(), n.participant.end(),
                   [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  const std::string suite = entree.substr(m + marque.size());
  const auto fin_greffon = suite.find('_');
  n.greffon = suite.substr(0, fin_greffon);
  if (n.greffon.empty()) return std::nullopt;
  // « X_12_assignsubmission_file_a.py » gives greffon « file » and fichier « a.py »; endings «
  // file » and « file_ » both leave fichier empty.
  if (fin_greffon != std::string::npos) n.fichier = suite.substr(fin_greffon + 1);
  return n;
}

std::string dossier_de_retours(const std::string& nom, const std::string& participant) {
  return nom + "_" + participant + "_assignfeedback_file_";
}
