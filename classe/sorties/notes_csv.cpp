#include "classe/sorties/notes_csv.h"

std::string champ_csv(const std::string& brut) {
  // Une cellule qui commencerait par =, +, -, @, une tabulation ou un
  // retour chariot serait une formule pour un tableur : une apostrophe
  // devant en fait du texte (recommandation de l'OWASP).
  const bool formule = !brut.empty() && std::string("=+-@\t\r").find(brut[0]) != std::string::npos;
  const std::string texte = formule ? "'" + brut : brut;
  if (texte.find_first_of(",\"\r\n") == std::string::npos) return texte;
  std::string champ = "\"";
  for (char c : texte) {
    if (c == '"') champ += '"';
    champ += c;
  }
  return champ + '"';
}

// Les fins de ligne CRLF sont celles de la RFC 4180.
std::string notes_csv(const std::vector<Releve>& classe, const std::vector<int>& modes) {
  std::string texte = "identifiant";
  for (int m : modes) texte += ",mode" + std::to_string(m);
  texte += ",total,verdicts,note,nom\r\n";
  for (const Releve& r : classe) {
    texte += champ_csv(r.identifiant);
    for (const auto& m : r.modes) {
      texte += ',';
      if (m.present || (!r.construit && r.complet)) texte += std::to_string(m.score);
    }
    texte += ',';
    if (r.complet) texte += std::to_string(r.total);
    texte += ',' + champ_csv(r.verdicts) + ',';
    if (r.complet) texte += note_en_texte(r.note);
    texte += ',' + champ_csv(r.nom) + "\r\n";
  }
  return texte;
}
