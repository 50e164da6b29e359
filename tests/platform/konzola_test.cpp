#include "platform/konzola.h"

#include <gtest/gtest.h>

#include "podrska/podrska.h"

namespace {

// What the program decides at start-up for a screen of 18 rows and 63
// columns, from what the console says of itself.
TEST(NacinIspisa, PlainLinesOffAScreenOrInAWindowTooSmall) {
  struct Slucaj {
    const char* opis;
    OpisKonzole konzola;
    NacinIspisa nacin;
  } slucajevi[] = {
      {"a file, a pipe or TERM=dumb", {false, 0, 0}, NacinIspisa::REDCI},
      {"not a screen, whatever its size", {false, 25, 80}, NacinIspisa::REDCI},
      {"a screen of unknown size", {true, 0, 0}, NacinIspisa::ZASLON},
      {"80x25", {true, 25, 80}, NacinIspisa::ZASLON},
      {"exactly large enough", {true, 18, 63}, NacinIspisa::ZASLON},
      {"60x12", {true, 12, 60}, NacinIspisa::PREMALEN},
      {"one column short", {true, 25, 62}, NacinIspisa::PREMALEN},
      {"one row short", {true, 17, 80}, NacinIspisa::PREMALEN},
      {"rows unknown, columns short", {true, 0, 40}, NacinIspisa::PREMALEN},
  };
  for (const Slucaj& s : slucajevi) {
    HvatacKonzole k;
    k.opisKonzole = s.konzola;
    postaviKonzolu(&k);
    EXPECT_EQ(odrediNacinIspisa(18, 63), s.nacin) << s.opis;
    EXPECT_EQ(uRedcima(), s.nacin != NacinIspisa::ZASLON) << s.opis;
    // A console put in place is drawn as a screen until the decision is made again.
    postaviKonzolu(nullptr);
    EXPECT_FALSE(uRedcima()) << s.opis;
  }
}

}  // namespace
