// La cage : tout ce qu'il faut pour lancer le code d'un élève confiné, à la
// construction comme à l'exécution, préparé dans le parent (où tout ce qui
// peut échouer échoue avec une phrase) puis franchi dans l'enfant, juste
// avant exec, par entre().
//
// Trois paliers, du plus fort au plus faible ; le rapport dit lequel a servi.
// Dans tous, une session à soi sans terminal, le filtre seccomp, les
// limites, et pour root une identité du bac à sable réservée :
//  - bubblewrap : espaces de noms (utilisateur, PID, réseau, montage…), le
//    système en lecture seule, la boîte en /boite ;
//  - landlock, pour root seulement, quand le noyau ou le conteneur refusent
//    les espaces de noms : le système en lecture seule, la boîte et le
//    dossier de travail seuls en écriture, TCP, sockets abstraites et
//    signaux hors du bac refusés selon la version de Landlock ;
//  - sans_espaces_de_noms : sans Landlock non plus ; le système de fichiers
//    visible selon ses droits. Jamais choisi sans que qui lance l'accepte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "confinement/boite.h"
#include "confinement/identite.h"
#include "confinement/limites.h"

namespace fs = std::filesystem;

enum class Palier { bubblewrap, landlock, sans_espaces_de_noms };

// « bubblewrap », « landlock », « sans_espaces_de_noms » : la clé du rapport.
const char* nom_du_palier(Palier palier);

// Le palier en une phrase, pour qui lit un bilan (élève ou enseignant).
std::string palier_en_clair(const std::string& nom);

// Le nom qu'accepte l'option qui permet le palier le plus faible.
constexpr const char* PALIER_REDUIT = "sans_espaces_de_noms";

// Le palier possible ici pour cette identité, ou nullopt et la raison ;
// le plus faible seulement si accepte_reduit.
std::optional<Palier> palier_possible(const Identite& identite, bool accepte_reduit,
                                      std::string* raison);

// Le dossier d'un programme : celui du premier argument qui désigne un
// fichier existant par un chemin (le programme, ou le script d'un
// interpréteur), hors des dossiers du système, déjà visibles ; sinon le
// dossier courant.
fs::path dossier_du_programme(const std::vector<std::string>& commande);

// Ce qu'il faut écrire pour lancer ce programme qui n'a pas pu l'être,
// en commençant par « ; », ou vide : une source se lance par son
// interprète ou se compile d'abord (« python3 x.py », « javac X.java »…) ;
// un nom nu est cherché dans PATH, pas dans le dossier courant (« ./x »,
// seulement s'il est exécutable, sinon « chmod +x x »).
std::string conseil_pour_lancer(const std::string& programme);

struct DemandeDeCage {
  std::vector<std::string> commande;  // le programme et ses arguments
  fs::path dossier;                   // copié dans la boîte (dossier, ou fichier seul)
  bool inscriptible = false;          // construction : la boîte en écriture
  Limites limites;
  Plafond plafond = PLAFOND_BOITE;
  std::string nom_du_fichier;   // un fichier seul : son nom dans la boîte (vide : le sien)
  bool accepte_reduit = false;  // le palier sans espaces de noms ni Landlock permis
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

  // Dans l'enfant : ses trois flux, une session sans terminal, les limites
  // (RLIMIT_AS quand memoire_par_rlimit), l'identité, le filtre, Landlock,
  // rien d'autre d'ouvert, puis exec. En cas d'échec, errno est écrit sur
  // rapport. session_faite : l'appelant l'a déjà mis dans une session
  // neuve, sans terminal (celle du juge de brevano-duel), qu'il garde.
  [[noreturn]] void entre(int entree, int sortie, int erreur, int rapport, bool memoire_par_rlimit,
                          bool session_faite = false) const;

  Palier palier() const { return palier_; }
  int abi_landlock() const { return abi_landlock_; }  // 0 hors du palier landlock
  const Identite& identite() const { return identite_.identite(); }
  const fs::path& boite() const { return boite_.chemin(); }
  // Ce que le programme a pu écrire hors de ses flux (la boîte d'une
  // construction, le dossier de travail ; /tmp et /dev/shm de bubblewrap
  // se voient par /proc/<pid>/root).
  std::vector<fs::path> dossiers_inscriptibles() const;
  // Dit que tout ce qui a tourné dans la cage est fini (l'init de son
  // espace de PID est récolté) : rien à tuer en la détruisant.
  void tous_ses_processus_sont_finis() { identite_.n_a_plus_de_processus(); }
  // Arrête ce qui tourne encore sous son identité, puis supprime sa boîte,
  // à toute profondeur ; vide si tout est parti, sinon ce qui reste (la
  // réservation suivante de l'identité refera alors le ménage). Faite à la
  // destruction si on ne l'a pas demandée, l'erreur dite sur stderr.
  std::string libere();

 private:
  Cage(Palier palier, IdentiteReservee identite, Boite boite)
      : palier_(palier), boite_(std::move(boite)), identite_(std::move(identite)) {}
  Palier palier_;
  // Détruits dans l'ordre inverse : l'identité d'abord (ses processus tués,
  // ce qu'elle a écrit effacé, sa boîte comprise), puis la boîte, déjà
  // partie quand root lance.
  Boite boite_;
  IdentiteReservee identite_;
  Limites limites_;
  bool inscriptible_ = false;
  std::vector<std::string> argv_, environnement_;
  int filtre_ = -1;    // programme seccomp pour bubblewrap
  int landlock_ = -1;  // jeu de règles du palier landlock
  int abi_landlock_ = 0;
};
