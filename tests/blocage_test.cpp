// L'échange bloqué expliqué (la sortie jamais vidée), le programme lent
// laissé en paix, et l'interruption par un signal qui dit où l'on en était.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace {

const std::string AVERTISSEMENT = "brevano-duel : échange bloqué : le juge attend la réponse";

// La question en attente se déduit des octets écrits par le juge ; sous
// AddressSanitizer, son runtime en écrit quelques-uns de plus au démarrage.
std::string question_attendue() {
  return SOUS_SANITISEURS ? "la question " : "la question 1 sur 90601 (« 0 0 »)";
}

// Lance brevano-duel en arrière-plan (options, puis le mode 1) et lui envoie
// le signal une fois l'échange commencé : le candidat lit l'ouverture et la
// première question, le dit par le fichier « commence », puis tourne sans
// répondre. Le juge attend alors sa première réponse, quelle que soit la
// lenteur du démarrage (sanitiseurs, machine chargée), là où une attente
// fixe pouvait frapper avant la première question. Le shell rend la sortie
// d'erreur du duel et son état.
Resultat duel_interrompu(const std::string& options, const char* signal,
                         const std::filesystem::path& dossier) {
  const std::string candidat = std::string("read ouverture; read question; : > commence; exec ") +
                               HOSTILE_CHEMIN + " tourne";
  const std::string script = std::string(BREVANO_DUEL_CHEMIN) + " " + options +
                             " 1 -- /bin/sh -c '" + candidat +
                             "' & p=$!; until [ -e commence ] || ! kill -0 $p 2>/dev/null; " +
                             "do sleep 0.01; done; kill -" + signal + " $p; wait $p";
  return execute({"/bin/sh", "-c", script}, "", dossier);
}

class Blocage : public ::testing::Test {
 protected:
  Resultat duel(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), BREVANO_DUEL_CHEMIN);
    return execute(arguments, "", dossier_.chemin());
  }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Blocage, LaSortieJamaisVideeEstExpliquee) {
  const std::string python_sans_vidage =
      "import sys\nsys.stdin.readline()\nfor ligne in sys.stdin:\n    print(0)\n";
  const std::vector<std::string> candidats[] = {
      {HOSTILE_CHEMIN, "sans-vidage"},
      {"/usr/bin/env", "-u", "PYTHONUNBUFFERED", "python3", "-c", python_sans_vidage},
  };
  for (const auto& candidat : candidats) {
    std::vector<std::string> arguments = {
        "--delai", "5", "--rapport", (dossier_ / "r.json").string(), "1", "--"};
    arguments.insert(arguments.end(), candidat.begin(), candidat.end());
    const Resultat r = duel(arguments);
    EXPECT_TRUE(contient(r.erreur, AVERTISSEMENT + " (" + question_attendue())) << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "Python : print(..., flush=True)"));
    EXPECT_TRUE(contient(r.erreur, "brevano-duel : blocage : au délai (5,00 s)")) << r.erreur;
    EXPECT_EQ(r.statut, 5);
    EXPECT_TRUE(contient(lit_fichier(dossier_ / "r.json"), "\"verdict\": \"blocage\""));
  }
}

TEST_F(Blocage, UnProgrammeLentNEstPasBloque) {
  const Resultat r =
      duel({"3", "--", "/bin/sh", "-c", std::string("sleep 3; exec ") + CANDIDAT_CHEMIN});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_FALSE(contient(r.erreur, "bloqué")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "brevano-duel : SCORE TOTAL 90601"));
}

TEST_F(Blocage, UneInterruptionArreteToutEtDitOuLOnEnEtait) {
  struct Cas {
    const char* signal;
    int statut;
  };
  // Une interruption perdue laisserait tourner jusqu'au délai : la borne en
  // est la moitié, quelle que soit la charge de la machine.
  constexpr double DELAI = 30;
  for (const Cas c : {Cas{"INT", 130}, Cas{"TERM", 143}, Cas{"HUP", 129}}) {
    const auto debut = std::chrono::steady_clock::now();
    std::filesystem::remove(dossier_ / "commence");
    const Resultat r = duel_interrompu("--delai " + std::to_string(static_cast<int>(DELAI)),
                                       c.signal, dossier_.chemin());
    const double duree =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    EXPECT_EQ(r.statut, c.statut) << r.erreur;
    EXPECT_LT(duree, DELAI / 2);
    EXPECT_TRUE(contient(r.erreur, std::string("brevano-duel : interrompu par le signal ")))
        << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "l'échange en était à " + question_attendue())) << r.erreur;
    EXPECT_TRUE(contient(r.erreur, "brevano-duel : candidat arrêté")) << r.erreur;
    EXPECT_NE(
        execute({"/usr/bin/pgrep", "-f", std::string(HOSTILE_CHEMIN) + " tourne"}, "", "/").statut,
        0);
  }
}
