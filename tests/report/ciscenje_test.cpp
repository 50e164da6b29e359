#include "report/ciscenje.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

class CiscenjeTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
    uzorakOd("x^2", -1, 1);
  }
  std::string bez(Cvor* stablo) {
    std::unique_ptr<Cvor> izvor(stablo);
    std::unique_ptr<Cvor> c(BezNultihClanova(izvor.get()));
    EXPECT_EQ(SrednjePrekoEvaluatora(c->ToStr()), SrednjePrekoEvaluatora(izvor->ToStr()));
    return c->ToStr();
  }
};

// A fitted tree's zero coefficients go with their terms and the sums they
// stand in, 0 and -0 alike; its values, and so its scores, stay. A zero
// times a term that fails at a point (the logarithm of a negative number)
// stays: 0 times a failed value fails too, and the tree's score counts it.
TEST_F(CiscenjeTest, ZeroTermsGoWhereTheValuesStay) {
  EXPECT_EQ(bez(op("+", {k("0"), op("+", {op("*", {k("0"), op("sin", {x()})}),
                                          op("*", {k("-1.9999999999986773"), x()})})})),
            "(-1.9999999999986773)*(x)");
  EXPECT_EQ(bez(op("-", {op("*", {x(), k("-0")}), op("*", {k("0"), op("exp", {x()})})})), "-0");
  EXPECT_EQ(bez(op("-", {op("*", {k("2"), x()}), op("*", {k("0.000000"), x()})})), "(2)*(x)");
  EXPECT_EQ(bez(op("+", {op("*", {k("0"), op("ln", {x()})}), x()})), "((0)*(log(x)))+(x)");
  EXPECT_EQ(bez(op("*", {k("0.5"), op("+", {x(), k("0")})})), "(0.5)*(x)");
  // A difference from 0 is no term of 0: the tree has no negation.
  EXPECT_EQ(bez(op("-", {k("0"), x()})), "(0)-(x)");
}

// A fitted constant that is rounding noise against the formula's own size
// goes and the text is scored anew; a small constant that shapes the curve
// stays, and so does a noise term that fails at a point (dropping it would
// give the formula values where it has none).
TEST_F(CiscenjeTest, NoiseTermsGoAndTheScoresAreThoseOfTheText) {
  const struct {
    const char* tekst;
    const char* ocisceno;  // nullptr: unchanged
  } slucajevi[] = {
      {"-6.07954e-19+2.0000000000000004*x", "2.0000000000000004*x"},
      {"2.27725e-15+0.643814*x-8.40477*sin(sin(x))+1e-17*x^2", "0.643814*x-8.40477*sin(sin(x))"},
      {"1e-5+2*x", nullptr},
      {"1e-17*log(x)+2*x", nullptr},
      {"2*x", nullptr},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    std::string tekst = s.tekst;
    Kazne k = KazneTeksta(tekst);
    const bool promijenjen = OcistiTekst(tekst, k);
    EXPECT_EQ(promijenjen, s.ocisceno != nullptr);
    EXPECT_EQ(tekst, s.ocisceno ? s.ocisceno : s.tekst);
    EXPECT_EQ(k.kazna, KaznaPrekoEvaluatora(tekst));
    EXPECT_EQ(k.srednje, SrednjePrekoEvaluatora(tekst));
  }
}

// A term below the share that the sample still needs is kept: the text
// is exact, and without it the row would leave the rounding level.
TEST_F(CiscenjeTest, ACleaningThatCostsTheScoreIsRefused) {
  uzorakOd("x^2+1e-7*x", -1, 1);
  std::string tekst = "2*x+1e-7";
  Kazne k = KazneTeksta(tekst);
  ASSERT_LE(k.srednje, PragSrednjih);
  EXPECT_FALSE(OcistiTekst(tekst, k));
  EXPECT_EQ(tekst, "2*x+1e-7");
}

// Where a small term that the fit needs would go with the noise, the
// rounding noise alone goes.
TEST_F(CiscenjeTest, WhereASmallTermCountsTheRoundingNoiseAloneGoes) {
  uzorakOd("x^2+1e-7*sin(5*x)", -1, 1);
  std::string tekst = "2.26e-17+2*x+5e-7*cos(5*x)";
  Kazne k = KazneTeksta(tekst);
  ASSERT_LE(k.srednje, PragSrednjih);
  EXPECT_TRUE(OcistiTekst(tekst, k));
  EXPECT_EQ(tekst, "2*x+5e-07*cos(5*x)");
  EXPECT_EQ(k.srednje, SrednjePrekoEvaluatora(tekst));
}

// A row left in its tree's text, its fitted constant term noise beside
// terms that cancel: the term goes from the text as written, which keeps
// the other terms' order and so the score.
TEST_F(CiscenjeTest, ANoiseConstantOfATreesTextGoesFromTheTextAsWritten) {
  std::string tekst =
      "(-2.8723456989028053e-10)+(((2291611.2594167874)*(x))-((2291609.2594167874)*(x)))";
  Kazne k = KazneTeksta(tekst);
  EXPECT_TRUE(OcistiTekst(tekst, k));
  EXPECT_EQ(tekst, "((2291611.2594167874)*(x))-((2291609.2594167874)*(x))");
  EXPECT_EQ(k.srednje, SrednjePrekoEvaluatora(tekst));
  std::string blizu = "(0.5)+(x)";
  Kazne b = KazneTeksta(blizu);
  EXPECT_FALSE(OcistiTekst(blizu, b));
}

// A constant row near 0 against the sample's size is noise, no answer.
TEST_F(CiscenjeTest, AConstantNearZeroIsNoRow) {
  EXPECT_TRUE(KonstantaBlizuNule("4.29402e-32"));
  EXPECT_TRUE(KonstantaBlizuNule("0"));
  EXPECT_TRUE(KonstantaBlizuNule("-1.27474e-10"));
  EXPECT_FALSE(KonstantaBlizuNule("0.5"));
  EXPECT_FALSE(KonstantaBlizuNule("1e-5"));
  EXPECT_TRUE(KonstantaBlizuNule("1e-7"));
  EXPECT_FALSE(KonstantaBlizuNule("2*x"));
  EXPECT_FALSE(KonstantaBlizuNule("x-x"));
}

}  // namespace
