// La cage : tout ce qu'il faut pour lancer le code d'un élève confiné, à la
// construction comme à l'exécution, préparé dans le parent (où tout ce qui
// peut échouer échoue avec une phrase) puis franchi dans l'enfant, juste
// avant exec, par entre().
//
// Deux paliers, du plus fort au plus faible ; le rapport dit lequel a servi :
//  - bubblewrap : espaces de noms (utilisateur, PID, réseau, montage…), le
//    système en lecture seule, la boîte en /boite, filtre seccomp, identité
//    du bac à sable ;
//  - sans espaces de noms, pour root seulement, quand le noyau ou le
//    conteneur les refuse : identité du bac à sable, filtre seccomp (réseau
//    compris), limites, la boîte comme dossier de travail.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boite.h"
#include "identite.h"
#include "limites.h"

namespace fs = std::filesystem;

enum class Palier { bubblewrap, sans_espaces_de_noms };

// « bubblewrap », « sans_espaces_de_noms » : la clé du rapport.
const char* nom_du_palier(Palier palier);

// Le palier possible ici pour cette identité, ou nullopt et la raison.
std::optional<Palier> palier_possible(const Identite& identite, std::string* raison);

// Le dossier d'un programme : celui du premier argument qui désigne un
// fichier existant par un chemin (le programme, ou le script d'un
// interpréteur), hors des dossiers du système, déjà visibles ; sinon le
// dossier courant.
fs::path dossier_du_programme(const std::vector<std::string>& commande);

// Un nom nu (« candidat-c ») est cherché dans PATH, pas dans le dossier
// courant : s'il y a là un fichier de ce nom, la phrase qui le dit
// (« ; pour celui du dossier courant, écrivez ./candidat-c »), sinon vide.
std::string conseil_pour_un_nom_nu(const std::string& programme);

struct DemandeDeCage {
  std::vector<std::string> commande;  // le programme et ses arguments
  fs::path dossier;                   // copié dans la boîte (dossier, ou fichier seul)
  bool inscriptible = false;          // construction : la boîte en écriture
  Limites limites;
  int case_du_bac = -1;               // processeur réservé, ou -1
  Plafond plafond = PLAFOND_BOITE;
  std::string nom_du_fichier;         // un fichier seul : son nom dans la boîte (vide : le sien)
};

class Cage {
 public:
  // Vide la raison si tout va bien ; *trop_gros dit si c'est le plafond de
  // la boîte qui a refusé.
  static std::optional<Cage> prepare(const DemandeDeCage& demande, std::string* raison,
                                     bool* trop_gros = nullptr);
  ~Cage();
  Cage(Cage&& autre) noexcept;
  Cage(const Cage&) = delete;
  Cage& operator=(const Cage&) = delete;
  Cage& operator=(Cage&&) = delete;

  // Dans l'enfant : ses trois flux, les limites (RLIMIT_AS quand
  // memoire_par_rlimit), l'identité, le filtre, rien d'autre d'ouvert, puis
  // exec. En cas d'échec, errno est écrit sur rapport.
  [[noreturn]] void entre(int entree, int sortie, int erreur, int rapport,
                          bool memoire_par_rlimit) const;

  Palier palier() const { return palier_; }
  const Identite& identite() const { return identite_; }
  const fs::path& boite() const { return boite_.chemin(); }

 private:
  Cage(Palier palier, Identite identite, Boite boite)
      : palier_(palier), identite_(identite), boite_(std::move(boite)) {}
  Palier palier_;
  Identite identite_;
  Boite boite_;
  Limites limites_;
  std::vector<std::string> argv_, environnement_;
  int filtre_ = -1;  // programme seccomp pour bubblewrap
};
