// Lecture des arguments : le sens d'atoi, sans son comportement indéfini.
#include "brevano/arguments.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

TEST(Arguments, EntierCommeAtoi) {
  struct Cas {
    const char* texte;
    int valeur;
  };
  // Leading blanks are skipped and trailing text ignored, a text without a leading number gives 0,
  // and values outside int stop at INT_MAX or INT_MIN.
  for (const Cas& c :
       {Cas{"3", 3}, Cas{"3abc", 3}, Cas{"x", 0}, Cas{"", 0}, Cas{"-3", -3}, Cas{"+7", 7},
        Cas{"  \t12", 12}, Cas{"- 5", 0}, Cas{"007", 7}, Cas{"2147483647", INT_MAX},
        Cas{"2147483648", INT_MAX}, Cas{"-2147483648", INT_MIN}, Cas{"-2147483649", INT_MIN},
        Cas{"999999999999999999999999999999", INT_MAX},
        Cas{"-999999999999999999999999999999", INT_MIN}}) {
    EXPECT_EQ(entier_argument(c.texte), c.valeur) << '"' << c.texte << '"';
  }
}

TEST(Arguments, NumeroDePartieBorne) {
  struct Cas {
    const char* no_partie;
    bool accepte;
  };
  // The highest number accepted is 2147483645, which is INT_MAX - 2. "x" passes because it reads
  // as 0, while a number too long for int is refused like INT_MAX.
  for (const Cas& c :
       {Cas{"0", true}, Cas{"x", true}, Cas{"2147483645", true}, Cas{"-1", false},
        Cas{"2147483646", false}, Cas{"2147483647", false}, Cas{"99999999999999999999", false}}) {
    const char* argv[] = {"brevano", "4", c.no_partie};
    std::ostringstream journal;
    const auto arguments = lit_arguments(3, argv, journal);
    EXPECT_EQ(arguments.has_value(), c.accepte) << c.no_partie;
    // Something is logged exactly when the number is refused.
    EXPECT_EQ(journal.str().empty(), c.accepte) << c.no_partie;
  }
}
