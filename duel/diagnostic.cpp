/*
 * Builds explanations for two failures: a forbidden move, recovered by parsing the last line kept
 * in the Suivi, and an unreadable answer, whose fields arrive ready. Both fill a Diagnostic that
 * phrase() joins into one sentence. Only the forbidden move can yield nothing, when the line lacks
 * the expected shape or names a station out of range.
 */
#include "diagnostic.h"

#include <cstdio>
#include <cstdlib>

#include "echange.h"
#include "reseau.h"
#include "stations.h"

namespace {

constexpr const char* COUP_INTERDIT = "déplacement non autorisé (hors voisinage) ";


bool voisines(int de, int a) {
  if (de == a) return true;
  for (int v : graph[de])
    if (v == a) return true;
  return false;
}

std::string voisines_de(int s) {
  std::string texte;
  for (int v : graph[s]) texte += (texte.empty() ? "" : ", ") + station_en_clair(v);
  return texte;
}

}  // namespace

std::string Diagnostic::phrase() const {
  return ou + " : reçu " + recu + ", attendu " + attendu + " ; " + conseil;
}

std::optional<Diagnostic> diagnostic_du_coup_interdit(const Suivi& suivi,
                                                      const std::optional<std::string>& no_partie) {
  const std::string& ligne = suivi.derniere_ligne;
  if (ligne.rfind(COUP_INTERDIT, 0) != 0) return std::nullopt;
  int avant[2], apres[2];
  // The offset is a size in bytes, so the accented letters of the prefix are skipped whole; fewer
  // than four numbers read means no diagnostic.
  if (std::sscanf(ligne.c_str() + std::string(COUP_INTERDIT).size(), "[ %d %d ] vers [ %d %d ]",
                  &avant[0], &avant[1], &apres[0], &apres[1]) != 4)
    return std::nullopt;
  // voisines() indexes graph unchecked, so all four numbers are bounded first.
  for (int s : {avant[0], avant[1], apres[0], apres[1]})
    if (s < 0 || s >= NB_STATIONS) return std::nullopt;
  // If the first move is legal, the second is blamed by elimination: for "[ 3 8 ] vers [ 4 20 ]"
  // with 3 and 4 adjacent, fautif is 1 and the text says gendarme 2.
  const int fautif = voisines(avant[0], apres[0]) ? 1 : 0;
  const int partie = no_partie ? std::atoi(no_partie->c_str()) : suivi.parties_jouees;
  Diagnostic d;
  d.genre = "coup_interdit";
  d.ou = "partie " + std::to_string(partie);
  // Le juge enregistreur dit la ronde ; sinon, le journal la détaille quand
  // on joue moins de 1000 parties.
  const int ronde = suivi.ronde_d_arret > 0  ? suivi.ronde_d_arret
                    : suivi.rondes_jouees > 0 ? suivi.rondes_jouees + 1
                                              : 0;
  // Without a stopping round, 11 rounds played give round 12; 0 means unknown and is left out.
  if (ronde > 0) d.ou += ", ronde " + std::to_string(ronde);
  d.ou += ", gendarme " + std::to_string(fautif + 1);
  d.recu = station_en_clair(apres[fautif]);
  d.attendu = station_en_clair(avant[fautif]) + " ou une de ses voisines : " + voisines_de(avant[fautif]);
  d.conseil = "un gendarme reste sur place ou va sur une station voisine à chaque ronde ; "
              "vérifiez le calcul de son prochain pas";
  return d;
}

Diagnostic diagnostic_de_l_illisible(const ReponseIllisible& r, int mode) {
  Diagnostic d;
  d.genre = "entree_illisible";
  d.ou = "question " + std::to_string(r.question) + " (« " + r.posee + " »)";
  d.recu = "« " + r.recue + " »";
  d.attendu = mode == 2 ? "deux nombres entiers (la distance, puis la station suivante)"
                        : "un nombre entier (0 ou 1)";
  d.conseil = "le juge ne lit plus rien après un mot qui n'est pas un nombre ; écrivez vos "
              "traces sur la sortie d'erreur (stderr), jamais sur la sortie standard";
  return d;
}
