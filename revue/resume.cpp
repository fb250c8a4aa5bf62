/*
 * Lays out a questionnaire's wrong answers as text, looking the expected answer up again in the
 * tables from the stations kept in each Erreur.
 */
#include "revue/resume.h"

#include "commun/stations.h"
#include "commun/tables.h"

namespace {

std::string attendu(const Rejeu& r, const Erreur& e) {
  if (r.mode == 1) return dist[e.a][e.b] == 1 ? "1 (voisines)" : "0 (pas voisines)";
  if (r.mode == 3) return term[e.a] ? "1 (terminale)" : "0 (pas terminale)";
  std::string suivantes;
  // Several neighbours may be equally short ways to b, so all of them are listed as acceptable.
  for (int h : suivantes_justes(e.a, e.b))
    suivantes += (suivantes.empty() ? "" : ", ") + station_en_clair(h);
  return std::to_string(dist[e.a][e.b]) + " puis " +
         (dist[e.a][e.b] <= 1 ? station_en_clair(e.b) : "une de : " + suivantes);
}

std::string ligne_d_erreur(const Rejeu& r, const Erreur& e) {
  const std::string posee =
      r.mode == 3 ? std::to_string(e.a) : std::to_string(e.a) + ' ' + std::to_string(e.b);
  const std::string recu = r.mode == 2 ? std::to_string(e.recu1) + ' ' + std::to_string(e.recu2)
                                       : std::to_string(e.recu1);
  return "question " + std::to_string(e.question) + " (« " + posee + " ») : reçu " + recu +
         ", attendu " + attendu(r, e);
}

}  // namespace

std::string resume_des_erreurs(const Rejeu& r, std::size_t premieres) {
  if (r.jeu || r.nb_erreurs == 0) return "";
  // nb_erreurs counts every wrong answer while erreurs holds at most 1000: with 1500 errors and
  // premieres at 5, this line says 1500 and five details follow.
  std::string texte = std::to_string(r.nb_erreurs) +
                      (r.nb_erreurs > 1 ? " réponses fausses" : " réponse fausse") + " sur " +
                      std::to_string(r.questions) + " questions" +
                      (r.erreurs.size() > 1 && premieres > 1 ? ", les premières :" : " :") + "\n";
  for (std::size_t i = 0; i < r.erreurs.size() && i < premieres; ++i)
    texte += "  " + ligne_d_erreur(r, r.erreurs[i]) + "\n";
  return texte;
}
