// Descente dans un arbre qu'un élève a façonné : profondeur sans borne,
// dossiers déplacés ou effacés pendant qu'on le parcourt. Sans récursion,
// avec un nombre borné de descripteurs quelle que soit la profondeur, sans
// jamais suivre de lien. La mesure et la suppression des boîtes en sont
// faites.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <vector>

class Descente {
 public:
  // Au-delà de tant de dossiers ouverts, les ancêtres sont fermés et
  // retrouvés par « .. », leur identité vérifiée.
  static constexpr std::size_t ANCETRES_OUVERTS = 32;

  // Part du dossier ouvert racine, qu'elle prend (il est fermé avec elle).
  explicit Descente(int racine);
  ~Descente();
  Descente(const Descente&) = delete;
  Descente& operator=(const Descente&) = delete;

  bool ouverte() const { return courant_ >= 0; }
  int dossier() const { return courant_; }
  bool a_la_racine() const { return ancetres_.empty(); }
  std::size_t profondeur() const { return ancetres_.size(); }

  // L'entrée suivante du dossier courant (ni « . » ni « .. »), nullptr à sa
  // fin ou sur une erreur (alors erreur() n'est plus vide).
  const dirent64* suivante();
  // Relit le dossier courant depuis son début.
  void relit();
  // Entre dans le sous-dossier nom (ouvert sans suivre de lien) ; la
  // lecture du dossier quitté reprendra après l'entrée lue. Faux si nom
  // n'est pas (ou plus) un dossier ; errno le dit, erreur() aussi sauf pour
  // une entrée disparue ou changée entre-temps (ENOENT, ENOTDIR, ELOOP).
  bool entre(const dirent64& entree);
  // Remonte au dossier parent, où la lecture reprend ; faux à la racine ou
  // sur une erreur (parent déplacé : ce n'est plus celui d'où l'on venait).
  bool remonte();

  const std::string& erreur() const { return erreur_; }

 private:
  struct Niveau {
    int fd;  // -1 : fermé, retrouvé par « .. »
    dev_t dev;
    ino_t ino;
    off_t reprise;
  };
  bool echoue(const std::string& quoi);
  void oublie_le_tampon() { lus_ = place_ = 0; }

  int courant_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::vector<Niveau> ancetres_;
  std::size_t premier_ouvert_ = 0;  // les ancêtres d'avant sont fermés
  std::string erreur_;
  alignas(dirent64) char tampon_[16384];
  std::size_t lus_ = 0, place_ = 0;
};
