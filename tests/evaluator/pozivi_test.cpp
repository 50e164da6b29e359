#include "evaluator/pozivi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fparser.hh>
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
      "1.2.3",      "e",      "1e",        "inf",     "nan",      "0x",          "+x",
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
    if (o >= 0) {
      r += ',';
      r += uPrefiks(e, o, t);
    }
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
      // A variable stands for the node of its value; the root is last even
      // when the text ends with a variable defined earlier.
      {"a:=x+1; b:=a*a; b-a", "nsub(nmul(nadd(x,1),nadd(x,1)),nadd(x,1))"},
      {"a:=x*2; b:=x; a", "nmul(x,2)"},
      {"a:=x; a:=-a; a", "nneg(x)"},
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

// The rest of fparser's language: inline variables (chains, redefinitions,
// names in UTF-8), hexadecimal numbers, and the white space of its manual.
// Each text has, at each x, the value and the failure that the installed
// fparser gives it (with pi as ours stands for it).
TEST(EvaluatorLanguage, ReadsWhatFparserReadsWithFparsersValues) {
  struct Case {
    std::string text;
    std::vector<double> xs;
  };
  std::vector<Case> cases = {
      {"a:=x;a*0", {-2, 0, 3.5}},
      {"y := x*pi; p23 := pi*2/3; y*p23 - sin(y)/p23", {-1, 0.25, 2}},
      {"A := x^2; A := 2*A; sqrt(A)", {-3, 0, 1.5}},
      {"\xce\xb1 := x^2; \xce\xb1*2", {-1, 0.5, 4}},
      {"\xc3\x84_1 := x+1; b2 := \xc3\x84_1*\xc3\x84_1; b2 - \xc3\x84_1", {-2, 0, 7}},
      {"a:=x; b:=a*a; c:=b*b; c+b+a", {-1.5, 0.3, 2}},
      {"a := x ;\nb:=a<1 | a>2 ; if(b, a, -a)", {0, 1.5, 3}},
      {"a:=x", {-1, 2}},
      {"a:=x; b:=2*a", {-1, 2}},
      {"real := x; e := 2; real*e", {-1, 2}},
      // Every definition is computed, used or not, and may fail.
      {"a:=1/x; x", {0, 2}},
      {"d := log(x); if(x>0, d, 0)", {-1, 0.5}},
      {"0x0001", {0}},
      {"0X1F*x", {-1, 2}},
      {"0x1p-2+x", {0, 1}},
      {"0xA.Bp10 + 0x.8 + 0x1. + 0xabcdefABCDEF", {0}},
      {"0x1e+2", {0}},  // 0x1e, plus 2
      {"0x1P+3-x*0x1p3", {2}},
      {"0x1.fffffffffffff8p0 + 0x1.000000000000081p0*x", {1}},
      {"0x10000000000000081 + 0x1p-1074 + 0x1p1023*x", {1}},
      {"0x0001 * (pow(x,-3) < -0.015625) + 0x0002 * (pow(x,-3) > 0.015625)", {-3, -2, 2, 3}},
  };
  // Each of the manual's white-space characters, alone and in a run.
  const char* const blanks[] = {
      "\t",           "\n",           "\v",           "\r",           " ",
      "\xc2\xa0",     "\xe2\x80\x80", "\xe2\x80\x81", "\xe2\x80\x82", "\xe2\x80\x83",
      "\xe2\x80\x84", "\xe2\x80\x85", "\xe2\x80\x86", "\xe2\x80\x87", "\xe2\x80\x88",
      "\xe2\x80\x89", "\xe2\x80\x8a", "\xe2\x80\x8b", "\xe2\x80\xaf", "\xe2\x81\x9f",
      "\xe3\x80\x80",
  };
  std::string all;
  for (const char* b : blanks) {
    cases.push_back({std::string(b) + "x" + b + "+" + b + "1" + b, {2}});
    cases.push_back({std::string("a") + b + ":=" + b + "x;" + b + "a*a", {3}});
    all += b;
  }
  cases.push_back({all + "sin" + all + "(" + all + "x" + all + ")" + all, {1}});
  Evaluator ours;
  FunctionParser theirs;
  theirs.AddConstant("pi", 3.141592653589793);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(theirs.Parse(c.text, "x", false), -1) << theirs.ErrorMsg();
    ASSERT_EQ(ours.Parse(c.text), -1);
    for (double x : c.xs) {
      SCOPED_TRACE(x);
      const double a = ours.Eval(x);
      const int aFailed = ours.EvalError() != 0;
      const double b = theirs.Eval(&x);
      EXPECT_EQ(aFailed, theirs.EvalError() != 0);
      if (!aFailed) {
        EXPECT_NEAR(a, b, 1e-14 * std::fabs(b));
      }
    }
  }
}

