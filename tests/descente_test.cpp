// Un arbre qu'aucune profondeur ne rend incomptable ni indélébile, avec peu
// de descripteurs ; un dossier déplacé pendant le parcours est une erreur.
#include "confinement/descente.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "confinement/boite.h"
#include "tests/outils/processus.h"

namespace {

constexpr int DOSSIER = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// profondeur dossiers « d » imbriqués sous racine, un fichier de octets
// (creux) au fond.
void arbre_profond(const fs::path& racine, int profondeur, off_t octets) {
  int fd = open(racine.c_str(), DOSSIER);
  for (int i = 0; i < profondeur; ++i) {
    ASSERT_EQ(mkdirat(fd, "d", 0700), 0);
    const int sous = openat(fd, "d", DOSSIER);
    close(fd);
    fd = sous;
    ASSERT_GE(fd, 0);
  }
  const int fichier = openat(fd, "fond", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(ftruncate(fichier, octets), 0);
  close(fichier);
  close(fd);
}

// Sous une limite de descripteurs basse, le temps d'un test.
class PeuDeDescripteurs {
 public:
  explicit PeuDeDescripteurs(rlim_t n) {
    getrlimit(RLIMIT_NOFILE, &avant_);
    rlimit l = avant_;
    l.rlim_cur = n;
    setrlimit(RLIMIT_NOFILE, &l);
  }
  ~PeuDeDescripteurs() { setrlimit(RLIMIT_NOFILE, &avant_); }

 private:
  rlimit avant_;
};

}  // namespace

TEST(Descente, ArbreProfondMesureEtSupprimeAvecPeuDeDescripteurs) {
  for (const int profondeur : {2000, 12000}) {
    DossierTemporaire dossier;
    const fs::path racine = dossier / "boite";
    fs::create_directories(racine / "a");
    arbre_profond(racine / "a", profondeur, 5 << 20);
    // Un voisin après la descente : la lecture reprend là où elle en était.
    arbre_profond(racine, 40, 3);
    // Un lien vers ailleurs n'est jamais suivi, ni mesuré ni effacé au-delà.
    std::ofstream(dossier / "dehors") << "reste";
    fs::create_symlink(dossier.chemin(), racine / "a" / "lien");
    const PeuDeDescripteurs peu(64);
    const Copie c = mesure_arbre(racine, {1ULL << 40, 1u << 20});
    EXPECT_TRUE(c.reussie) << c.erreur;
    EXPECT_EQ(c.octets, (5u << 20) + 3u) << profondeur;
    EXPECT_EQ(c.entrees, static_cast<std::size_t>(profondeur) + 40 + 3);
    // Plafond atteint au fond : arrêt, sans erreur.
    const Copie petit = mesure_arbre(racine, {1 << 20, 1u << 20});
    EXPECT_TRUE(petit.trop_gros && petit.erreur.empty());
    // Le fond rendu illisible, comme un élève le ferait.
    fs::path fond = racine / "a";
    for (int i = 0; i < 5; ++i) fond /= "d";
    chmod(fond.c_str(), 0);
    std::string erreur;
    EXPECT_TRUE(supprime_arbre(racine, &erreur)) << erreur;
    EXPECT_FALSE(fs::exists(racine));
    EXPECT_EQ(lit_fichier(dossier / "dehors"), "reste");
  }
}

// Au-delà des ancêtres gardés ouverts, la remontée passe par « .. » : un
// dossier déplacé entre-temps y est vu, et le parcours s'arrête en erreur
// au lieu de continuer ailleurs.
TEST(Descente, UnDossierDeplaceArreteLeParcours) {
  DossierTemporaire dossier;
  fs::create_directories(dossier / "boite");
  fs::create_directories(dossier / "ailleurs");
  arbre_profond(dossier / "boite", 100, 0);
  Descente d(open((dossier / "boite").c_str(), DOSSIER));
  for (int i = 0; i < 100; ++i) {
    const dirent64* e = d.suivante();
    ASSERT_NE(e, nullptr) << d.erreur();
    ASSERT_TRUE(d.entre(*e)) << d.erreur();
  }
  // boite/d/d/d déplacé sous ailleurs/ : son parent n'est plus boite/d/d.
  fs::rename(dossier / "boite" / "d" / "d" / "d", dossier / "ailleurs" / "d");
  bool remonte = true;
  while (remonte) remonte = d.remonte();
  EXPECT_FALSE(d.a_la_racine());
  EXPECT_NE(d.erreur().find("déplacé"), std::string::npos) << d.erreur();
  EXPECT_EQ(d.suivante(), nullptr);
}
