#include "evaluator/pozivi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(EvaluatorParser, RejectsMalformedText) {
  const std::string rejected[] = {
      "",           "2x",     "sin x",     "x+",      "(x",       "foo(x)",      "x)",
      "()",         "sin()",  "sin",       "x(2)",    "2(x)",     "x y",         "\t",
      "X",          "xx",     "x2",        "Sin(x)",  "exp(x,x)", "1e5e3",       ".",
      "1.2.3",      "e",      "1e",        "inf",     "nan",      "0x10",        "+x",
      "x*/2",       "x^",     "*x",        "(x))",    "((x)",     "x==x",        "sin(x)(x)",
      "x,x",        "-",      "sqrt(x",    "2..5",    "atan2(x)", "x+;",         "1 2",
      "si n(x)",    "pix",    "pi2",       "2pi",     "pi(x)",    "PI",          "min(x)",
      "min(x,x,x)", "pow(x)", "hypot(,x)", "max(x,)", "if(x,1)",  "if(x,1,2,3)", "(x,1)",
      "sin(x,1)",   "!",      "x!",        "x!x",     "x=<x",     "x<>x",        "x&&x",
      "x||x",       "x=",     "&x",        "|x",      "x%",       "%x",          "int",
      "x\n\n+",     "if",     "x ! = x",   "x < = x", "p i",      "2 .5",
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
      // ! binds like a sign, % like *, the comparisons below + and -, then &, then |.
      {"!0+1", 0, 2},
      {"!x^2", 0.5, 1},
      {"-!0", 0, -1},
      {"!!x", 3, 1},
      {"2^!x", 0, 2},
      {"7%4*2", 0, 6},
      {"2*7%4", 0, 2},
      {"7%4%2", 0, 1},
      {"1+7%4", 0, 4},
      {"2^3%5", 0, 3},
      {"1-1=0", 0, 1},
      {"1+2<4", 0, 1},
      {"2*3=6", 0, 1},
      {"3>2>1", 0, 0},
      {"2=2&1", 0, 1},
      {"2<1|1", 0, 1},
      {"1|0&0", 0, 1},
      {"0&0|1", 0, 1},
      {"x>1&x<3|x=7", 7, 1},
      {"x>1&x<3|x=7", 5, 0},
      {"-x%3", 7, -1},
      // Calls of several arguments, pi, and blanks between tokens.
      {"pow(2,3)^2", 0, 64},
      {"-pow(x,2)", 3, -9},
      {"min(3,x)+max(3,x)*2", 5, 13},
      {"if(x<0,-x,x)*2", -2, 4},
      {"if(0,1,2)*if(1,3,4)", 0, 6},
      {"if(if(x,0,1),2,3)", 0, 2},
      {"hypot(3,x)", 4, 5},
      {"2*pi", 0, 2 * 3.141592653589793},
      {" x + 1 ", 2, 3},
      {"sin (x) - log10\t(\n1 )", 0, 0},
      {"2 ^ - 1", 0, 0.5},
      {"min( x , 2 )\n", 5, 2},
      {"x != 1 & x <= 2", 2, 1},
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
      {"nots", [](int d) { return repeat("!", d) + "x"; }},
      // Each if nests its condition two calls deeper.
      {"conditions",
       [](int d) { return repeat("if(", (d + 1) / 2) + "x" + repeat(",1,2)", (d + 1) / 2); }},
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

// The tree written back as text, with every operation in prefix form:
// operands in the order written, pi as pi, numbers as their span.
std::string uPrefiks(const std::vector<Prevoditelj::Element>& e, int k, const std::string& t) {
  const Prevoditelj::Element& n = e[k];
  if (n.vrsta == Prevoditelj::Element::Broj) return t.substr(n.pocetak, n.duljina);
  if (n.vrsta == Prevoditelj::Element::Varijabla) return "x";
  if (n.vrsta == Prevoditelj::Element::Pi) return "pi";
  std::string r = std::string(imePoziva(n.op)) + "(" + uPrefiks(e, n.lijevo, t);
  for (int o : {n.desno, n.trece})
    if (o >= 0) r += "," + uPrefiks(e, o, t);
  return r + ")";
}

TEST(EvaluatorParser, TheTreeHoldsOperandsBeforeTheirUsersAndInTheOrderWritten) {
  struct Case {
    const char* text;
    const char* tree;
  } cases[] = {
      {"if(x<1, atan2(x,2), !x)", "nif(nlt(x,1),natan2(x,2),nnot(x))"},
      {"pow(pi,2)%3", "nmod(npow(pi,2),3)"},
      {"-x^2 != 1 | 0 & x", "nor(nne(nneg(npow(x,2)),1),nand(0,x))"},
      {"min(x,hypot(1,x))", "nmin(x,nhypot(1,x))"},
  };
  Prevoditelj p;
  std::string pozivi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(p.uPozive(c.text, pozivi), -1);
    const auto& e = p.stablo();
    for (int k = 0; k < static_cast<int>(e.size()); ++k)
      for (int o : {e[k].lijevo, e[k].desno, e[k].trece}) EXPECT_LT(o, k);
    EXPECT_EQ(uPrefiks(e, static_cast<int>(e.size()) - 1, c.text), c.tree);
  }
}

TEST(EvaluatorParser, RejectsHostileDepthWithoutFinishingTheText) {
  Evaluator e;
  EXPECT_EQ(e.Parse(repeat("(", 100000)), NAJVECA_DUBINA);
  EXPECT_EQ(e.Parse(repeat("sin(", 100000) + "x" + repeat(")", 100000)), 4 * NAJVECA_DUBINA);
}

}  // namespace
