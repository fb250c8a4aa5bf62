#include "confinement/cage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "confinement/argv.h"
#include "confinement/bac_a_sable.h"
#include "confinement/descripteurs.h"
#include "confinement/filtre_appels.h"
#include "confinement/landlock.h"

namespace {

// Le dossier personnel de qui lance, la racine, un dossier partagé (/tmp…) :
// jamais copiés en entier, le programme doit avoir un dossier à lui.
std::string refus_du_dossier(const fs::path& dossier) {
  std::error_code e;
  const fs::path vrai = fs::weakly_canonical(dossier, e);
  const char* maison = std::getenv("HOME");
  struct stat s;
  const bool partage = stat(vrai.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && (s.st_mode & S_IWOTH) &&
                       (s.st_mode & S_ISVTX);
  if (vrai == "/" || (maison && *maison && vrai == fs::weakly_canonical(maison, e)) || partage)
    return "le dossier du programme est « " + vrai.string() +
           " », qui n'est pas à lui seul ; mettez le programme dans un dossier à lui";
  return "";
}

// Les arguments qui désignent un fichier du dossier copié sont réécrits
// vers sa copie dans la boîte, vue en base.
std::vector<std::string> vers_la_boite(const std::vector<std::string>& commande,
                                       const fs::path& dossier, const std::string& base) {
  std::error_code e;
  const fs::path racine = fs::weakly_canonical(dossier, e);
  std::vector<std::string> reecrite;
  for (const auto& a : commande) {
    const bool chemin = a.find('/') != std::string::npos || &a != &commande.front();
    const fs::path vrai = fs::weakly_canonical(fs::absolute(a, e), e);
    const fs::path relatif = vrai.lexically_relative(racine);
    const bool dedans = chemin && fs::exists(fs::symlink_status(a, e)) && !relatif.empty() &&
                        *relatif.begin() != "..";
    reecrite.push_back(dedans ? (fs::path(base) / relatif).lexically_normal().string() : a);
  }
  return reecrite;
}

// Ce qui, dans la commande, est lancé directement par le palier sans
// espaces de noms : un nom nu est cherché dans le PATH du bac à sable.
std::optional<std::string> programme_a_lancer(const std::string& programme) {
  if (programme.find('/') != std::string::npos) return programme;
  return cherche_dans_le_bac(programme);
}

// Un fichier du système (/usr/bin/python3…) est déjà visible, en lecture
// seule : il ne désigne pas le dossier du programme.
bool du_systeme(const fs::path& chemin) {
  for (const char* d : {"/usr/", "/bin/", "/sbin/", "/lib", "/etc/"})
    if (chemin.string().rfind(d, 0) == 0) return true;
  return false;
}

// Vide si le programme est trouvable et exécutable, sinon la raison.
std::string verifie_programme(const std::string& programme) {
  if (programme.find('/') == std::string::npos)
    return cherche_dans_le_bac(programme) ? "" : "introuvable dans le bac à sable";
  struct stat s;
  if (stat(programme.c_str(), &s) != 0) return "introuvable";
  if (!S_ISREG(s.st_mode) || access(programme.c_str(), X_OK) != 0)
    return "non exécutable (permission refusée)";
  return "";
}

}  // namespace

std::string conseil_pour_lancer(const std::string& programme) {
  const fs::path p(programme);
  const std::string nom = p.filename().string(), base = p.stem().string(),
                    ext = p.extension().string();
  if (ext == ".py")
    return " ; un programme Python se lance par son interprète : -- python3 " + programme;
  if (ext == ".java")
    return " ; un programme Java se compile, puis se lance par sa classe : javac " + programme +
           ", puis -- java " + base;
  if (ext == ".c" || ext == ".cpp" || ext == ".cc")
    return std::string(" ; un programme ") + (ext == ".c" ? "C" : "C++") +
           " se compile d'abord : " + (ext == ".c" ? "gcc" : "g++") + " -O2 -o " + base + " " +
           programme + ", puis -- ./" + base;
  std::error_code e;
  if (!fs::is_regular_file(programme, e)) return "";
  const bool executable = access(programme.c_str(), X_OK) == 0;
  const bool nu = programme.find('/') == std::string::npos;
  if (!executable)
    return " ; il n'est pas exécutable : chmod +x " + programme +
           (nu ? ", puis ./" + programme : "");
  return nu ? " ; pour celui du dossier courant, écrivez ./" + programme : "";
}

const char* nom_du_palier(Palier palier) {
  switch (palier) {
    case Palier::bubblewrap: return "bubblewrap";
    case Palier::landlock: return "landlock";
    case Palier::sans_espaces_de_noms: break;
  }
  return PALIER_REDUIT;
}

std::string palier_en_clair(const std::string& nom) {
  if (nom == "bubblewrap")
    return "Votre programme a tourné dans un bac à sable (bubblewrap) : sans réseau, sans "
           "accès aux fichiers des autres, sous une identité sans droits.";
  if (nom == "landlock")
    return "Votre programme a tourné confiné par Landlock : sans réseau, sans accès aux "
           "fichiers des autres, sous une identité sans droits.";
  if (nom == PALIER_REDUIT)
    return "Votre programme a tourné sous une identité sans droits, sans réseau, mais le "
           "système de fichiers lui restait visible (confinement réduit).";
  return "";
}

std::optional<Palier> palier_possible(const Identite& identite, bool accepte_reduit,
                                      std::string* raison) {
  // Sans bubblewrap, le remède est de l'installer : il donne le palier le
  // plus fort là où les espaces de noms sont permis, Landlock ailleurs.
  const auto bwrap = cherche_bwrap();
  if (!bwrap) {
    *raison =
        "confinement impossible : bubblewrap (bwrap) est introuvable ; installez-le "
        "(apt install bubblewrap)";
    return std::nullopt;
  }
  // bwrap n'est essayé que quand l'essai sans lui ne tranche pas ; ce
  // qu'il dit d'un refus sert au message.
  std::string refus;
  const EspacesDeNoms espaces = essaie_les_espaces_de_noms(*bwrap, identite);
  if (espaces == EspacesDeNoms::permis) return Palier::bubblewrap;
  if (espaces == EspacesDeNoms::incertains && (refus = essaie_bwrap(*bwrap, identite)).empty())
    return Palier::bubblewrap;
  if (geteuid() == 0) {
    if (::abi_landlock() > 0) return Palier::landlock;
    if (accepte_reduit) return Palier::sans_espaces_de_noms;
  }
  if (refus.empty()) refus = essaie_bwrap(*bwrap, identite);
  if (geteuid() == 0) {
    *raison = "confinement impossible : ni les espaces de noms (bubblewrap : « " + refus +
              " ») ni Landlock ne sont permis ici ; lancez sur un noyau Linux 5.13 ou plus "
              "récent, permettez landlock_create_ruleset, landlock_add_rule et "
              "landlock_restrict_self dans le profil seccomp du conteneur, ou acceptez un "
              "confinement réduit (le système de fichiers reste visible) avec "
              "--accepte-palier " +
              PALIER_REDUIT;
    return std::nullopt;
  }
  *raison = "confinement impossible : bwrap refuse de créer ses espaces de noms (« " + refus +
            " ») ; autorisez les espaces de noms utilisateur (sysctl "
            "kernel.unprivileged_userns_clone=1, ou user.max_user_namespaces > 0), ou lancez "
            "en root, qui confine sans espaces de noms";
  return std::nullopt;
}

fs::path dossier_du_programme(const std::vector<std::string>& commande) {
  std::error_code e;
  for (const auto& a : commande) {
    if (a.find('/') == std::string::npos && &a == &commande.front()) continue;  // cherché dans PATH
    if (!fs::is_regular_file(a, e)) continue;
    const fs::path vrai = fs::weakly_canonical(fs::absolute(a), e);
    if (!du_systeme(vrai)) return vrai.parent_path();
  }
  return fs::current_path(e);
}

std::optional<Cage> Cage::prepare(const DemandeDeCage& d, std::string* raison, bool* trop_gros) {
  auto identite = IdentiteReservee::reserve(raison);
  if (!identite) return std::nullopt;
  const auto palier = palier_possible(identite->identite(), d.accepte_reduit, raison);
  if (!palier) return std::nullopt;
  if (std::string refus = refus_du_dossier(d.dossier); !refus.empty()) {
    *raison = refus;
    return std::nullopt;
  }
  auto boite = Boite::cree(identite->identite(), raison);
  if (!boite) return std::nullopt;
  const Copie copie =
      copie_arbre(d.dossier, boite->chemin(), d.plafond,
                  d.inscriptible ? &identite->identite() : nullptr, d.nom_du_fichier);
  if (trop_gros) *trop_gros = copie.trop_gros;
  if (!copie.reussie) {
    *raison = copie.trop_gros
                  ? "le dossier du programme est trop gros : « " + d.dossier.string() +
                        " » dépasse " + plafond_en_clair(d.plafond) +
                        " ; mettez le programme dans un dossier à lui"
                  : "le dossier du programme « " + d.dossier.string() + " » n'a pas pu être copié";
    return std::nullopt;
  }
  if (std::string r = verifie_programme(d.commande[0]); !r.empty()) {
    *raison = "impossible de lancer « " + d.commande[0] + " » : " + r +
              conseil_pour_lancer(d.commande[0]);
    return std::nullopt;
  }
  if (*palier != Palier::sans_espaces_de_noms) identite->n_ecrit_que_dans_sa_boite();
  Cage cage(*palier, std::move(*identite), std::move(*boite));
  cage.limites_ = d.limites;
  cage.inscriptible_ = d.inscriptible;
  const Memoire memoire = partage_de_la_memoire(d.limites);
  if (*palier == Palier::bubblewrap) {
    cage.filtre_ = filtre_appels_compile();
    if (cage.filtre_ < 0) {
      *raison = "confinement impossible : le filtre seccomp n'a pas pu être construit";
      return std::nullopt;
    }
    cage.argv_ = commande_isolee({*cherche_bwrap(), cage.boite().string(), d.inscriptible, memoire},
                                 vers_la_boite(d.commande, d.dossier, DOSSIER_DANS_LE_BAC));
    cage.environnement_ = environnement_minimal("/tmp");
    return cage;
  }
  if (*palier == Palier::landlock) {
    std::string refus;
    cage.landlock_ =
        prepare_landlock({cage.boite(), d.inscriptible, cage.boite_.travail()}, &refus);
    if (cage.landlock_ < 0) {
      *raison = "confinement impossible : " + refus;
      return std::nullopt;
    }
    cage.abi_landlock_ = ::abi_landlock();
  }
  cage.argv_ = vers_la_boite(d.commande, d.dossier, cage.boite().string());
  const auto programme = programme_a_lancer(cage.argv_[0]);
  if (!programme) {
    *raison = "impossible de lancer « " + d.commande[0] + " » : introuvable dans le bac à sable";
    return std::nullopt;
  }
  cage.argv_.insert(cage.argv_.begin(), *programme);  // le chemin, puis argv[0] tel quel
  cage.environnement_ = environnement_minimal(cage.boite_.travail().string());
  return cage;
}

std::vector<fs::path> Cage::dossiers_inscriptibles() const {
  std::vector<fs::path> dossiers;
  if (inscriptible_) dossiers.push_back(boite());
  if (palier_ != Palier::bubblewrap) dossiers.push_back(boite_.travail());
  return dossiers;
}

void Cage::entre(int entree, int sortie, int erreur, int rapport, bool memoire_par_rlimit,
                 bool session_faite) const {
  // Tout ce qui alloue vient avant les limites : sous RLIMIT_AS, un
  // allocateur (celui des sanitiseurs surtout) ne trouverait plus de place.
  const auto argv = pointeurs(argv_);
  const auto environnement = pointeurs(environnement_);
  const long long espace = memoire_par_rlimit ? partage_de_la_memoire(limites_).espace_adresse : 0;
  // Les signaux rendus à leur action par défaut : qui lance ignore SIGPIPE.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
  const int rien = open("/dev/null", O_RDWR | O_CLOEXEC);
  const bool bwrap = palier_ == Palier::bubblewrap;
  const int pour_bwrap[] = {rien, rien, erreur, filtre_, entree, sortie, rapport};
  const int cibles_bwrap[] = {0, 1, 2, FD_FILTRE, FD_ENTREE, FD_SORTIE, FD_SORTIE + 1};
  const int pour_direct[] = {entree, sortie, erreur, rapport, landlock_};
  const int cibles_direct[] = {0, 1, 2, 3, 4};
  const int directs = landlock_ >= 0 ? 5 : 4;
  const bool place = bwrap ? place_les_descripteurs(pour_bwrap, cibles_bwrap, 7)
                           : place_les_descripteurs(pour_direct, cibles_direct, directs);
  const int rapport_place = bwrap ? FD_SORTIE + 1 : 3;
  // Une session à soi : aucun terminal de contrôle, donc pas de /dev/tty
  // où pousser des caractères (TIOCSTI) dans le shell de qui lance. Né
  // dans une session neuve, il y prend du moins son groupe de processus,
  // que brevano-duel tue d'un coup sans espace de PID.
  if (place && (session_faite ? setpgid(0, 0) == 0 : setsid() >= 0)) {
    fcntl(rapport_place, F_SETFD, FD_CLOEXEC);
    ferme_les_descripteurs_a_partir_de(bwrap ? rapport_place + 1 : directs);
    // Sans bubblewrap, le filtre est posé ici (libseccomp alloue : avant les
    // limites), et Landlock après lui (le filtre pose no_new_privs).
    const bool filtre = bwrap || filtre_appels_charge();
    const bool dedans = bwrap || chdir(boite().c_str()) == 0;
    const bool regles = landlock_ < 0 || (pose_landlock(4) && close(4) == 0);
    if (filtre && dedans && regles) {
      pose_les_limites(limites_, espace);
      if (prend_identite(identite()))
        execve(argv[0], argv.data() + (bwrap ? 0 : 1), environnement.data());
    }
  }
  const int e = errno;
  (void)!write(place ? rapport_place : rapport, &e, sizeof e);
  _exit(127);
}

std::string Cage::libere() {
  identite_.arrete_ses_processus();
  const std::string erreur = boite_.supprime();
  if (!erreur.empty()) identite_.menage_a_refaire();
  return erreur;
}

Cage::~Cage() {
  if (const std::string erreur = libere(); !erreur.empty())
    std::cerr << "brevano : " << erreur << '\n';
  if (filtre_ >= 0) close(filtre_);
  if (landlock_ >= 0) close(landlock_);
}

Cage::Cage(Cage&& autre) noexcept
    : palier_(autre.palier_),
      boite_(std::move(autre.boite_)),
      identite_(std::move(autre.identite_)),
      limites_(autre.limites_),
      inscriptible_(autre.inscriptible_),
      argv_(std::move(autre.argv_)),
      environnement_(std::move(autre.environnement_)),
      filtre_(autre.filtre_),
      landlock_(autre.landlock_),
      abi_landlock_(autre.abi_landlock_) {
  autre.filtre_ = -1;
  autre.landlock_ = -1;
}
