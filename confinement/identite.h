// L'identité sous laquelle tourne le code d'un élève, à la construction
// comme à l'exécution : jamais celle de qui lance.
//
// Lancé par root, le code d'un élève prend un uid et un gid qui ne
// possèdent rien sur la machine, sans groupe supplémentaire, réservé pour
// lui seul le temps de la construction ou de l'exécution : deux élèves ne
// partagent jamais une identité au même moment, et rien de ce qui tourne
// sous elle ne survit à la réservation. Lancé par un utilisateur, il garde
// son uid, mais dans un espace de noms utilisateur qui ne voit que ce
// qu'on y monte.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// La plage réservée : 61000 à 61999. Aucun compte ne doit y vivre. La
// moitié basse se réserve par verrou ; la haute sert quand le dossier des
// verrous de la machine n'est pas sûr.
constexpr unsigned PREMIER_UID_DU_BAC = 61000;
constexpr unsigned CASES_DU_BAC = 1000;
constexpr unsigned CASES_RESERVABLES = 500;

struct Identite {
  uid_t uid;
  gid_t gid;
  bool change;  // vrai : on quitte root pour uid/gid
};

// Une identité du bac à sable tenue par un verrou (flock) dans le dossier
// des verrous de la machine. À la réservation comme à la destruction, tout
// processus qui tourne encore sous elle est tué et ce qu'elle a écrit hors
// de sa boîte effacé, puis elle est rendue.
class IdentiteReservee {
 public:
  // La première identité libre ; nullopt et la raison si toutes sont prises.
  static std::optional<IdentiteReservee> reserve(std::string* raison);
  ~IdentiteReservee();
  IdentiteReservee(IdentiteReservee&& autre) noexcept;
  IdentiteReservee(const IdentiteReservee&) = delete;
  IdentiteReservee& operator=(const IdentiteReservee&) = delete;
  IdentiteReservee& operator=(IdentiteReservee&&) = delete;

  const Identite& identite() const { return identite_; }

  // Dit que tout ce qui tourne sous elle ne peut écrire que dans sa boîte
  // (bubblewrap, Landlock) : rien à chercher ailleurs à la libération, où
  // parcourir /tmp et les autres dossiers communs coûtait une milliseconde
  // et plus (autant que de fichiers). Le palier réduit ne le dit pas.
  void n_ecrit_que_dans_sa_boite() { enfermee_ = true; }

  // Dit qu'aucun processus ne tourne plus sous elle : tous sont nés dans un
  // espace de PID dont l'init a été récolté, et le noyau ne laisse finir
  // cet init qu'après tous les autres. La libération n'a alors rien à tuer.
  void n_a_plus_de_processus() { sans_processus_ = true; }

  // Tue ce qui tourne encore sous elle, avant qu'on efface sa boîte ; vrai
  // si plus rien ne tourne (la libération n'a alors rien à tuer).
  bool arrete_ses_processus();

  // Dit que sa boîte n'a pas pu être effacée : pas de marque à la
  // libération, la réservation suivante refera le ménage (ses boîtes
  // comprises).
  void menage_a_refaire() { menage_a_refaire_ = true; }

 private:
  // Tue tout processus de cette identité (sans effet pour un utilisateur) ;
  // vrai si /proc n'en montre plus aucun.
  bool tue_ses_processus() const;

  IdentiteReservee(Identite identite, int verrou, std::string propre = "")
      : identite_(identite), verrou_(verrou), propre_(std::move(propre)) {}
  Identite identite_;
  int verrou_;          // -1 : pas de verrou (utilisateur ordinaire)
  std::string propre_;  // la marque, à côté du verrou, d'un ménage fait à la libération
  bool enfermee_ = false;
  bool sans_processus_ = false;
  bool menage_a_refaire_ = false;
};

// Dans l'enfant, avant exec : quitte root pour de bon (groupes
// supplémentaires, gid puis uid, réels, effectifs et sauvés). Faux si le
// noyau a refusé : l'enfant doit alors s'arrêter sans rien lancer.
bool prend_identite(const Identite& identite);
