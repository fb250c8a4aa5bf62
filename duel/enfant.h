// Un enfant de brevano-duel suivi jusqu'à sa fin, par un pidfd quand le
// noyau en donne : récolté seulement une fois sa fin annoncée, et lisible
// dans /proc jusque-là.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

class Enfant {
 public:
  explicit Enfant(pid_t pid);
  ~Enfant();
  Enfant(const Enfant&) = delete;
  Enfant& operator=(const Enfant&) = delete;

  // Vrai s'il est fini (récolté maintenant ou avant).
  bool recolte();
  // Fini, sans être récolté : il reste lisible dans /proc.
  bool a_fini() const;
  void tue();

  pid_t pid() const { return pid_; }
  int pidfd() const { return pidfd_; }  // -1 : aucun, ou récolté
  bool fini() const { return fini_; }
  int etat() const { return etat_; }  // tel que wait4 l'a rendu
  const rusage& usage() const { return usage_; }

 private:
  pid_t pid_;
  int pidfd_;
  bool fini_ = false;
  int etat_ = 0;
  rusage usage_{};
};
