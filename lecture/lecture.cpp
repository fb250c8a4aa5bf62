#include "lecture/lecture.h"

#include <algorithm>
#include <csignal>
#include <type_traits>
#include <utility>
#include <variant>

#include "brevano/canal_du_guet.h"
#include "lecture/ou_en_est.h"

namespace {

// Le juge a lu la fin de son entrée : le temps de savoir si le programme
// est fini (un programme qui plante) ou s'il a seulement fermé sa sortie.
constexpr Instant DELAI_DE_SORTIE_FERMEE = 0.3;
// Après la fin du juge, le programme a ce temps pour finir de lui-même.
constexpr Instant GRACE_APRES_JUGE = 0.5;

int ronde_bornee(long ronde) { return static_cast<int>(std::min(ronde, 100L)); }

}  // namespace

LectureDeLEchange::LectureDeLEchange(Cadre cadre) : cadre_(std::move(cadre)) {}

bool LectureDeLEchange::ligne_du_juge(std::string_view ligne) {
  suit_ligne(fins_.suivi, ligne);
  return est_ligne_de_partie(ligne);
}

void LectureDeLEchange::ligne_du_programme(std::string_view ligne) {
  // Python écrit cette trace quand le juge est parti : une conséquence.
  if (ligne.find("BrokenPipeError") != std::string_view::npos) fins_.tuyau_casse = true;
}

Suite LectureDeLEchange::ligne_du_guet(Instant t, std::string_view texte) {
  const auto ligne = guet::lit(texte);
  if (!ligne) return {};
  return std::visit([&](const auto& l) { return nouvelle(t, l); }, *ligne);
}

// Une réponse illisible ou une ligne sans fin : le juge ne lira plus rien de
// juste ; l'échange est arrêté tout de suite plutôt que de s'enliser.
template <class Nouvelle>
Suite LectureDeLEchange::nouvelle(Instant t, const Nouvelle& n) {
  using G = Nouvelle;
  Suite s;
  if constexpr (std::is_same_v<G, guet::Question> || std::is_same_v<G, guet::Longue>) {
    if (fins_.illisible || fins_.ligne_sans_fin) return s;
    if constexpr (std::is_same_v<G, guet::Question>)
      fins_.illisible = ReponseIllisible{n.numero, n.posee, n.recue};
    else
      fins_.ligne_sans_fin = LigneSansFin{n.octets, n.ou};
    arrete_ = true;
    s.tout_arreter = true;
  } else if constexpr (std::is_same_v<G, guet::Illisible>) {
    fins_.station_illisible = StationIllisible{n.partie, n.ronde, n.gendarme, n.suite};
  } else if constexpr (std::is_same_v<G, guet::Fin>) {
    // Le programme a fermé sa sortie, ou il est fini (planté…), ce qu'on
    // saura dans un instant.
    fins_.fin_de_l_entree = n.ou;
    if (!programme_fini_ && !arrete_) {
      sortie_fermee_a_ = n.ou;
      s.sortie_fermee_a = t + DELAI_DE_SORTIE_FERMEE;
    }
  } else if constexpr (std::is_same_v<G, guet::Attente>) {
    // Gardée jusqu'à ce qu'un blocage dise si c'est bien là : le juge n'a
    // plus rien lu depuis.
    derniere_coupee_ = ReponseIllisible{n.numero, n.posee, n.recue};
    coupee_a_mesurer_ = true;
    s.octets = true;
  } else if constexpr (std::is_same_v<G, guet::Ronde>) {
    fins_.suivi.ronde_d_arret = ronde_bornee(n.ronde);  // dite par le juge en finissant
  } else if constexpr (std::is_same_v<G, guet::Position>) {
    fins_.suivi.ronde_au_blocage = ronde_bornee(n.ronde);  // la réponse à la demande
    position_recue_ = true;
  } else if constexpr (std::is_same_v<G, guet::Interdit>) {
    fins_.suivi.coup_interdit = CoupInterditEnClair{n.gendarme, n.recu, n.attendu, n.voisines};
  }
  return s;
}

Suite LectureDeLEchange::octets(Instant t, const std::optional<Octets>& octets,
                                long long en_transit) {
  if (octets) {
    octets_ = octets;
    blocage_.releve(t, *octets);
  }
  if (coupee_a_mesurer_) {
    lus_a_la_coupee_ = octets ? octets->lus : -1;
    coupee_a_mesurer_ = false;
  }
  en_transit_ = en_transit;
  Suite s;
  if (!guette()) return s;
  s.attentes = octets && blocage_.veut_les_attentes(t);
  s.temps_calcul =
      calcul_.veut_le_temps_de_calcul(blocage_.immobile_depuis(), t, blocage_.en_cours());
  return s;
}

Suite LectureDeLEchange::attentes(Instant, const Attentes& a) {
  if (!guette() || !blocage_.attentes(a, en_transit_)) return {};
  coupee_au_blocage_ = blocage_d_une_reponse_coupee();
  if (!jeu()) return conclut_le_blocage();
  // Dans un jeu, le journal ne détaille pas les rondes de chaque partie : la
  // ronde se demande au juge.
  fins_.suivi.ronde_au_blocage = 0;
  position_attendue_ = true;
  position_recue_ = false;
  Suite s;
  s.position = true;
  return s;
}

