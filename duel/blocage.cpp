/*
 * Detects that judge and candidate are stuck waiting on each other, and words the warning shown to
 * the student. observe is meant to be called repeatedly: it compares the byte counts with the last
 * ones seen and, after two seconds without change, checks what both sides are waiting for.
 * ou_en_est describes the place reached in the exchange, which avertissement_de_blocage inserts
 * into its message.
 */
#include "duel/blocage.h"

#include "duel/questionnaire.h"
#include "duel/sonde.h"

namespace {

constexpr auto IMMOBILITE = std::chrono::seconds(2);

}  // namespace

bool GuetteurDeBlocage::observe(Horloge::time_point maintenant, pid_t juge,
                                const std::optional<Octets>& octets,
                                const std::function<std::vector<pid_t>()>& arbre_du_candidat,
                                int en_transit) {
  if (!octets) return false;  // pas de /proc : on ne dit rien plutôt que de se tromper
  // Any movement restarts the clock and ends the current deadlock, but leaves signale_ alone.
  if (octets->lus != lus_ || octets->ecrits != ecrits_) {
    lus_ = octets->lus;
    ecrits_ = octets->ecrits;
    immobile_depuis_ = maintenant;
    en_cours_ = false;
    return false;
  }
  if (en_cours_ || maintenant - immobile_depuis_ < IMMOBILITE) return false;
  // Chacun attend de lire l'autre ; ou chacun écrit dans un tube plein que
  // l'autre ne lit pas (le programme répond plus que le juge ne lit).
  const bool juge_lit = attend_de_lire(juge, 0) == true;
  if (!juge_lit && attend_d_ecrire(juge, 1) != true) return false;
  // Data still in transit rules out a deadlock where both read; where both write, unread data is
  // expected, so it is not considered.
  if (juge_lit && en_transit > 0) return false;
  bool candidat_attend = false;
  // One waiting process in the tree is enough, but it must wait in the same direction as the
  // judge: input 0 if the judge reads, output 1 if it writes.
  for (pid_t p : arbre_du_candidat())
    candidat_attend =
        candidat_attend || (juge_lit ? attend_de_lire(p, 0) : attend_d_ecrire(p, 1)) == true;
  if (!candidat_attend) return false;
  en_cours_ = true;
  en_ecriture_ = !juge_lit;
  // True is returned once per object: a later deadlock still sets en_cours_ and en_ecriture_, but
  // gives false.
  const bool premiere_fois = !signale_;
  signale_ = true;
  return premiere_fois;
}

std::string ou_en_est(int mode, long long octets_ecrits_juge, const Suivi& suivi) {
  if (const auto q = question_posee(mode, octets_ecrits_juge)) {
    return "la question " + std::to_string(q->numero) + " sur " + std::to_string(q->total) +
           " (« " + q->texte + " »)";
  }
  // With no question found and no games planned there is no place to name, and the warning then
  // leaves out its parentheses.
  if (suivi.parties_prevues == 0) return "";
  std::string ou = "la partie " + std::to_string(suivi.parties_jouees) + " sur " +
                   std::to_string(suivi.parties_prevues);
  // A known ronde_au_blocage is used as it is; otherwise the round under way is the one after
  // those played, so 4 played gives "ronde 5".
  if (suivi.ronde_au_blocage > 0)
    ou += ", ronde " + std::to_string(suivi.ronde_au_blocage);
  else if (suivi.rondes_jouees > 0)
    ou += ", ronde " + std::to_string(suivi.rondes_jouees + 1);
  return ou;
}

namespace {

// Ce que le protocole attend du programme à ce moment, mode par mode.
std::string ce_qui_est_attendu(int mode) {
  switch (mode) {
    case 1: return "un nombre par question : 1 si les deux stations sont voisines, 0 sinon";
    case 2: return "deux nombres par question : la distance, puis une station suivante";
    case 3: return "un seul nombre par question en mode 3 : 1 si la station est terminale, 0 sinon";
    default: return "deux nombres à chaque ronde : les stations des deux gendarmes";
  }
}

}  // namespace

std::string avertissement_de_blocage(const std::string& ou, int mode, bool en_ecriture) {
  // Same split as the default case of ce_qui_est_attendu: a mode outside 1 to 3 is a game.
  const bool jeu = mode < 1 || mode > 3;
  if (en_ecriture) {
    return "brevano-duel : échange bloqué" + (ou.empty() ? "" : " (" + ou + ")") +
           " : le juge et votre programme écrivent chacun dans un tube plein que l'autre ne lit "
           "plus : votre programme envoie plus de nombres que le juge n'en lit. Le juge attend " +
           ce_qui_est_attendu(mode) + ".\n";
  }
  const std::string attente = jeu ? "le coup des gendarmes" : "la réponse";
  const std::string p = "brevano-duel : ";
  // Deux causes, sans trancher : rien d'ici ne dit laquelle.
  return p + "échange bloqué : le juge attend " + attente + (ou.empty() ? "" : " (" + ou + ")") +
         " et votre programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.\n" + p +
         "Le juge attend " + ce_qui_est_attendu(mode) + ".\n" + p +
         "Première cause possible : la réponse est restée dans le tampon de sortie. Videz-le "
         "après chaque ligne :\n" +
         p + "  C : fflush(stdout);   C++ : std::cout << std::endl; (ou << std::flush)\n" + p +
         "  Python : print(..., flush=True)   Java : System.out.flush();\n" + p +
         "Seconde cause possible : votre programme lit plus de nombres que la question n'en "
         "contient, et attend le reste.\n" +
         p +
         "(on continue d'attendre : un programme lent n'est pas bloqué ; --delai borne "
         "l'attente)\n";
}
