#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fparser.hh>
#include <random>
#include <string>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"

namespace {

// A random text in the evaluator's syntax, and the same text for fparser's own
// operators with every number and every x wrapped in a registered identity
// function. The value is the same, but fparser's rewriting, which is where its
// wrong results come from (it folds constants, fuses sin and cos of one
// argument, turns powers of powers into products that overrun its stack; and
// 5-x+-x at x = 2.9 gives it -5), has no constant or repeated variable left to
// work on.
struct Texts {
  std::string ours;
  std::string theirs;
};
const char* const IDENTITY = "id";

// Texts written with as few parentheses as the grammar allows, so that
// precedence decides how they bind. Exponents stay small and the functions
// with a restricted domain get arguments inside it, so that most points give
// a finite, well-conditioned value to compare. Comparisons, logic, % and the
// rounding functions appear more rarely, so that most values stay smooth.
class TextGenerator {
 public:
  explicit TextGenerator(unsigned seed) : rng(seed) {}

  Texts next() {
    const std::string marked = logic(3);
    Texts t;
    for (char c : marked) {
      if (c == OPEN_ATOM) {
        t.theirs += IDENTITY;
        t.theirs += '(';
      } else if (c == CLOSE_ATOM) {
        t.theirs += ')';
      } else if (c == PI) {
        // fparser has no pi: the digits ours stands for.
        t.ours += "pi";
        t.theirs += IDENTITY;
        t.theirs += "(3.141592653589793)";
      } else {
        t.ours += c;
        t.theirs += c;
      }
    }
    return t;
  }

 private:
  static constexpr char OPEN_ATOM = '[';
  static constexpr char CLOSE_ATOM = ']';
  static constexpr char PI = '#';

