// La lecture rapide des réponses a le sens exact de « entree >> int » :
// comparaison avec l'extraction standard, lecture après lecture, sur des
// entrées choisies puis sur des entrées tirées au hasard.
#include "brevano/protocole.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iterator>
#include <random>
#include <sstream>

#include "brevano/descripteurs.h"

namespace {

// Lit jusqu'à cinq nombres des deux façons ; tout doit concorder : valeurs,
// états du flux, et ce qui reste à lire.
void compare(const std::string& texte) {
  std::istringstream standard(texte), rapide(texte);
  int attendu = -12345, obtenu = -12345;
  for (int i = 0; i < 5; ++i) {
    standard >> attendu;
    lit_entier(rapide, obtenu);
    ASSERT_EQ(obtenu, attendu) << '"' << texte << "\" lecture " << i;
    ASSERT_EQ(rapide.rdstate(), standard.rdstate()) << '"' << texte << "\" lecture " << i;
  }
  standard.clear();
  rapide.clear();
  const std::string reste_standard{std::istreambuf_iterator<char>(standard), {}};
  const std::string reste_rapide{std::istreambuf_iterator<char>(rapide), {}};
  ASSERT_EQ(reste_rapide, reste_standard) << '"' << texte << '"';
}

}  // namespace

TEST(Protocole, LectureCommeLExtractionStandard) {
  for (const char* texte : {"",
                            " ",
                            "0",
                            "1 0",
                            "12abc",
                            "-",
                            "+",
                            "- 5",
                            "+-3",
                            "--3",
                            "-0",
                            "007 8",
                            "\t\n\v\f\r 42",
                            "2147483647",
                            "2147483648",
                            "-2147483648",
                            "-2147483649",
                            "9223372036854775807",
                            "9223372036854775808",
                            "-9223372036854775809",
                            "99999999999999999999999999 1",
                            "0x1A",
                            "1e5",
                            "3.5",
                            "abc",
                            " 12 ",
                            "12\n",
                            "-7 5000",
                            "+8 -1"}) {
    compare(texte);
  }
}

TEST(Protocole, LectureAuHasard) {
  std::mt19937 aleas(75010);
  const std::string alphabet = " \t\n+-0123456789x9";
  for (int essai = 0; essai < 20000; ++essai) {
    std::string texte(aleas() % 24, ' ');
    for (char& c : texte) c = alphabet[aleas() % alphabet.size()];
    compare(texte);
    if (HasFatalFailure()) return;
  }
}

namespace {

// Un texte fait pour piéger la lecture : blancs variés, signes, zéros en
// tête, nombres hors des int, mots qui n'en sont pas.
std::string texte_au_hasard(std::mt19937& aleas) {
  static const char* const morceaux[] = {" ",           "\t",
                                         "\n",          "\r\n",
                                         "\v\f",        "+",
                                         "-",           "0",
                                         "7",           "00000000000042",
                                         "2147483647",  "2147483648",
                                         "-2147483649", "99999999999999999999",
                                         "x",           "1.5",
                                         "\0"};
  std::string texte;
  for (unsigned n = aleas() % 12; n > 0; --n) {
    const char* m = morceaux[aleas() % std::size(morceaux)];
    texte += m[0] == '\0' ? std::string(1, '\0') : std::string(m);
  }
  return texte;
}

}  // namespace

// Le juge lit un descripteur par morceaux, tels que read() les rend : les
// mêmes textes, coupés en deux à chaque position (un paquet par read()),
// et arrêtés à chaque position, donnent lecture après lecture les valeurs et
// les états de l'extraction standard sur le texte entier.
TEST(Protocole, LectureParMorceauxCommeLExtractionStandard) {
  std::mt19937 aleas(31415);
  for (int essai = 0; essai < 400; ++essai) {
    const std::string entier = texte_au_hasard(aleas);
    for (std::size_t fin = 0; fin <= entier.size(); ++fin) {
      const std::string texte = entier.substr(0, fin);
      for (std::size_t coupure = 0; coupure <= texte.size(); ++coupure) {
        int paire[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, paire), 0);
        for (const std::string& paquet : {texte.substr(0, coupure), texte.substr(coupure)}) {
          if (paquet.empty()) continue;
          ASSERT_EQ(write(paire[1], paquet.data(), paquet.size()),
                    static_cast<ssize_t>(paquet.size()));
        }
        close(paire[1]);
        EntreeDescripteur tampon(paire[0]);
        std::istream rapide(&tampon);
        std::istringstream standard(texte);
        int attendu = -12345, obtenu = -12345;
        for (int i = 0; i < 4; ++i) {
          standard >> attendu;
          lit_entier(rapide, obtenu);
          ASSERT_EQ(obtenu, attendu) << testing::PrintToString(texte) << " coupé à " << coupure;
          ASSERT_EQ(rapide.rdstate(), standard.rdstate()) << testing::PrintToString(texte);
        }
        close(paire[0]);
      }
    }
  }
}

// Les lignes vont au descripteur exactement, une par write() ; un flux
// dont la zone d'écriture est presque pleine reçoit les mêmes octets.
TEST(Protocole, LignesEcritesSurUnDescripteur) {
  int paire[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, paire), 0);
  {
    SortieDescripteur tampon(paire[1]);
    std::ostream sortie(&tampon);
    ecrit_ligne_nombres(sortie, 0, 300);
    ecrit_ligne_nombres(sortie, -1);
    ecrit_ligne_nombres(sortie, 999, 1000);
    ecrit_ligne_nombres(sortie, -2147483647 - 1, -2147483647 - 1);
  }
  close(paire[1]);
  std::vector<std::string> paquets;
  char bloc[64];
  for (ssize_t n; (n = read(paire[0], bloc, sizeof bloc)) > 0;)
    paquets.emplace_back(bloc, static_cast<std::size_t>(n));
  close(paire[0]);
  EXPECT_EQ(paquets, (std::vector<std::string>{"0 300\n", "-1\n", "999 1000\n",
                                               "-2147483648 -2147483648\n"}));
  for (int deja = 0; deja < 64; ++deja) {
    std::ostringstream sortie(std::string(static_cast<std::size_t>(deja), '.'), std::ios::ate);
    ecrit_ligne_nombres(sortie, 12, -2147483647 - 1);
    EXPECT_EQ(sortie.str(), std::string(static_cast<std::size_t>(deja), '.') + "12 -2147483648\n");
  }
}

TEST(Protocole, UneLigneEnUnMorceau) {
  std::ostringstream sortie;
  ecrit_ligne_nombres(sortie, 2, 90601);
  ecrit_ligne_nombres(sortie, -2);
  ecrit_ligne_nombres(sortie, -2147483647 - 1, 2147483647);
  EXPECT_EQ(sortie.str(), "2 90601\n-2\n-2147483648 2147483647\n");
}
