#include <fparser.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"

namespace {

// Random texts in the evaluator's syntax, written with as few parentheses as
// the grammar allows so that precedence decides how they bind. Shapes where
// fparser's own operators are known to go wrong are left out: sin beside cos
// (and sinh beside cosh) in one text, and a power whose base is a power.
class TextGenerator {
 public:
  explicit TextGenerator(unsigned seed) : rng(seed) {}

  std::string next() {
    trig = pick(2) ? "sin" : "cos";
    hyperbolic = pick(2) ? "sinh" : "cosh";
    return expression(3);
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // Each draw is its own statement: the order in which the operands of + are
  // evaluated is unspecified, and the texts must not depend on the compiler.
  std::string expression(int depth) {
    std::string s = term(depth);
    for (int n = pick(depth + 1); n > 0; --n) {
      s += pick(2) ? "+" : "-";
      s += term(depth);
    }
    return s;
  }
  std::string term(int depth) {
    std::string s = unary(depth);
    for (int n = pick(depth + 1); n > 0; --n) {
      s += pick(2) ? "*" : "/";
      s += unary(depth);
    }
    return s;
  }
  std::string unary(int depth) {
    std::string s = pick(4) == 0 ? "-" : "";
    return s + power(depth);
  }
  // Bases are never a power themselves, and exponents stay small so that the
  // values stay in a range where rounding differences do not grow.
  std::string power(int depth) {
    std::string s = primary(depth);
    if (pick(4) == 0 && s.find('^') == std::string::npos) {
      s += pick(3) == 0 ? "^-" : "^";
      s += exponent();
    }
    return s;
  }
  std::string exponent() {
    const char* exponents[] = {"2", "0.5", "2.000000", ".5", "3", "1e-1", "25e-1", "x"};
    std::string s = exponents[pick(8)];
    if (pick(4) == 0) {
      s += pick(3) == 0 ? "^-" : "^";
      s += exponents[pick(4)];
    }
    return s;
  }
  std::string primary(int depth) {
    const int kind = depth <= 0 ? pick(2) : pick(4);
    if (kind == 0) return number();
    if (kind == 1) return "x";
    if (kind == 2 && pick(2)) return "(" + expression(depth - 1) + ")";
    const char* anywhere[] = {trig, hyperbolic, "tan", "atan", "tanh", "exp", "abs"};
    // The rest get arguments inside their domain, or most points would end
    // in an error and compare nothing.
    const char* positive[] = {"log", "log10", "log2", "sqrt"};
    const char* unit[] = {"asin", "acos"};
    std::string s;
    switch (pick(3)) {
      case 0:
        s = positive[pick(4)];
        return s + "(abs(" + expression(depth - 1) + ")+.5)";
      case 1:
        s = unit[pick(2)];
        return s + "(tanh(" + expression(depth - 1) + "))";
      default:
        s = anywhere[pick(7)];
        return s + "(" + expression(depth - 1) + ")";
    }
  }
  std::string number() {
    const char* numbers[] = {"2", "3", "0.5", "1.25", "7", "2.000000", "0.3", ".5", "5.", "1e-1",
                             "25e-1", "99.999999", "1.5E+1", "10"};
    return numbers[pick(14)];
  }

  std::mt19937 rng;
  const char* trig = "sin";
  const char* hyperbolic = "sinh";
};

// Relative change of the value when x moves by one part in 1e8: large where
// the expression amplifies rounding beyond what a comparison can absorb.
double sensitivity(Evaluator& e, double x, double value) {
  double largest = 0;
  for (double h : {1e-8, -1e-8}) {
    const double moved = e.Eval(x * (1 + h));
    if (e.EvalError() != 0 || !std::isfinite(moved)) return HUGE_VAL;
    largest = std::max(largest, std::fabs(moved - value) / std::max(std::fabs(value), 1e-300));
  }
  return largest;
}

// Where fparser's own operators are right, our calls must give the same value
// up to rounding. Points where either is not finite or reports an error are
// where the two semantics may differ; points where the value is ill-conditioned
// (fparser reorders arithmetic, and rounding grows there) are skipped too.
TEST(EvaluatorDifferential, AgreesWithFparserOnItsReliableShapes) {
  const double xs[] = {-1.7, -0.4, 0.6, 1.3, 2.9};
  TextGenerator generator(20240601);
  Evaluator ours;
  FunctionParser theirs;
  int compared = 0, points = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = generator.next();
    SCOPED_TRACE(text);
    ASSERT_EQ(theirs.Parse(text, "x", false), -1) << theirs.ErrorMsg();
    ASSERT_EQ(ours.Parse(text), -1);
    for (double x : xs) {
      ++points;
      const double a = ours.Eval(x);
      const bool oursFailed = ours.EvalError() != 0;
      const double b = theirs.Eval(&x);
      if (oursFailed || theirs.EvalError() != 0 || !std::isfinite(a) || !std::isfinite(b))
        continue;
      if (sensitivity(ours, x, a) > 1e-3) continue;
      ++compared;
      EXPECT_NEAR(a, b, 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)})) << "x = " << x;
    }
  }
  // The comparison means something only if many points were comparable.
  EXPECT_GT(compared, points / 4);
  std::printf("compared %d of %d\n", compared, points);
}

// fparser must never run one of its own operators or functions: apart from
// numbers (whose exponent may carry a sign), the call text holds only x, the
// registered names, parentheses and commas.
TEST(EvaluatorDifferential, CallTextsHoldOnlyRegisteredCalls) {
  TextGenerator generator(7);
  Prevoditelj p;
  std::string pozivi;
  for (int i = 0; i < 1000; ++i) {
    const std::string text = generator.next();
    SCOPED_TRACE(text);
    ASSERT_EQ(p.uPozive(text, pozivi), -1);
    for (size_t j = 0; j < pozivi.size();) {
      const char c = pozivi[j];
      if (c == '(' || c == ')' || c == ',') {
        ++j;
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        char* end;
        std::strtod(pozivi.c_str() + j, &end);
        j = end - pozivi.c_str();
      } else {
        size_t k = j;
        while (k < pozivi.size() && std::isalnum(static_cast<unsigned char>(pozivi[k]))) ++k;
        const std::string name = pozivi.substr(j, k - j);
        bool known = name == "x";
        for (int op = 0; op < BROJ_OPERACIJA; ++op)
          known = known || name == imePoziva(static_cast<Operacija>(op));
        ASSERT_TRUE(known) << "at " << j << " of " << pozivi;
        j = k;
      }
    }
  }
}

}  // namespace
