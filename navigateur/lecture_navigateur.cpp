// La lecture d'un échange (lecture/) offerte à la page de l'élève : une
// fonction C par événement, appelée depuis JavaScript (cwrap), sur une seule
// lecture à la fois, dans les mots de la page (Mots::de_la_page). Les textes
// rendus restent valables jusqu'à l'appel suivant.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "lecture/lecture.h"

namespace {

std::unique_ptr<LectureDeLEchange> lecture;
std::string rendu;

// La Suite en bits, que la page lit sans rien savoir de sa forme en mémoire.
int en_bits(const Suite& s) {
  return (s.tout_arreter ? 1 : 0) | (s.attentes ? 2 : 0) | (s.temps_calcul ? 4 : 0) |
         (s.position ? 8 : 0) | (s.octets ? 16 : 0);
}

const char* en_lignes(const std::vector<std::string>& lignes) {
  rendu.clear();
  for (const auto& l : lignes) rendu += l + "\n";
  return rendu.c_str();
}

}  // namespace

extern "C" {

// no_partie : vide sans numéro de partie.
EMSCRIPTEN_KEEPALIVE void lecture_commence(int mode, const char* no_partie) {
  Cadre cadre;
  cadre.mode = mode;
  if (*no_partie != '\0') cadre.no_partie = no_partie;
  cadre.mots = Mots::de_la_page();
  lecture = std::make_unique<LectureDeLEchange>(cadre);
}

EMSCRIPTEN_KEEPALIVE int lecture_ligne_du_juge(const char* ligne) {
  return lecture->ligne_du_juge(ligne) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void lecture_ligne_du_programme(const char* ligne) {
  lecture->ligne_du_programme(ligne);
}

EMSCRIPTEN_KEEPALIVE int lecture_ligne_du_guet(double t, const char* ligne) {
  return en_bits(lecture->ligne_du_guet(t, ligne));
}

// en_transit : -1 inconnu.
EMSCRIPTEN_KEEPALIVE int lecture_octets(double t, double lus, double ecrits, double en_transit) {
  return en_bits(
      lecture->octets(t, Octets{static_cast<long long>(lus), static_cast<long long>(ecrits)},
                      static_cast<long long>(en_transit)));
}

EMSCRIPTEN_KEEPALIVE int lecture_attentes(double t, int juge_lit, int juge_ecrit, int programme_lit,
                                          int programme_ecrit) {
  return en_bits(lecture->attentes(
      t, Attentes{juge_lit != 0, juge_ecrit != 0, programme_lit != 0, programme_ecrit != 0}));
}

EMSCRIPTEN_KEEPALIVE int lecture_attend_la_position() {
  return lecture->attend_la_position() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int lecture_position_connue(double t) {
  return en_bits(lecture->position_connue(t));
}

EMSCRIPTEN_KEEPALIVE void lecture_temps_calcul(double t, double secondes) {
  lecture->temps_calcul(t, secondes);
}

EMSCRIPTEN_KEEPALIVE int lecture_juge_fini(double t) { return en_bits(lecture->juge_fini(t)); }

EMSCRIPTEN_KEEPALIVE void lecture_programme_fini(double t) { lecture->programme_fini(t); }

// Le programme arrêté par la page : 0, sa sortie fermée ; 1, après le juge.
EMSCRIPTEN_KEEPALIVE void lecture_programme_arrete(double t, int pourquoi) {
  lecture->programme_arrete(
      t, pourquoi == 0 ? ArretDuProgramme::sortie_fermee : ArretDuProgramme::apres_le_juge);
}

// Le bouton Arrêter : les mots de la page nomment le bouton, le signal est
// celui que Ctrl-C enverrait.
EMSCRIPTEN_KEEPALIVE void lecture_interruption(double t) { lecture->interruption(t, 2); }

EMSCRIPTEN_KEEPALIVE void lecture_compte(int juge_statut, int juge_signal, int statut, int signal,
                                         double duree) {
  Ressources ressources;
  ressources.duree = duree;
  lecture->compte({juge_statut, juge_signal}, {statut, signal}, ressources);
}

// Les annonces du moment, une par ligne.
EMSCRIPTEN_KEEPALIVE const char* lecture_annonces() { return en_lignes(lecture->annonces()); }

EMSCRIPTEN_KEEPALIVE const char* lecture_ou_en_est() {
  rendu = lecture->ou_en_est();
  return rendu.c_str();
}

// Vrai quand le bilan dira les premières réponses fausses (un questionnaire
// fini, pas parfait) : la page ne lance brevano-revue --resume qu'alors, comme
// brevano-duel.
EMSCRIPTEN_KEEPALIVE int lecture_premieres_erreurs_a_dire() {
  return lecture->bilan().premieres_erreurs_a_dire ? 1 : 0;
}

// Le bilan, une ligne par ligne ; premieres_erreurs : celles de
// brevano-revue --resume, une par ligne (vide : aucune).
EMSCRIPTEN_KEEPALIVE const char* lecture_bilan(const char* premieres_erreurs) {
  Bilan bilan = lecture->bilan();
  if (bilan.premieres_erreurs_a_dire) {
    std::vector<std::string> erreurs;
    std::string ligne;
    for (const char* c = premieres_erreurs; *c != '\0'; ++c) {
      if (*c != '\n') {
        ligne += *c;
        continue;
      }
      erreurs.push_back(ligne);
      ligne.clear();
    }
    if (!ligne.empty()) erreurs.push_back(ligne);
    ajoute_les_premieres_erreurs(bilan, erreurs, true);
  }
  return en_lignes(bilan.lignes);
}
}
