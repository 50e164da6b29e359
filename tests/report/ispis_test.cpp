/*
 * Checks the text of the search's progress display, both as rows placed by cursor escapes and as
 * plain lines. Each test sets the globals the printing reads (clock, run index, sample, amplitude
 * and, in one test, the time limits), calls the printing functions, and compares what the fake
 * console recorded. The output mode is global too, so a test that changes the console description
 * calls odrediNacinIspisa before printing.
 */
#include "report/ispis.h"

#include <gtest/gtest.h>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "nagibar/program.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class IspisTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    // With 100 points and an amplitude of 4, a Kazna of 100 shows as a mean deviation of 1 and a
    // relative one of 1/4, or 25%.
    for (int i = 0; i < 100; ++i) uzorak.emplace_back(i, 0, 0);
    Amplituda = 4;
  }
  std::string nacrtaj(double dobrota) {
    Jedinka j(x());
    // Set by hand after construction, so the printed figures don't depend on how well x fits the
    // sample.
    j.dobrota = dobrota;
    // Dropping earlier output makes the returned string exactly one redraw.
    konzola.zapis.clear();
    Ispisi(&j);
    return konzola.zapis;
  }
};

TEST_F(IspisTest, DrawsTheSixRowsByteForByte) {
  lazniSat.vrijeme = 12.3 * TIKOVA_U_SEKUNDI;
  pokretanje = 0;
  std::string ocekivano =
      "\x1b[10;1HTrazim... (za prijevremeni prekid pritisnite Ctrl+C)"
      "\x1b[11;1HKazna:\x1b[11;32H      100.00000"
      "\x1b[12;1HProsjecno odstupanje:\x1b[12;32H        1.00000"
      "\x1b[13;1HProsjecno relativno odstupanje:\x1b[13;32H       25.00000%"
      "\x1b[14;1HTrajanje izvodenja:\x1b[14;32H             12s / 40"
      "\x1b[15;1HPokretanje:\x1b[15;32H              1  / 8";
  EXPECT_EQ(nacrtaj(100), ocekivano);
}

TEST_F(IspisTest, ZeroFitnessAndTheLastRun) {
  // The elapsed time counts from PocetnoVrijeme: 44.6 - 5 = 39.6 seconds, shown rounded as 40s.
  PocetnoVrijeme = 5 * TIKOVA_U_SEKUNDI;
  lazniSat.vrijeme = 44.6 * TIKOVA_U_SEKUNDI;
  pokretanje = 7;
  std::string s = nacrtaj(0);
  EXPECT_NE(s.find("\x1b[11;32H        0.00000\x1b"), std::string::npos);
  EXPECT_NE(s.find("\x1b[12;32H        0.00000\x1b"), std::string::npos);
  EXPECT_NE(s.find("\x1b[13;32H        0.00000%\x1b"), std::string::npos);
  EXPECT_NE(s.find("\x1b[14;32H             40s / 40\x1b"), std::string::npos);
  // The run index is zero-based, so 7 prints as 8; the last 20 characters are the padded number
  // and the total.
  EXPECT_EQ(s.substr(s.size() - 20), "              8  / 8");
}

// Under --vrijeme S the run's limit is S/8, to the hundredth, on row 14 and in
// the improvement's line; the longest still ends by STUPACA_NAPRETKA.
TEST_F(IspisTest, TheRunLimitShownFollowsTheBudget) {
  struct Slucaj {
    int sekunde;
    // Trailing zeros are dropped, so 80/8 shows as 10, while 86399/8 = 10799.875 rounds to
    // 10799.88.
    std::string prikazano;
  } slucajevi[] = {{10, "1.25"}, {30, "3.75"}, {80, "10"}, {320, "40"}, {86399, "10799.88"}};
  lazniSat.vrijeme = 1.2 * TIKOVA_U_SEKUNDI;
  Jedinka j(x());
  j.dobrota = 100;
  for (const Slucaj& c : slucajevi) {
    SCOPED_TRACE(c.sekunde);
    rokovi = RokoviVremena(c.sekunde);
    // The previous pass left the console in plain lines, so screen mode must be restored before
    // drawing.
    konzola.opisKonzole.zaslon = true;
    ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::ZASLON);
    // From column 32: the seconds 15 wide, then the limit.
    const std::string redak = "              1s / " + c.prikazano;
    std::string s = nacrtaj(100);
    EXPECT_NE(s.find("\x1b[14;32H" + redak + "\x1b[15;"), std::string::npos) << s;
    // Text starting at column 32 has 31 columns before it, so this sum is the last column used.
    EXPECT_LE(31 + redak.size(), static_cast<std::size_t>(STUPACA_NAPRETKA));
    konzola.opisKonzole.zaslon = false;
    ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::REDCI);
    konzola.zapis.clear();
    IspisiPoboljsanje(&j);
    EXPECT_NE(konzola.zapis.find("Trajanje izvodenja: 1.2s / " + c.prikazano + "\n"), std::string::npos)
        << konzola.zapis;
  }
}

// Plain lines: a line when a run starts and one for each improvement; the
// timed redraw writes nothing.
TEST_F(IspisTest, PlainLinesGiveTheRunStartsAndTheImprovementsOnly) {
  konzola.opisKonzole.zaslon = false;
  ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::REDCI);
  lazniSat.vrijeme = 12.34 * TIKOVA_U_SEKUNDI;
  pokretanje = 2;
  Jedinka j(x());
  j.dobrota = 100;
  IspisiPokretanje();
  IspisiPoboljsanje(&j);
  Ispisi(&j);
  // Equality over the whole record also proves that the final Ispisi added nothing.
  EXPECT_EQ(konzola.zapis,
            "Pokretanje: 3 / 8  Trazim... (za prijevremeni prekid pritisnite Ctrl+C)\n"
            "Pokretanje: 3 / 8  Kazna: 100.00000  Prosjecno odstupanje: 1.00000  "
            "Prosjecno relativno odstupanje: 25.00000%  Trajanje izvodenja: 12.3s / 40\n");
}

// On a screen an improvement is a redraw, and a run start writes nothing.
TEST_F(IspisTest, OnAScreenAnImprovementRedrawsTheRows) {
  ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::ZASLON);
  lazniSat.vrijeme = 12.3 * TIKOVA_U_SEKUNDI;
  std::string redovi = nacrtaj(100);
  // Without this the reference drawing would remain in the record and the equality below would
  // fail.
  konzola.zapis.clear();
  Jedinka j(x());
  j.dobrota = 100;
  IspisiPokretanje();
  IspisiPoboljsanje(&j);
  EXPECT_EQ(konzola.zapis, redovi);
}

}  // namespace
