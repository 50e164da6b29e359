#include "evaluator/pozivi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "evaluator/evaluator.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(EvaluatorParser, RejectsMalformedText) {
  const std::string rejected[] = {
      "",       "2x",   "sin x",  "x+",       "(x",        "foo(x)", "x)",   "()",
      "sin()",  "sin",  "x(2)",   "2(x)",     "x y",       " x",     "x ",   "X",
      "xx",     "x2",   "Sin(x)", "exp(x,x)", "pow(x,2)",  "1e5e3",  ".",    "1.2.3",
      "e",      "1e",   "inf",    "nan",      "0x10",      "+x",     "x*/2", "x^",
      "*x",     "(x))", "((x)",   "x==x",     "sin(x)(x)", "x,x",    "-",    "log10 (x)",
      "sqrt(x", "\t",   "x\n",    "2..5",     "atan2(x)",  "x+;",
  };
  Prevoditelj p;
  std::string pozivi;
  for (const std::string& text : rejected) {
    SCOPED_TRACE("\"" + text + "\"");
    const int pos = p.uPozive(text, pozivi);
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, static_cast<int>(text.size()));
  }
}

// Cases that differ only in the order of binding, with the value the usual
// precedence gives: ^ right-associative and tighter than a sign, the rest
// left-associative.
TEST(EvaluatorParser, BindsOperatorsByPrecedence) {
  struct Case {
    const char* text;
    double x;
    double value;
  };
  const Case cases[] = {
      {"-x^2", 3, -9},
      {"2^-1", 0, 0.5},
      {"x^2^3", 2, 256},
      {"-2^2", 0, -4},
      {"(-2)^2", 0, 4},
      {"2^-x^2", 1, 0.5},
      {"2^-x*3", 1, 1.5},
      {"x*-2", 3, -6},
      {"x--2", 3, 5},
      {"--x", 3, 3},
      {"-x*-x", 3, 9},
      {"2+3*4", 0, 14},
      {"2*3+4", 0, 10},
      {"8-4-2", 0, 2},
      {"8/4/2", 0, 1},
      {"8/4*2", 0, 4},
      {"2*x^2", 3, 18},
      {"-x+1", 3, -2},
      {"(x)+(-2.000000)", 1, -1},
      {"2^(1+1)*3", 0, 12},
      {"sin(0)-x^2/4", 2, -1},
      {".5+5.", 0, 5.5},
      {"1e-3*1E3", 0, 1},
      {"25e-1", 0, 2.5},
  };
  Evaluator e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(e.Parse(c.text), -1);
    EXPECT_EQ(e.Eval(c.x), c.value);
    EXPECT_EQ(e.EvalError(), 0);
  }
}

// The cap holds for each way a text can nest: parentheses, calls, signs,
// ^ chains, and left-associative chains whose calls nest as deep.
TEST(EvaluatorParser, AcceptsNestingUpToTheCapAndRejectsBeyond) {
  struct Shape {
    const char* name;
    std::string (*text)(int depth);
  };
  const Shape shapes[] = {
      {"parentheses", [](int d) { return repeat("(", d) + "x" + repeat(")", d); }},
      {"calls", [](int d) { return repeat("abs(", d) + "x" + repeat(")", d); }},
      {"signs", [](int d) { return repeat("-", d) + "x"; }},
      {"powers", [](int d) { return repeat("x^", d) + "1"; }},
      {"sums", [](int d) { return repeat("x+", d) + "x"; }},
  };
  Evaluator e;
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(e.Parse(s.text(NAJVECA_DUBINA)), -1);
    EXPECT_TRUE(std::isfinite(e.Eval(1)));
    EXPECT_EQ(e.EvalError(), 0);
    EXPECT_GE(e.Parse(s.text(NAJVECA_DUBINA + 1)), 0);
    EXPECT_GE(e.Parse(s.text(100000)), 0);
  }
}

TEST(EvaluatorParser, RejectsHostileDepthWithoutFinishingTheText) {
  Evaluator e;
  EXPECT_EQ(e.Parse(repeat("(", 100000)), NAJVECA_DUBINA);
  EXPECT_EQ(e.Parse(repeat("sin(", 100000) + "x" + repeat(")", 100000)), 4 * NAJVECA_DUBINA);
}

}  // namespace