Suite LectureDeLEchange::position_connue(Instant) {
  if (!position_attendue_) return {};
  position_attendue_ = false;
  return conclut_le_blocage();
}

bool LectureDeLEchange::blocage_d_une_reponse_coupee() {
  if (!derniere_coupee_ || blocage_.octets_lus_par_le_juge() != lus_a_la_coupee_) return false;
  fins_.reponse_coupee = derniere_coupee_;
  return true;
}

Suite LectureDeLEchange::conclut_le_blocage() {
  Suite s;
  if (cadre_.arret_au_blocage) {
    // Rien ne peut plus changer le score : le processeur est libéré.
    fins_.ou_en_etait = ou_en_est();
    depassement(0, Depassement::blocage);
    s.tout_arreter = true;
    return s;
  }
  if (coupee_au_blocage_) {
    annonces_.push_back(diagnostic_de_la_reponse_coupee(*fins_.reponse_coupee).phrase());
    return s;
  }
  for (auto& l :
       avertissement_de_blocage(ou_en_est(), cadre_.mode, blocage_.en_ecriture(), cadre_.mots))
    annonces_.push_back(std::move(l));
  return s;
}

void LectureDeLEchange::temps_calcul(Instant t, double secondes) {
  const Instant immobile = blocage_.immobile_depuis();
  if (!guette() || !calcul_.veut_le_temps_de_calcul(immobile, t, blocage_.en_cours())) return;
  if (!calcul_.temps_calcul(immobile, t, secondes)) return;
  fins_.calcul_sans_reponse = ou_en_est();
  annonces_.push_back(
      "votre programme calcule depuis 5 s sans répondre" +
      (fins_.calcul_sans_reponse.empty() ? std::string() : " (" + fins_.calcul_sans_reponse + ")") +
      " : une boucle qui ne finit pas ?");
}

void LectureDeLEchange::premiere_fin() {
  if (!juge_fini_ && !programme_fini_) fins_.ou_a_la_premiere_fin = ou_en_est();
}

Suite LectureDeLEchange::juge_fini(Instant t) {
  premiere_fin();
  juge_fini_ = true;
  Suite s;
  if (!programme_fini_) s.arret_du_programme_a = t + GRACE_APRES_JUGE;
  return s;
}

void LectureDeLEchange::programme_fini(Instant) {
  premiere_fin();
  programme_fini_ = true;
}

void LectureDeLEchange::programme_arrete(Instant, ArretDuProgramme pourquoi) {
  if (pourquoi == ArretDuProgramme::sortie_fermee) fins_.sortie_fermee = sortie_fermee_a_;
  if (pourquoi == ArretDuProgramme::apres_le_juge) fins_.candidat_arrete_apres_juge = true;
}

void LectureDeLEchange::depassement(Instant, Depassement quoi,
                                    const std::string& fichiers_incomptables) {
  if (!fichiers_incomptables.empty()) fins_.fichiers_incomptables = fichiers_incomptables;
  if (fins_.depassement == Depassement::aucun) fins_.depassement = quoi;
  if (quoi == Depassement::delai) fins_.bloque = blocage_.en_cours();
  fins_.bloque_en_ecriture = blocage_.en_cours() && blocage_.en_ecriture();
  arrete_ = true;
}

void LectureDeLEchange::interruption(Instant, int signal) {
  fins_.signal = signal;
  fins_.ou_en_etait = ou_en_est();
  arrete_ = true;
}

void LectureDeLEchange::compte(const FinDeProgramme& juge, const FinDeProgramme& programme,
                               const Ressources& ressources) {
  fins_.juge = juge;
  fins_.candidat = programme;
  fins_.ressources = ressources;
  // Le noyau a tenu une limite de lui-même (RLIMIT_CPU, RLIMIT_FSIZE).
  if (fins_.depassement == Depassement::aucun && programme.tue_par(SIGXCPU))
    fins_.depassement = Depassement::temps_calcul;
  if (fins_.depassement == Depassement::aucun && programme.tue_par(SIGXFSZ))
    fins_.depassement = Depassement::sortie;
}

std::vector<std::string> LectureDeLEchange::annonces() { return std::exchange(annonces_, {}); }

std::string LectureDeLEchange::ou_en_est() const {
  return ::ou_en_est(cadre_.mode, blocage_.octets_ecrits_par_le_juge(), fins_.suivi);
}

Avance LectureDeLEchange::avancement() const { return avance(cadre_.mode, octets_, fins_.suivi); }

Bilan LectureDeLEchange::bilan(const Limites& limites, const Protections& protections) const {
  return fait_bilan(fins_, cadre_, limites, &protections);
}

Bilan LectureDeLEchange::bilan() const { return fait_bilan(fins_, cadre_, {}, nullptr); }
