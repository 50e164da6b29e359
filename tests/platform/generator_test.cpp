#include "platform/generator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The platform generator stands in for glibc's rand(): every seed, the edge
// ones included, must give rand()'s draws, one for one.
TEST(PlatformskiGenerator, DrawsWhatRandDrawsForEverySeed) {
  const unsigned int sjemena[] = {0u,          1u,          2u,          42u,
                                  12345u,      987654321u,  127773u,     2147483646u,
                                  2147483647u, 2147483648u, 3000000000u, 4294967295u};
  Generator* prije = postaviGenerator(nullptr);
  for (unsigned int sjeme : sjemena) {
    std::srand(sjeme);
    posijaj(sjeme);
    int razlika = -1;
    for (int i = 0; i < 100000 && razlika < 0; ++i)
      if (rnd() != std::rand()) razlika = i;
    EXPECT_EQ(razlika, -1) << "seed " << sjeme << ": the draws part at draw " << razlika;
  }
  postaviGenerator(prije);
}

// A substituted generator takes every draw until the platform one is put back,
// which then goes on where it stood.
TEST(PlatformskiGenerator, ASubstituteTakesTheDrawsUntilRemoved) {
  struct Stalni final : Generator {
    int sljedeci() override { return 7; }
  } stalni;
  Generator* prije = postaviGenerator(nullptr);
  posijaj(5);
  std::srand(5);
  const int prvi = std::rand();
  const int drugi = std::rand();
  EXPECT_EQ(rnd(), prvi);
  postaviGenerator(&stalni);
  EXPECT_EQ(rnd(), 7);
  EXPECT_EQ(rnd(), 7);
  postaviGenerator(nullptr);
  EXPECT_EQ(rnd(), drugi);
  postaviGenerator(prije);
}

}  // namespace