  // mt19937's output is fixed by the standard, unlike the distributions.
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // Each draw is its own statement: the order in which the operands of + are
  // evaluated is unspecified, and the texts must not depend on the compiler.
  std::string logic(int depth) {
    std::string s = conjunction(depth);
    if (pick(12) == 0) {
      s += "|";
      s += conjunction(depth);
    }
    return s;
  }
  std::string conjunction(int depth) {
    std::string s = comparison(depth);
    if (pick(12) == 0) {
      s += "&";
      s += comparison(depth);
    }
    return s;
  }
  std::string comparison(int depth) {
    std::string s = expression(depth);
    if (pick(12) == 0) {
      const char* comparisons[] = {"=", "!=", "<", "<=", ">", ">="};
      s += comparisons[pick(6)];
      s += expression(depth);
    }
    return s;
  }
  std::string expression(int depth) {
    std::string s = term(depth);
    for (int n = pick(depth + 1); n > 0; --n) {
      s += pick(2) ? "+" : "-";
      s += term(depth);
    }
    return s;
  }
  std::string term(int depth) {
    std::string s = unary(depth, false);
    for (int n = pick(depth + 1); n > 0; --n) {
      const char* operators[] = {"*", "/", "*", "/", "*", "/", "%"};
      const char* op = operators[pick(7)];
      s += op;
      s += unary(depth, *op != '*');
    }
    return s;
  }
  // A divisor gets no "!", which is mostly 0.
  std::string unary(int depth, bool divisor) {
    const int prefix = pick(40);
    std::string s = prefix < 10 ? "-" : prefix == 10 && !divisor ? "!" : "";
    s += power(depth);
    return s;
  }
  std::string power(int depth) {
    std::string s = primary(depth);
    if (pick(4) == 0) {
      s += pick(3) == 0 ? "^-" : "^";
      s += exponent();
    }
    return s;
  }
  std::string exponent() {
    const char* exponents[] = {"2", "0.5", "2.000000", ".5", "3", "1e-1", "25e-1", "x"};
    std::string s = atom(exponents[pick(8)]);
    if (pick(4) == 0) {
      s += pick(3) == 0 ? "^-" : "^";
      s += atom(exponents[pick(4)]);
    }
    return s;
  }
  std::string primary(int depth) {
    const int kind = depth <= 0 ? pick(2) : pick(4);
    if (kind == 0) {
      const char* numbers[] = {"2",        "3",         "0.5",    "1.25", "7",
                               "2.000000", "0.3",       ".5",     "5.",   "1e-1",
                               "25e-1",    "99.999999", "1.5E+1", "10",   nullptr};
      const char* number = numbers[pick(15)];
      return number ? atom(number) : std::string(1, PI);
    }
    if (kind == 1) return atom("x");
    if (kind == 2 && pick(2)) return "(" + logic(depth - 1) + ")";
    const char* anywhere[] = {"sin", "cos", "tan",  "atan", "sinh", "cosh", "tanh",
                              "exp", "abs", "cbrt", "exp2", "cot",  "sec",  "csc"};
    // Rounding gives 0 for most small arguments, and a divisor of 0 is an error.
    const char* rounding[] = {"floor", "ceil", "trunc", "int"};
    // fparser's asinh cancels for large negative arguments.
    const char* positive[] = {"log", "log10", "log2", "sqrt", "asinh"};
    const char* unit[] = {"asin", "acos", "atanh"};
    const char* binary[] = {"pow", "hypot", "atan2", "min", "max"};
    // Calls of two or three arguments take shallower ones, so that the texts
    // stay as large as with one.
    const int shallower = std::max(0, depth - 2);
    std::string s;
    switch (pick(9)) {
      case 0:
        s = positive[pick(5)];
        s += "(abs(" + expression(depth - 1) + ")+.5)";
        break;
      case 1:
        s = unit[pick(3)];
        s += "(tanh(" + expression(depth - 1) + "))";
        break;
      case 2:
        s = "acosh(abs(" + expression(depth - 1) + ")+1)";
        break;
      case 3:
        s = binary[pick(5)];
        s += "(" + expression(shallower);
        s += "," + expression(shallower) + ")";
        break;
      case 5:
        s = rounding[pick(4)];
        s += "(7*(" + expression(depth - 1) + "))";
        break;
      case 4:
        s = "if(" + logic(shallower);
        s += "," + expression(shallower);
        s += "," + expression(shallower) + ")";
        break;
      default:
        s = anywhere[pick(14)];
        s += "(" + expression(depth - 1) + ")";
    }
    return s;
  }
  static std::string atom(const char* text) {
    std::string s(1, OPEN_ATOM);
    s += text;
    s += CLOSE_ATOM;
    return s;
  }

