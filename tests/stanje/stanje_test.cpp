#include "stanje/stanje.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "evolution/jedinka.h"
#include "podrska/podrska.h"
#include "tree/vrsta_cvora.h"

namespace {

class StanjeTest : public NagibarTest {};

// Keeps improvements as Evolucija does, from a frame that is gone afterwards.
[[gnu::noinline]] void zadrziPoboljsanja() {
  for (int i = 0; i < 3; ++i) {
    Cvor* c = new Cvor();
    c->vrsta = &konstante[0];
    MeduRezultati.push_back(new Jedinka(c));
  }
}

// Overwrites the stack below the caller, so that no stale copy of a pointer
// keeps an entry reachable for the leak checker.
[[gnu::noinline]] void izbrisiStog() {
  volatile char stog[1 << 16];
  for (std::size_t i = 0; i < sizeof stog; ++i) stog[i] = 0;
}

// The program ends with improvements still kept (by exit, normal or after an
// interrupt). Under the sanitized suite's leak checker this ends with a
// nonzero status unless the entries are released when the program ends.
TEST_F(StanjeTest, KeptImprovementsAreReleasedWhenTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  postaviUzorak({0.5}, [](double m) { return m; });
  EXPECT_EXIT(
      {
        zadrziPoboljsanja();
        izbrisiStog();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
