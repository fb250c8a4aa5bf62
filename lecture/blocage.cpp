#include "lecture/blocage.h"

namespace {

constexpr Instant IMMOBILITE_AVANT_BLOCAGE = 2;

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

void GuetteurDeBlocage::releve(Instant t, const Octets& octets) {
  if (octets.lus == lus_ && octets.ecrits == ecrits_) return;
  lus_ = octets.lus;
  ecrits_ = octets.ecrits;
  immobile_depuis_ = t;
  en_cours_ = false;
}

bool GuetteurDeBlocage::veut_les_attentes(Instant t) const {
  return lus_ >= 0 && !en_cours_ && t - immobile_depuis_ >= IMMOBILITE_AVANT_BLOCAGE;
}

bool GuetteurDeBlocage::attentes(const Attentes& a, long long en_transit) {
  if (en_cours_) return false;
  // Chacun attend de lire l'autre ; ou chacun écrit dans un tube plein que
  // l'autre ne lit pas (le programme répond plus que le juge ne lit).
  const bool en_lecture = a.juge_lit && a.programme_lit && en_transit <= 0;
  const bool en_ecriture = !a.juge_lit && a.juge_ecrit && a.programme_ecrit;
  if (!en_lecture && !en_ecriture) return false;
  en_cours_ = true;
  en_ecriture_ = en_ecriture;
  const bool premiere_fois = !signale_;
  signale_ = true;
  return premiere_fois;
}

std::vector<std::string> avertissement_de_blocage(const std::string& ou, int mode, bool en_ecriture,
                                                  const Mots& mots) {
  const std::string entre = ou.empty() ? "" : " (" + ou + ")";
  if (en_ecriture) {
    return {"échange bloqué" + entre +
            " : le juge et votre programme écrivent chacun dans un tube plein que l'autre ne lit "
            "plus : votre programme envoie plus de nombres que le juge n'en lit. Le juge attend " +
            ce_qui_est_attendu(mode) + "."};
  }
  const bool jeu = mode < 1 || mode > 3;
  // Deux causes, sans trancher : rien d'ici ne dit laquelle.
  return {"échange bloqué : le juge attend " +
              std::string(jeu ? "le coup des gendarmes" : "la réponse") + entre +
              " et votre programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.",
          "Le juge attend " + ce_qui_est_attendu(mode) + ".",
          "Première cause possible : la réponse est restée dans le tampon de sortie. Videz-le "
          "après chaque ligne :",
          "  C : fflush(stdout);   C++ : std::cout << std::endl; (ou << std::flush)",
          "  Python : print(..., flush=True)   Java : System.out.flush();",
          "Seconde cause possible : votre programme lit plus de nombres que la question n'en "
          "contient, et attend le reste.",
          "(on continue d'attendre : un programme lent n'est pas bloqué ; " +
              mots.borne_de_l_attente + ")"};
}
