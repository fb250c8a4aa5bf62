// La lecture rapide des réponses a le sens exact de « entree >> int » :
// comparaison avec l'extraction standard, lecture après lecture, sur des
// entrées choisies puis sur des entrées tirées au hasard.
#include "protocole.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>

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

TEST(Protocole, UneLigneEnUnMorceau) {
  std::ostringstream sortie;
  ecrit_ligne_nombres(sortie, 2, 90601);
  ecrit_ligne_nombres(sortie, -2);
  ecrit_ligne_nombres(sortie, -2147483647 - 1, 2147483647);
  EXPECT_EQ(sortie.str(), "2 90601\n-2\n-2147483648 2147483647\n");
}
