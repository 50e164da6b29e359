#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"

namespace {

bool isti(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EvaluatorCallText, ParsingTheTranslationMatchesParsingTheText) {
  const char* const tekstovi[] = {
      "(x)+(-12.160611)", "(x)/((x)-(x))",         "log((x)-(x))",
      "((x)^(x))^(2)",    "exp(sin(cos(x)))",      "(-0.000000)*(x)",
      "-5.000000",        "x",                     "sqrt(x)+abs(x)-tan(x)",
      "(x)^(0.500000)",   "1/x+log10(x)*log2(x)",  "((x)*(x))-(sin(x))/(cos(x))",
  };
  const double xs[] = {-2, -0.0, 0, 0.3, 1, 1000};
  Prevoditelj prevoditelj;
  Evaluator izTeksta, izPoziva;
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

TEST(EvaluatorCallText, ARejectedCallTextLeavesNothingToEvaluate) {
  Evaluator e;
  ASSERT_EQ(e.ParsePozive("nsin(x)"), -1);
  EXPECT_GE(e.ParsePozive("nadd(x,"), 0);
  EXPECT_EQ(e.Eval(1), 0.0);
  EXPECT_EQ(e.EvalError(), GRESKA_NEMA_IZRAZA);
  ASSERT_EQ(e.ParsePozive("nmul(x,x)"), -1);
  EXPECT_EQ(e.Eval(3), 9.0);
  EXPECT_EQ(e.EvalError(), 0);
}

}  // namespace