  std::mt19937 rng;
};

// The registered operations again, each inexact result moved by one part in
// 1e13 in a pseudo-random direction and without error checks: evaluating a
// call text with them shows how far rounding inside the expression can move
// its value (a comparison, a rounding function or a branch that flips on it
// moves it far), and whether some intermediate result is not finite, where
// fparser's semantics depart from ours even if the final value is finite (it
// takes (-inf)^0.6 as -inf, and tanh turns that into -1; it has inf = inf
// false and NaN != 1 false).
unsigned noiseState = 1;
bool sawNonFinite = false;
double jitter(double v) {
  noiseState = noiseState * 1664525u + 1013904223u;
  sawNonFinite = sawNonFinite || !std::isfinite(v);
  return v * (noiseState >> 31 ? 1 + 1e-13 : 1 - 1e-13);
}
double exact(double v) {
  sawNonFinite = sawNonFinite || !std::isfinite(v);
  return v;
}
bool truth(double v) { return std::fabs(v) >= 0.5; }
bool equal(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12; }
struct NoisyOperation {
  Operacija op;
  FunctionParser::FunctionPtr function;
  unsigned arguments;
};
const NoisyOperation NOISY[BROJ_OPERACIJA] = {
    {Operacija::Zbroj, [](const double* a) { return jitter(a[0] + a[1]); }, 2},
    {Operacija::Razlika, [](const double* a) { return jitter(a[0] - a[1]); }, 2},
    {Operacija::Umnozak, [](const double* a) { return jitter(a[0] * a[1]); }, 2},
    {Operacija::Kolicnik, [](const double* a) { return jitter(a[0] / a[1]); }, 2},
    {Operacija::Potencija, [](const double* a) { return jitter(std::pow(a[0], a[1])); }, 2},
    {Operacija::Suprotno, [](const double* a) { return -a[0]; }, 1},
    {Operacija::Sin, [](const double* a) { return jitter(std::sin(a[0])); }, 1},
    {Operacija::Cos, [](const double* a) { return jitter(std::cos(a[0])); }, 1},
    {Operacija::Tan, [](const double* a) { return jitter(std::tan(a[0])); }, 1},
    {Operacija::Asin, [](const double* a) { return jitter(std::asin(a[0])); }, 1},
    {Operacija::Acos, [](const double* a) { return jitter(std::acos(a[0])); }, 1},
    {Operacija::Atan, [](const double* a) { return jitter(std::atan(a[0])); }, 1},
    {Operacija::Sinh, [](const double* a) { return jitter(std::sinh(a[0])); }, 1},
    {Operacija::Cosh, [](const double* a) { return jitter(std::cosh(a[0])); }, 1},
    {Operacija::Tanh, [](const double* a) { return jitter(std::tanh(a[0])); }, 1},
    {Operacija::Exp, [](const double* a) { return jitter(std::exp(a[0])); }, 1},
    {Operacija::Log, [](const double* a) { return jitter(std::log(a[0])); }, 1},
    {Operacija::Log10, [](const double* a) { return jitter(std::log10(a[0])); }, 1},
    {Operacija::Log2, [](const double* a) { return jitter(std::log2(a[0])); }, 1},
    {Operacija::Sqrt, [](const double* a) { return jitter(std::sqrt(a[0])); }, 1},
    {Operacija::Abs, [](const double* a) { return std::fabs(a[0]); }, 1},
    {Operacija::Cbrt, [](const double* a) { return jitter(std::cbrt(a[0])); }, 1},
    {Operacija::Exp2, [](const double* a) { return jitter(std::exp2(a[0])); }, 1},
    {Operacija::Hypot, [](const double* a) { return jitter(std::hypot(a[0], a[1])); }, 2},
    {Operacija::Atan2, [](const double* a) { return jitter(std::atan2(a[0], a[1])); }, 2},
    {Operacija::Min, [](const double* a) { return exact(std::fmin(a[0], a[1])); }, 2},
    {Operacija::Max, [](const double* a) { return exact(std::fmax(a[0], a[1])); }, 2},
    {Operacija::Asinh, [](const double* a) { return jitter(std::asinh(a[0])); }, 1},
    {Operacija::Acosh, [](const double* a) { return jitter(std::acosh(a[0])); }, 1},
    {Operacija::Atanh, [](const double* a) { return jitter(std::atanh(a[0])); }, 1},
    {Operacija::Cot, [](const double* a) { return jitter(1 / std::tan(a[0])); }, 1},
    {Operacija::Sec, [](const double* a) { return jitter(1 / std::cos(a[0])); }, 1},
    {Operacija::Csc, [](const double* a) { return jitter(1 / std::sin(a[0])); }, 1},
    {Operacija::Floor, [](const double* a) { return exact(std::floor(a[0])); }, 1},
    {Operacija::Ceil, [](const double* a) { return exact(std::ceil(a[0])); }, 1},
    {Operacija::Trunc, [](const double* a) { return exact(std::trunc(a[0])); }, 1},
    {Operacija::Int, [](const double* a) { return exact(std::round(a[0])); }, 1},
    {Operacija::Ostatak, [](const double* a) { return jitter(std::fmod(a[0], a[1])); }, 2},
    {Operacija::Jednako, [](const double* a) { return exact(equal(a[0], a[1])); }, 2},
    {Operacija::Razlicito, [](const double* a) { return exact(!equal(a[0], a[1])); }, 2},
    {Operacija::Manje, [](const double* a) { return exact(a[0] < a[1] - 1e-12); }, 2},
    {Operacija::ManjeJednako, [](const double* a) { return exact(a[0] <= a[1] + 1e-12); }, 2},
    {Operacija::Vece, [](const double* a) { return exact(a[1] < a[0] - 1e-12); }, 2},
    {Operacija::VeceJednako, [](const double* a) { return exact(a[1] <= a[0] + 1e-12); }, 2},
    {Operacija::I, [](const double* a) { return exact(truth(a[0]) && truth(a[1])); }, 2},
    {Operacija::Ili, [](const double* a) { return exact(truth(a[0]) || truth(a[1])); }, 2},
    {Operacija::Ne, [](const double* a) { return exact(!truth(a[0])); }, 1},
    {Operacija::Ako, [](const double* a) { return truth(a[0]) ? a[1] : a[2]; }, 3},
};
double identity(const double* a) { return a[0]; }

// fparser's own parser and operators must bind and compute each text as ours
// do, up to rounding. Points where either is not finite or reports an error
// are where the two semantics may differ. fparser also reorders arithmetic,
// so points where rounding inside the expression is amplified beyond the
// tolerance are skipped as well.
TEST(EvaluatorDifferential, AgreesWithFparsersOwnOperators) {
  const double xs[] = {-1.7, -0.4, 0.6, 1.3, 2.9};
  const double tolerance = 1e-9;
  TextGenerator generator(20240601);
  Evaluator ours;
  FunctionParser theirs, noisy;
  theirs.AddFunction(IDENTITY, identity, 1);
  for (const NoisyOperation& n : NOISY) noisy.AddFunction(imePoziva(n.op), n.function, n.arguments);
  noisy.AddFunction(POZIV_NAKON_UVJETA, identity, 1);
  noisy.AddFunction(POZIV_NAKON_PRVE, identity, 1);
  Prevoditelj prevoditelj;
  std::string pozivi;
  int compared = 0, points = 0;
  for (int i = 0; i < 3000; ++i) {
    const Texts text = generator.next();
    SCOPED_TRACE(text.ours);
    ASSERT_EQ(theirs.Parse(text.theirs, "x", false), -1) << theirs.ErrorMsg();
    ASSERT_EQ(ours.Parse(text.ours), -1);
    ASSERT_EQ(prevoditelj.uPozive(text.ours, pozivi), -1);
    ASSERT_EQ(noisy.Parse(pozivi, "x", false), -1);
    for (double x : xs) {
      ++points;
      const double a = ours.Eval(x);
      const bool oursFailed = ours.EvalError() != 0;
      const double b = theirs.Eval(&x);
      if (oursFailed || theirs.EvalError() != 0 || !std::isfinite(a) || !std::isfinite(b)) continue;
      const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
      bool conditioned = true;
      sawNonFinite = false;
      for (int run = 0; run < 4; ++run)
        conditioned = conditioned && std::fabs(noisy.Eval(&x) - a) < 0.1 * tolerance * scale;
      if (!conditioned || sawNonFinite) continue;
      ++compared;
      EXPECT_NEAR(a, b, tolerance * scale) << "x = " << x;
    }
  }
  // The comparison means something only if many points were comparable
  // (about a quarter; errors, infinities and flips on rounding skip the rest).
  EXPECT_GT(compared, points / 5);
}

// fparser must never run one of its own operators or functions: apart from
// numbers (whose exponent may carry a sign), the call text holds only x, the
// registered names, parentheses and commas.
TEST(EvaluatorDifferential, CallTextsHoldOnlyRegisteredCalls) {
  TextGenerator generator(7);
  Prevoditelj p;
  std::string pozivi;
  for (int i = 0; i < 1000; ++i) {
    const std::string text = generator.next().ours;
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
        bool known = name == "x" || name == POZIV_NAKON_UVJETA || name == POZIV_NAKON_PRVE;
        for (int op = 0; op < BROJ_OPERACIJA; ++op)
          known = known || name == imePoziva(static_cast<Operacija>(op));
        ASSERT_TRUE(known) << "at " << j << " of " << pozivi;
        j = k;
      }
    }
  }
}

}  // namespace
