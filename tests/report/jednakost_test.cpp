#include "report/jednakost.h"

#include <gtest/gtest.h>

#include <string>

#include "algebra/sazimanje.h"
#include "input/ulaz.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class Jednakost : public NagibarTest {
 protected:
  // The sample of f, with f as the text whose derivative is compared.
  void uzorakOd(const char* f, double a, double b) {
    TekstFunkcije = f;
    NagibarTest::uzorakOd(f, a, b);
  }
};

// Forms of the exact derivative that algebra does not bring to its own
// (a trigonometric identity, exp(-x) as 1/exp(x)) agree by numbers; forms
// off by a little (even 1e-10, as a fitted approximation may be), or only
// over part of the interval, do not.
TEST_F(Jednakost, DecidedByNumbersWhereAlgebraMissesIt) {
  const struct {
    const char* f;
    double a, b;
    const char* tekst;
    bool algebra, brojevi;
  } slucajevi[] = {
      {"sin(x)^2", 0, 3, "sin(2*x)", false, true},
      {"sin(x)^2", 0, 3, "2*cos(x)*sin(x)", true, true},
      {"sin(x)^2", 0, 3, "sin(2.0000001*x)", false, false},
      {"-exp(-x)", 0, 2, "1/exp(x)", false, true},
      {"-exp(-x)", 0, 2, "1.0000001/exp(x)", false, false},
      {"x*log(x)", 0.5, 3, "1+log(x)", true, true},
      // Equal on [-1, 1] only where x >= 0.
      {"x^2", -1, 1, "x+abs(x)", false, false},
      // The derivative is infinite nowhere here; its zero at 0 compared to
      // the scale of the whole interval.
      {"x^3/3-x", -1, 1, "(x-1)*(x+1)", true, true},
      {"x^3", -1, 1, "cos(x)^2*3*x^2+3*x^2*sin(x)^2", false, true},
      // Within 2e-10 of exp(x) on [0, 1], and not it.
      {"exp(x)", 0, 1,
       "1+x+x^2/2+x^3/6+x^4/24+x^5/120+x^6/720+x^7/5040+x^8/40320+x^9/362880+x^10/3628800+"
       "x^11/39916800+x^12/479001600",
       false, false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(std::string(s.f) + " : " + s.tekst);
    uzorakOd(s.f, s.a, s.b);
    std::optional<std::string> o = OcjeneTekstova({s.tekst}, s.f, ApsciseUzorka())[0];
    ASSERT_TRUE(o);
    EXPECT_EQ(*o == JEDNAKO, s.algebra) << *o;
    EXPECT_EQ(JednakostBrojevima().jednako(s.tekst), s.brojevi);
  }
}

// Where f has no derivative here, or the text does not parse, nothing is
// equal; points where the derivative is not finite are skipped, and a
// formula without a value where the derivative has one is not equal.
TEST_F(Jednakost, SkipsWhereTheDerivativeIsNotFiniteAndRefusesWhatCannotBeCompared) {
  uzorakOd("floor(x)", 0, 1);
  EXPECT_FALSE(JednakostBrojevima().jednako("0"));
  uzorakOd("sqrt(x)", 0, 4);
  EXPECT_TRUE(JednakostBrojevima().jednako("0.5/sqrt(x)"));
  EXPECT_FALSE(JednakostBrojevima().jednako("0.5/sqrt(x-0.001)"));
  EXPECT_FALSE(JednakostBrojevima().jednako("0.5/"));
}

}  // namespace
