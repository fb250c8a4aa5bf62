/*
 * Turns the way a duel ended into prefixed French lines and an exit status. conduite_du_candidat
 * gives a sentence and a fault flag, from the first case that fits; fait_bilan then ranks the
 * outcomes, a timeout before a candidate's fault, and that before a failure of the judge.
 */
#include "bilan.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "processus.h"

namespace {

const std::string PREFIXE = "brevano-duel : ";

bool tue_par(int etat, int signal) { return WIFSIGNALED(etat) && WTERMSIG(etat) == signal; }

// Moyenne des rondes de prise, tirée du score : une partie gagnée en r
// rondes rapporte 10 × (101 − r) points.
std::string resume_des_parties(const Suivi& s) {
  const int gagnees = s.parties_jouees - s.parties_perdues;
  std::string texte = std::to_string(s.parties_jouees) + " parties jouées sur " +
                      std::to_string(s.parties_prevues) + ", " + std::to_string(gagnees) +
                      " gagnées, " + std::to_string(s.parties_perdues) + " perdues";
  if (gagnees > 0 && s.ligne_score) {
    // The number is read from the thirteenth character of the score line. Two games won in 5 and 8
    // rounds score 960 + 930 = 1890, and 101 - 1890 / 20 gives 6.5, the mean.
    const double score = std::atof(s.ligne_score->c_str() + 12);
    char moyenne[32];
    std::snprintf(moyenne, sizeof moyenne, "%.1f", 101.0 - score / (10.0 * gagnees));
    std::string m = moyenne;
    m[m.find('.')] = ',';
    texte += ", prise en " + m + " rondes en moyenne";
  }
  return texte;
}

// Ce qu'a fait le candidat, et s'il est en faute.
std::pair<std::string, bool> conduite_du_candidat(const Fins& f) {
  // Tested before the wait statuses: the programs were stopped from outside, so a signal found
  // there would not mean a crash.
  if (f.delai_depasse) {
    if (f.candidat_fini_avant) {
      return {"le candidat s'est terminé (" + fin_en_clair(f.etat_candidat) +
                  ") en laissant le juge bloqué ; délai dépassé, le juge a été arrêté",
              true};
    }
    return {"délai dépassé : le candidat n'avait pas fini ; les deux programmes ont été arrêtés",
            true};
  }
  if (WIFSIGNALED(f.etat_candidat))
    return {"le candidat a planté : " + fin_en_clair(f.etat_candidat), true};
  if (WEXITSTATUS(f.etat_candidat) != 0) {
    return {"le candidat s'est terminé en erreur : " + fin_en_clair(f.etat_candidat), true};
  }
  // From here on the candidate has exited with 0, so only the judge's end or the exhausted input
  // can reveal that it left too early.
  if (tue_par(f.etat_juge, SIGPIPE)) {
    return {
        "le candidat a cessé de lire les questions du juge, qui a été tué par SIGPIPE (candidat " +
            fin_en_clair(f.etat_candidat) + ")",
        true};
  }
  if (f.suivi.entree_epuisee) {
    return {"le candidat s'est arrêté avant la fin de l'échange (" + fin_en_clair(f.etat_candidat) +
                ")",
            true};
  }
  return {"candidat " + fin_en_clair(f.etat_candidat), false};
}

}  // namespace

Bilan fait_bilan(const Fins& f, bool partie_de_jeu) {
  Bilan b{"", 0};
  auto ligne = [&](const std::string& texte) { b.texte += PREFIXE + texte + '\n'; };
  ligne(f.suivi.ligne_score ? *f.suivi.ligne_score
                            : "pas de score : le juge n'a pas fini l'exercice");
  if (partie_de_jeu && f.suivi.ligne_score && f.suivi.parties_prevues > 0)
    ligne(resume_des_parties(f.suivi));

  const auto [conduite, en_faute] = conduite_du_candidat(f);
  if (!f.delai_depasse) ligne("juge " + fin_en_clair(f.etat_juge));
  ligne(conduite);
  if (f.delai_depasse) {
    b.statut = SORTIE_DELAI;
  } else if (en_faute) {
    b.statut = SORTIE_CANDIDAT;
  } else if (WIFSIGNALED(f.etat_juge) || WEXITSTATUS(f.etat_juge) > 1) {
    // A judge's exit of 0 or 1 is a normal result and passes through below; an exit of 3, or a
    // signal, becomes SORTIE_JUGE.
    b.statut = SORTIE_JUGE;
  } else {
    b.statut = WEXITSTATUS(f.etat_juge);
  }
  ligne("état de sortie " + std::to_string(b.statut));
  return b;
}
