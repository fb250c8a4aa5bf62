// La lecture d'un échange entre le juge et un programme : le lanceur
// (brevano-duel sous Linux, la page de l'élève dans un navigateur) lui dit
// ce qui se passe, événement par événement, l'instant avec ; elle en tire,
// dans les mots de brevano-duel, l'avancement, un blocage et sa cause
// probable, un calcul sans réponse, une réponse illisible ou un coup
// interdit, où en était l'échange quand il a fini ou a été arrêté, et le
// bilan. Aucun appel système, aucune horloge, aucun processus : le même
// code sous Linux et en WebAssembly.
//
// Chaque événement rend une Suite : ce que la lecture attend du lanceur
// (tout arrêter, lui dire qui attend…). Ce qu'il faut dire sur le moment
// s'obtient par annonces().
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lecture/avance.h"
#include "lecture/bilan.h"
#include "lecture/blocage.h"
#include "lecture/cadre.h"
#include "lecture/calcul_sans_reponse.h"
#include "lecture/evenements.h"
#include "lecture/fins.h"
#include "lecture/suite.h"

class LectureDeLEchange {
 public:
  explicit LectureDeLEchange(Cadre cadre);

  // --- Les lignes, sans leur fin de ligne ---

  // Une ligne du journal du juge (son erreur standard). Vrai : une ligne
  // d'avancement (« Partie 12/1000 »), qu'un terminal montre sur la barre
  // plutôt que de la faire défiler.
  bool ligne_du_juge(std::string_view ligne);
  // Une ligne de l'erreur standard du programme.
  void ligne_du_programme(std::string_view ligne);
  // Une ligne du guet du juge enregistreur (brevano/canal_du_guet.h) ;
  // une ligne hors de la grammaire est ignorée.
  [[nodiscard]] Suite ligne_du_guet(Instant t, std::string_view ligne);

  // --- Le relevé régulier (un tic, 100 ms sous Linux) ---

  // Les octets de l'échange (nullopt : inconnus, le dernier relevé reste) ;
  // en_transit : ce que le juge a écrit et que le programme n'a pas encore
  // lu, -1 : inconnu. Donnés aussi juste avant une fin ou une interruption,
  // pour que « où en était l'échange » soit à jour.
  [[nodiscard]] Suite octets(Instant t, const std::optional<Octets>& octets,
                             long long en_transit = -1);
  // Sur Suite::attentes : qui attend.
  [[nodiscard]] Suite attentes(Instant t, const Attentes& attentes);
  // Sur Suite::position : vrai tant que la position demandée n'est pas
  // venue par le guet (la ligne « position »).
  bool attend_la_position() const { return position_attendue_ && !position_recue_; }
  // Puis, qu'elle soit venue ou non : le blocage se conclut.
  [[nodiscard]] Suite position_connue(Instant t);
  // Sur Suite::temps_calcul : le temps de calcul du programme, en secondes
  // (sous Linux, son processeur ; dans la page, le temps passé hors de ses
  // attentes).
  void temps_calcul(Instant t, double secondes);

  // --- Les fins et les arrêts ---

  // Le juge a fini (son état vient avec compte()).
  [[nodiscard]] Suite juge_fini(Instant t);
  // Le programme a fini.
  void programme_fini(Instant t);
  // Le lanceur a arrêté le programme, sur une Suite.
  void programme_arrete(Instant t, ArretDuProgramme pourquoi);
  // Une limite atteinte : le lanceur arrête tout. fichiers_incomptables :
  // pourquoi les fichiers du programme n'ont pas pu être comptés.
  void depassement(Instant t, Depassement quoi, const std::string& fichiers_incomptables = "");
  // Ctrl-C, SIGTERM… (signal : son numéro), ou le bouton Arrêter de la page
  // (qui donne SIGINT ; Mots::interrompu_par le nomme) : le lanceur arrête
  // tout. Un programme arrêté finit ensuite tué par SIGKILL (compte()).
  void interruption(Instant t, int signal);
  // Les deux programmes finis : leurs états et les ressources du programme.
  void compte(const FinDeProgramme& juge, const FinDeProgramme& programme,
              const Ressources& ressources);

  // --- Ce qu'elle en dit ---

  // Ce qu'il faut dire maintenant (avertissement d'un blocage, d'un calcul
  // sans réponse), une ligne par entrée, sans préfixe ; dit une fois.
  std::vector<std::string> annonces();
  // « la question 5 sur 90601 (« 0 4 ») », « la partie 3 sur 1000, ronde 12 » ;
  // vide si on ne sait pas.
  std::string ou_en_est() const;
  Avance avancement() const;
  // L'échange a été arrêté : par le lanceur, ou sur une conclusion de la
  // lecture (Suite::tout_arreter). Plus rien n'est guetté.
  bool arrete() const { return arrete_; }
  const Fins& fins() const { return fins_; }
  const Cadre& cadre() const { return cadre_; }
  // Le bilan, une fois compte() appelé : sous les limites et les
  // protections du lanceur, ou, sans elles (la page), sans un mot d'elles.
  Bilan bilan(const Limites& limites, const Protections& protections) const;
  Bilan bilan() const;

 private:
  // Le guet d'un blocage et d'un calcul sans réponse ne vaut que pendant
  // l'échange : les deux programmes vivants, rien d'arrêté.
  bool guette() const { return !arrete_ && !juge_fini_ && !programme_fini_; }
  bool jeu() const { return cadre_.mode == 4 || cadre_.mode == 5; }
  bool blocage_d_une_reponse_coupee();
  Suite conclut_le_blocage();
  void premiere_fin();
  template <class Nouvelle>
  Suite nouvelle(Instant t, const Nouvelle& n);

  Cadre cadre_;
  Fins fins_;
  GuetteurDeBlocage blocage_;
  GuetteurDeCalcul calcul_;
  std::optional<Octets> octets_;  // le dernier relevé connu
  long long en_transit_ = -1;
  std::vector<std::string> annonces_;
  bool arrete_ = false;
  bool juge_fini_ = false, programme_fini_ = false;
  bool position_attendue_ = false;  // un blocage constaté attend la position du jeu
  bool position_recue_ = false;     // elle est venue par le guet
  bool coupee_au_blocage_ = false;  // ce blocage est celui d'une réponse coupée
  bool coupee_a_mesurer_ = false;   // les octets lus à la réponse coupée sont à prendre
  std::optional<ReponseIllisible> derniere_coupee_;
  long long lus_a_la_coupee_ = -1;
  std::string sortie_fermee_a_;  // où le juge a lu la fin de son entrée, le programme vivant
};
