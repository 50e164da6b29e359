/*
 * Checks the operator table, the pool of constants and the random picks drawn from them, by
 * queueing exact generator values with dodaj and comparing what comes back. The same queue drives
 * rnd01, rndOp and rndKonst, so values must be queued in the order the calls consume them.
 * brojVucenja then shows how many draws were spent.
 */
#include "tree/vrsta_cvora.h"

#include <gtest/gtest.h>

#include "podrska/podrska.h"

namespace {

// rnd01 yields r / 2147483647 after reducing r modulo 2147483647.
constexpr int DRAW_BELOW_07 = 1503238552;  // 0.6999999998...
// 0.7 * 2147483647 is about 1503238552.9, so this is the next whole draw above it.
constexpr int DRAW_AT_07 = 1503238553;     // the first draw that is not below 0.7

class VrsteCvora : public NagibarTest {};

TEST_F(VrsteCvora, InitFillsNineOperatorsAndTheVariable) {
  ASSERT_EQ(sviOperatori.size(), 9u);
  const char* imena[] = {"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(sviOperatori[i].naziv, imena[i]);
    EXPECT_EQ(sviOperatori[i].brojOperanada, i < 5 ? 2 : 1);
  }
  // Index 4 is "^", whose gnuplot form needs ** for power.
  EXPECT_EQ(sviOperatori[4].oblik, "(O)^(O)");
  EXPECT_EQ(sviOperatori[4].oblikGnu, "(O)**(O)");
  EXPECT_EQ(sviOperatori[7].oblik, "log(O)");
  EXPECT_TRUE(operatori.empty());
  ASSERT_EQ(konstante.size(), 1u);
  EXPECT_EQ(konstante[0].naziv, "x");
  EXPECT_EQ(konstante[0].brojOperanada, 0);
  // rndKonst hands out pointers into this vector, so the room must be there beforehand: growth
  // would move the entries and leave those pointers dangling.
  EXPECT_GE(konstante.capacity(), MAKS_KONSTANTI);
}

TEST_F(VrsteCvora, Rnd01MapsTheDrawRangeOntoHalfOpenUnitInterval) {
  generator.dodaj({0, GENERATOR_MAKS, GENERATOR_MAKS - 1, 1});
  EXPECT_EQ(rnd01(), 0.0);
  // A draw of GENERATOR_MAKS reduces to 0, so the result never reaches 1.
  EXPECT_EQ(rnd01(), 0.0);
  EXPECT_EQ(rnd01(), 2147483646.0 / 2147483647.0);
  EXPECT_EQ(rnd01(), 1.0 / 2147483647.0);
}

TEST_F(VrsteCvora, RndOpTakesTheDrawModuloTheEnabledCount) {
  // The repeated "sin" keeps its own slot: draw 5 gives 5 % 3 = 2, the second "sin".
  omoguci({"sin", "+", "sin"});
  generator.dodaj({0, 1, 2, 3, 5});
  const char* ocekivano[] = {"sin", "+", "sin", "sin", "sin"};
  for (const char* ime : ocekivano) EXPECT_EQ(rndOp()->naziv, ime);
  EXPECT_EQ(generator.brojVucenja, 5);
}

TEST_F(VrsteCvora, RndKonstReturnsTheVariableOnlyBelowSevenTenths) {
  generator.dodaj({DRAW_BELOW_07});
  EXPECT_EQ(rndKonst(), &konstante[0]);
  EXPECT_EQ(generator.brojVucenja, 1);

  // The first draw chooses a constant over the variable, the second sets its value: 0 maps to the
  // lower end, -100.
  generator.dodaj({DRAW_AT_07, 0});
  VrstaCvora* k = rndKonst();
  EXPECT_EQ(generator.brojVucenja, 3);
  ASSERT_EQ(konstante.size(), 2u);
  EXPECT_EQ(k, &konstante[1]);
  EXPECT_EQ(k->naziv, "K");
  EXPECT_EQ(k->oblik, "-100.000000");
  EXPECT_EQ(k->oblikGnu, "-100.000000");
  EXPECT_EQ(k->brojOperanada, 0);
}

TEST_F(VrsteCvora, ConstantTextsHaveSixDecimalsAndNoExponent) {
  struct Slucaj {
    int draw;
    const char* tekst;
  } slucajevi[] = {
      {0, "-100.000000"},
      {GENERATOR_MAKS, "-100.000000"},
      {GENERATOR_MAKS - 1, "100.000000"},
      {1073741824, "0.000000"},
      {1073741823, "-0.000000"},
      {1181116006, "10.000000"},
      {536870912, "-50.000000"},
  };
  for (const Slucaj& s : slucajevi) {
    generator.dodaj({DRAW_AT_07, s.draw});
    EXPECT_EQ(rndKonst()->oblik, s.tekst) << "draw " << s.draw;
  }
}

// Whole constants come from the same draws, scaled onto [-n, n] and rounded.
TEST_F(VrsteCvora, WholeConstantsAreTheSameDrawRounded) {
  struct Slucaj {
    int draw;
    const char* tekst;
  } slucajevi[] = {
      {0, "-5.000000"},
      {GENERATOR_MAKS - 1, "5.000000"},
      {1073741824, "0.000000"},
      {1073741823, "0.000000"},  // not -0
      {1181116006, "1.000000"},  // 10 of 100 is 0.5 of 5: away from zero
      {536870912, "-2.000000"},   // just above -50, -2.5
      {1503238553, "2.000000"},   // 40
  };
  for (const Slucaj& s : slucajevi) {
    generator.dodaj({DRAW_AT_07, s.draw});
    EXPECT_EQ(rndKonst(5)->oblik, s.tekst) << "draw " << s.draw;
  }
  // Seven cases at two draws each: rounding costs no extra draw.
  EXPECT_EQ(generator.brojVucenja, 14);
}

TEST_F(VrsteCvora, PoolSwitchesFromAppendingToPickingAtThousandEntries) {
  while (konstante.size() < MAKS_KONSTANTI - 1) konstante.emplace_back("K", "1.000000", "1.000000", 0);
  const VrstaCvora* prvi = &konstante[0];

  generator.dodaj({DRAW_AT_07, 0});
  // The pool was filled to one short of the limit, so this call is the last that appends.
  EXPECT_EQ(rndKonst(), &konstante[MAKS_KONSTANTI - 1]);
  EXPECT_EQ(konstante.size(), MAKS_KONSTANTI);

  // With the pool full, the second draw is an index modulo 1000: 2000 gives 0 and 1999 gives 999.
  generator.dodaj({DRAW_AT_07, 2000, DRAW_AT_07, 1999});
  EXPECT_EQ(rndKonst(), &konstante[0]);  // the variable through the pick
  EXPECT_EQ(rndKonst(), &konstante[999]);
  EXPECT_EQ(konstante.size(), MAKS_KONSTANTI);
  EXPECT_EQ(&konstante[0], prvi) << "the pool must never move its entries";
}

}  // namespace
