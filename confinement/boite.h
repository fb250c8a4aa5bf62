// La boîte : la copie privée des fichiers d'un programme, seule chose de
// l'utilisateur que le bac à sable voit. On n'y copie que des dossiers et
// des fichiers ordinaires (ni lien, ni tube, ni socket, ni périphérique),
// sans bit setuid ni setgid, sous un plafond de taille et d'entrées. La
// même copie, dans l'autre sens, rapporte ce qu'une construction a produit.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "confinement/identite.h"
#include "confinement/limites.h"

namespace fs = std::filesystem;

struct Plafond {
  std::uintmax_t octets;
  std::size_t entrees;
};

// Assez pour tout programme d'élève, trop peu pour un dossier personnel.
constexpr Plafond PLAFOND_BOITE{64 * MIO, 4096};

struct Copie {
  bool reussie = false;
  bool trop_gros = false;  // plafond dépassé : rien de plus n'a été copié
  std::uintmax_t octets = 0;
  std::size_t entrees = 0;
  std::string erreur;  // la mesure n'a pas pu finir : le compte n'est pas le vrai
};

// Copie source (un dossier : son contenu ; un fichier ordinaire : lui seul,
// sous son nom, ou sous nom_du_fichier s'il est donné) dans le dossier
// destination, qui existe. Aucun lien n'est suivi, ni dans la source ni dans
// la destination, où tout est créé avec O_EXCL. Avec proprietaire, les
// copies lui sont données (chown).
Copie copie_arbre(const fs::path& source, const fs::path& destination, const Plafond& plafond,
                  const Identite* proprietaire = nullptr, const std::string& nom_du_fichier = "");

// Ce que pèse un arbre, sans suivre de lien ; s'arrête au plafond. À
// toute profondeur (voir descente.h) ; erreur dit pourquoi le compte n'a
// pas pu finir (dossier déplacé pendant la mesure, illisible).
Copie mesure_arbre(const fs::path& dossier, const Plafond& plafond);

// Supprime un arbre sans suivre de lien, à toute profondeur, même si son
// contenu a été rendu illisible (droits rétablis en chemin). Faux, et
// *erreur dit pourquoi, s'il en reste quelque chose.
bool supprime_arbre(const fs::path& chemin, std::string* erreur = nullptr);

// La même chose pour l'entrée nom du dossier ouvert dossier.
bool supprime_dans(int dossier, const char* nom, std::string* erreur = nullptr);

// « 64 Mio ou 4096 entrées »
std::string plafond_en_clair(const Plafond& plafond);

class Boite {
 public:
  // Dans le dossier des boîtes, un dossier neuf à qui lance seul (0711 :
  // nul ne peut en lister le contenu) ; dedans, la boîte et le dossier de
  // travail (TMPDIR, HOME), 0700, donnés à l'identité du bac à sable pour
  // qu'elle seule puisse y entrer.
  static std::optional<Boite> cree(const Identite& identite, std::string* erreur);
  ~Boite();
  Boite(Boite&& autre) noexcept;
  Boite(const Boite&) = delete;
  Boite& operator=(const Boite&) = delete;
  Boite& operator=(Boite&&) = delete;

  const fs::path& chemin() const { return chemin_; }
  const fs::path& travail() const { return travail_; }
  // Supprime la boîte tout de suite ; vide si elle n'est plus, sinon ce
  // qui l'a empêché.
  std::string supprime();

 private:
  explicit Boite(const fs::path& enveloppe)
      : enveloppe_(enveloppe), chemin_(enveloppe / "boite"), travail_(enveloppe / "travail") {}
  fs::path enveloppe_, chemin_, travail_;
};
