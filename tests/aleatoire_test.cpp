// Le générateur du juge reproduit srandom()/random() de la glibc.
#include "commun/aleatoire.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Seeds the judge's generator and glibc's random() alike, then compares a million draws in
// lockstep for each of four seeds, including 0 and one above INT_MAX.
TEST(Aleatoire, IdentiqueAGlibcSurUnMillionDeTirages) {
#ifndef __GLIBC__
  GTEST_SKIP() << "comparaison possible seulement avec la glibc";
#else
  for (unsigned graine : {75010u, 0u, 1u, 4000000000u}) {
    srandom(graine);
    graine_aleatoire(graine);
    for (int i = 0; i < 1000000; ++i) {
      ASSERT_EQ(tirage_aleatoire(), static_cast<int>(random()))
          << "graine " << graine << ", tirage " << i;
    }
  }
#endif
}
