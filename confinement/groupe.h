// Un groupe de contrôle (cgroup) pour l'arbre du candidat : plafonds de
// mémoire et de tâches, temps de calcul et pic de mémoire de tout l'arbre,
// et de quoi tuer tout ce qui s'y trouve. cgroup v2 là où il est délégué,
// sinon les contrôleurs memory, pids et cpuacct de cgroup v1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "confinement/limites.h"

class Groupe {
 public:
  // nullopt quand la machine n'en offre pas (ni v2 délégué, ni v1 inscriptible).
  static std::optional<Groupe> cree(const Limites& limites);
  ~Groupe();
  Groupe(Groupe&& autre) noexcept;
  Groupe(const Groupe&) = delete;
  Groupe& operator=(const Groupe&) = delete;

  const std::string& version() const { return version_; }  // « cgroup v1 », « cgroup v2 »
  bool plafonne_memoire() const { return !memoire_.empty(); }
  bool plafonne_processus() const { return !processus_.empty(); }
  bool compte_calcul() const { return !calcul_.empty(); }

  // Appelé dans l'enfant avant exec : y entre, et sa descendance avec lui.
  bool rejoint() const;
  double temps_calcul() const;      // secondes
  long long memoire_max() const;    // octets, -1 si inconnu
  bool memoire_depassee() const;    // le noyau a tué une tâche faute de mémoire
  bool processus_depasses() const;  // une création de tâche a été refusée
  std::vector<int> processus() const;
  void tue_tout() const;

 private:
  Groupe() = default;
  std::string version_;
  // Un dossier par contrôleur en v1 ; en v2, le même dossier partout.
  std::string memoire_, processus_, calcul_;
  std::vector<std::string> dossiers_;  // à supprimer, sans doublon
};
