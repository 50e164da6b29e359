/*
 * Checks that two routes to an expression give the same results: parsing its text directly, and
 * translating it with Prevoditelj and parsing the resulting calls. The same bitwise comparison
 * then holds batch evaluation to point-by-point evaluation, error codes included. The last test
 * covers what an Evaluator holds after a call text is rejected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"

namespace {

// Compares bytes because == would take -0.0 for 0.0 and would reject a NaN against an identical
// NaN.
bool isti(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EvaluatorCallText, ParsingTheTranslationMatchesParsingTheText) {
  const char* const tekstovi[] = {
      "(x)+(-12.160611)",
      "(x)/((x)-(x))",
      "log((x)-(x))",
      "((x)^(x))^(2)",
      "exp(sin(cos(x)))",
      "(-0.000000)*(x)",
      "-5.000000",
      "x",
      "sqrt(x)+abs(x)-tan(x)",
      "(x)^(0.500000)",
      "1/x+log10(x)*log2(x)",
      "((x)*(x))-(sin(x))/(cos(x))",
      "if(x<0,log(x),x%2)+pi",
      "min(atan2(x,1),hypot(x,x))*!x|x>=1",
  };
  const double xs[] = {-2, -0.0, 0, 0.3, 1, 1000};
  Prevoditelj prevoditelj;
  Evaluator izTeksta, izPoziva;
  // The operations after Abs come with the first Parse.
  EXPECT_GE(izPoziva.ParsePozive("nmod(x,2)"), 0);
  ASSERT_EQ(izPoziva.Parse("x"), -1);
  for (const char* t : tekstovi) {
    std::string pozivi;
    ASSERT_EQ(prevoditelj.uPozive(t, pozivi), -1) << t;
    ASSERT_EQ(izTeksta.Parse(t), -1) << t;
    ASSERT_EQ(izPoziva.ParsePozive(pozivi), -1) << pozivi;
    for (double x : xs) {
      const double a = izTeksta.Eval(x), b = izPoziva.Eval(x);
      EXPECT_TRUE(isti(a, b)) << t << " at " << x << ": " << a << " vs " << b;
      EXPECT_EQ(izTeksta.EvalError(), izPoziva.EvalError()) << t << " at " << x;
    }
  }
}

TEST(EvaluatorCallText, EvalSveGivesWhatEvalAndEvalErrorGivePointByPoint) {
  const char* const tekstovi[] = {"(x)/((x)-(1))", "log(x)", "(x)^(0.5)", "exp(x)", "x"};
  // At x = 1 the first text divides 1 by 0, and log(x) receives -2 and both zeros, so failing
  // points sit between ordinary ones.
  const double xs[] = {-2, -0.0, 0, 0.3, 1, 1000, std::nan("")};
  constexpr std::size_t n = sizeof xs / sizeof xs[0];
  Evaluator poTocku, odjednom;
  for (const char* t : tekstovi) {
    ASSERT_EQ(poTocku.Parse(t), -1) << t;
    ASSERT_EQ(odjednom.Parse(t), -1) << t;
    double v[n];
    int g[n];
    odjednom.EvalSve(xs, n, v, g);
    for (std::size_t i = 0; i < n; ++i) {
      const double ocekivano = poTocku.Eval(xs[i]);
      EXPECT_TRUE(isti(v[i], ocekivano)) << t << " at " << xs[i];
      EXPECT_EQ(g[i], poTocku.EvalError()) << t << " at " << xs[i];
    }
    // The loop above ended on the NaN point, so both evaluators report on the same x here.
    EXPECT_EQ(odjednom.EvalError(), poTocku.EvalError()) << "the last point's error stays";
  }
  Evaluator bezIzraza;
  // Both outputs start at values other than the expected ones, so the checks pass only if EvalSve
  // writes them.
  double v = 1;
  int g = 0;
  bezIzraza.EvalSve(xs, 1, &v, &g);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(g, GRESKA_NEMA_IZRAZA);
}

TEST(EvaluatorCallText, ARejectedCallTextLeavesNothingToEvaluate) {
  Evaluator e;
  ASSERT_EQ(e.ParsePozive("nsin(x)"), -1);
  // The sine parsed before must not survive: Eval(1) has to give 0, not about 0.84.
  EXPECT_GE(e.ParsePozive("nadd(x,"), 0);
  EXPECT_EQ(e.Eval(1), 0.0);
  EXPECT_EQ(e.EvalError(), GRESKA_NEMA_IZRAZA);
  ASSERT_EQ(e.ParsePozive("nmul(x,x)"), -1);
  EXPECT_EQ(e.Eval(3), 9.0);
  EXPECT_EQ(e.EvalError(), 0);
}

}  // namespace