// Texts fparser refuses too, at the place where ours is told to stop.
TEST(EvaluatorLanguage, RefusesWhatFparserRefuses) {
  struct Case {
    const char* text;
    int position;
  } cases[] = {
      {"a: =x;a", 0},  {"x:=2;x", 0},     {"sin:=x;sin", 0}, {"a:=x;;a", 5},
      {";x", 0},       {"a:=x;", 5},      {"(a:=x;a)", 1},   {"a:=a;a", 3},
      {"a:=x;A", 5},   {"1a:=x;1a", 1},   {"0x", 1},         {"0xg", 1},
      {"0x1p", 3},     {"a:=x; a(1)", 7}, {"x;2", 1},        {"if(x, a:=1;a, 2)", 6},
      {"a:=x;b", 5},   {"a:=(x;a)", 5},   {"2\xc3\x97x", 1}, {"x\xe2\x80\x8c+1", 0},
      {"b:=1;a+b", 5}, {"a:=x; a:=", 9},  {"a:=x b", 5},     {"\xed\x9f\xbf:=x;1", 0},
  };
  Prevoditelj p;
  std::string pozivi;
  FunctionParser theirs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(p.uPozive(c.text, pozivi), c.position);
    EXPECT_NE(theirs.Parse(c.text, "x", false), -1);
  }
  // pi is ours and cannot be defined; fparser has no pi of its own.
  EXPECT_EQ(p.uPozive("pi:=3;pi", pozivi), 0);
  // fparser takes time quadratic in their number: there is a cap.
  std::string text;
  for (std::size_t i = 0; i < NAJVISE_VARIJABLI; ++i) text += "a:=x;";
  EXPECT_EQ(p.uPozive(text + "a", pozivi), -1);
  EXPECT_EQ(p.uPozive(text + "b:=a;b", pozivi), static_cast<int>(text.size()));
}

// A variable is one node, however often it is used: a chain of definitions
// each using the previous one twice stays as long in calls as in text.
TEST(EvaluatorLanguage, VariablesShareTheirNodeAndKeepTheCallTextLinear) {
  Prevoditelj p;
  std::string pozivi;
  ASSERT_EQ(p.uPozive("a:=sin(x); a*a", pozivi), -1);
  ASSERT_EQ(p.stablo().size(), 3u);  // x, sin, *
  EXPECT_EQ(p.stablo()[2].lijevo, 1);
  EXPECT_EQ(p.stablo()[2].desno, 1);
  EXPECT_EQ(pozivi, "v1:=nsin(x);nmul(v1,v1)");

  std::string text = "v0:=x;";
  for (int i = 1; i <= 200; ++i) {
    const std::string prije = std::to_string(i - 1);
    text += 'v';
    text += std::to_string(i);
    text += ":=sin(v" + prije;
    text += ")*cos(v" + prije;
    text += ");";
  }
  text += "v200";
  ASSERT_EQ(p.uPozive(text, pozivi), -1);
  EXPECT_LT(pozivi.size(), 2 * text.size());
  EXPECT_LT(p.stablo().size(), text.size());
  Evaluator e;
  ASSERT_EQ(e.Parse(text), -1);
  volatile double v = 0.7;
  double expected = v;
  for (int i = 1; i <= 200; ++i) expected = std::sin(expected) * std::cos(expected);
  EXPECT_EQ(e.Eval(0.7), expected);
}

}  // namespace
