#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
  const char* text;
  double x;
  double (*expected)(double);  // value at x; ignored when an error is expected
  int error;
};

// Each row is a place where the installed fparser, given the text with its own
// operators, is wrong, unsafe or departs from what the search relies on.
const Case CASES[] = {
    // Wrong values: fparser fuses sin and cos of the same argument.
    {"sin(x)*cos(x)", 1, [](double x) { return std::sin(x) * std::cos(x); }, 0},
    {"2*sin(x)*cos(x)", 1, [](double x) { return 2 * std::sin(x) * std::cos(x); }, 0},
    {"cos(x)-sin(x)", 1, [](double x) { return std::cos(x) - std::sin(x); }, 0},
    {"sin(x)+cos(x)+1", 1, [](double x) { return std::sin(x) + std::cos(x) + 1; }, 0},
    {"(sin(x))+(cos(x))", 0.3, [](double x) { return std::sin(x) + std::cos(x); }, 0},
    // Wrong values: fparser folds a constant with negated terms wrongly.
    {"5-x+-x", 2.9, [](double x) { return 5 - x + -x; }, 0},
    {"1-sin(x)+-x", 2.9, [](double x) { return 1 - std::sin(x) + -x; }, 0},
    // Powers of powers overrun fparser's eval stack.
    {"((x)^(x))^(2)", 1.5, [](double x) { return std::pow(std::pow(x, x), 2.0); }, 0},
    {"(x^x)^0", 1.5, [](double) { return 1.0; }, 0},
    {"((x)^(x))^(3.1e-29)", 1.5, [](double x) { return std::pow(std::pow(x, x), 3.1e-29); }, 0},
    // ^ is std::pow and never an error.
    {"(-8)^(1/3)", 0, [](double) { return NaN; }, 0},
    {"x^2.5", -2, [](double) { return NaN; }, 0},
    {"x^1.3", -2, [](double) { return NaN; }, 0},
    {"x^3", -2, [](double) { return -8.0; }, 0},
    {"0^-1", 0, [](double) { return HUGE_VAL; }, 0},
    {"x^(-1)", -0.0, [](double) { return -HUGE_VAL; }, 0},
    // Division: an exact zero divisor of either sign is error 1, NaN is a value.
    {"1/x", 0.0, nullptr, GRESKA_DIJELJENJE},
    {"1/x", -0.0, nullptr, GRESKA_DIJELJENJE},
    {"1/0", 5, nullptr, GRESKA_DIJELJENJE},
    {"(x)/(x)", 0, nullptr, GRESKA_DIJELJENJE},
    {"1+1/x", 0, nullptr, GRESKA_DIJELJENJE},
    {"1/x", NaN, [](double) { return NaN; }, 0},
    {"1/x", 1e-320, [](double x) { return 1 / x; }, 0},
    // No folding of x-x: infinity minus infinity stays NaN.
    {"(exp(x))-(exp(x))", 1000, [](double) { return NaN; }, 0},
    {"exp(x)", 1000, [](double) { return HUGE_VAL; }, 0},
    // Logarithms: an argument <= 0 is error 3, NaN is a value.
    {"log(x)", 0, nullptr, GRESKA_LOGARITAM},
    {"log(x)", -1, nullptr, GRESKA_LOGARITAM},
    {"log(x)", NaN, [](double) { return NaN; }, 0},
    {"log(x)", 2, [](double x) { return std::log(x); }, 0},
    {"log10(x)", 0, nullptr, GRESKA_LOGARITAM},
    {"log2(x)", -3, nullptr, GRESKA_LOGARITAM},
    {"log10(x)+log2(x)", 8, [](double x) { return std::log10(x) + std::log2(x); }, 0},
    // The functions only f(x) uses.
    {"sqrt(x)", -1, nullptr, GRESKA_KORIJEN},
    {"sqrt(x)", -0.0, [](double) { return -0.0; }, 0},
    {"sqrt(x)", NaN, [](double) { return NaN; }, 0},
    {"asin(x)", 2, nullptr, GRESKA_ARKUS},
    {"acos(x)", -1.5, nullptr, GRESKA_ARKUS},
    {"asin(x)+acos(x)", 1, [](double x) { return std::asin(x) + std::acos(x); }, 0},
    {"asin(x)", NaN, [](double) { return NaN; }, 0},
    {"tan(x)*atan(x)", 0.7, [](double x) { return std::tan(x) * std::atan(x); }, 0},
    {"sinh(x)-cosh(x)/tanh(x)", 0.7,
     [](double x) { return std::sinh(x) - std::cosh(x) / std::tanh(x); }, 0},
    {"abs(x)", -2.5, [](double) { return 2.5; }, 0},
    // The first error of an evaluation is the one reported.
    {"log(x)+1/x", 0, nullptr, GRESKA_LOGARITAM},
    {"1/x+log(x)", 0, nullptr, GRESKA_DIJELJENJE},
    {"sqrt(x-1)*asin(x-1)", -2, nullptr, GRESKA_KORIJEN},
    // Constants reach the evaluation exactly as strtod reads them.
    {"-2.718282", 0, [](double) { return -std::strtod("2.718282", nullptr); }, 0},
    {"99.999999", 0, [](double) { return std::strtod("99.999999", nullptr); }, 0},
    {"3.1e-29", 0, [](double) { return std::strtod("3.1e-29", nullptr); }, 0},
    {"3.1e+29", 0, [](double) { return std::strtod("3.1e+29", nullptr); }, 0},
    {"(x)+(-2.000000)", 0.1, [](double x) { return x + -2.0; }, 0},
    {"1e400", 0, [](double) { return HUGE_VAL; }, 0},
};

const double PI = 3.141592653589793;
const double INF = HUGE_VAL;

// The functions and operators beyond what the search uses: the C library's
// values, fparser's tolerance and truth, and the errors of the domain.
const Case LANGUAGE[] = {
    {"cbrt(x)", -8, [](double) { return -2.0; }, 0},
    {"cbrt(x)", 2, [](double x) { return std::cbrt(x); }, 0},
    {"cbrt(x)", NaN, [](double) { return NaN; }, 0},
    {"exp2(x)", 0.5, [](double x) { return std::exp2(x); }, 0},
    {"exp2(x)", 10, [](double) { return 1024.0; }, 0},
    {"pow(x,0.5)", -4, [](double) { return NaN; }, 0},
    {"pow(x,3)", -2, [](double) { return -8.0; }, 0},
    {"hypot(x,4)", 3, [](double) { return 5.0; }, 0},
    {"hypot(x,1)", INF, [](double) { return INF; }, 0},
    {"atan2(0,x)", -1, [](double) { return PI; }, 0},
    {"atan2(x,0)", 0, [](double) { return 0.0; }, 0},
    {"atan2(x,2)", 1, [](double x) { return std::atan2(x, 2.0); }, 0},
    {"min(x,1)+max(x,1)", 3, [](double) { return 4.0; }, 0},
    {"min(x,1)", NaN, [](double) { return 1.0; }, 0},
    {"max(1,x)", NaN, [](double) { return 1.0; }, 0},
    {"asinh(x)", -2.5, [](double x) { return std::asinh(x); }, 0},
    {"asinh(x)", -1e300, [](double x) { return std::asinh(x); }, 0},
    {"acosh(x)", 1, [](double) { return 0.0; }, 0},
    {"acosh(x)", 2.5, [](double x) { return std::acosh(x); }, 0},
    {"acosh(x)", 0.5, nullptr, GRESKA_ARKUS},
    {"acosh(x)", -INF, nullptr, GRESKA_ARKUS},
    {"acosh(x)", NaN, [](double) { return NaN; }, 0},
    {"atanh(x)", 0.5, [](double x) { return std::atanh(x); }, 0},
    {"atanh(x)", 1, nullptr, GRESKA_ARKUS},
    {"atanh(x)", -1, nullptr, GRESKA_ARKUS},
    {"atanh(x)", 2, nullptr, GRESKA_ARKUS},
    {"atanh(x)", NaN, [](double) { return NaN; }, 0},
    {"cot(x)", 1, [](double x) { return 1 / std::tan(x); }, 0},
    {"cot(x)", 0, nullptr, GRESKA_DIJELJENJE},
    {"cot(x)", -0.0, nullptr, GRESKA_DIJELJENJE},
    {"sec(x)", 1, [](double x) { return 1 / std::cos(x); }, 0},
    {"sec(x)", 0, [](double) { return 1.0; }, 0},
    {"csc(x)", 1, [](double x) { return 1 / std::sin(x); }, 0},
    {"csc(x)", 0, nullptr, GRESKA_DIJELJENJE},
    {"cot(x)+sec(x)+csc(x)", NaN, [](double) { return NaN; }, 0},
    {"floor(x)", -2.5, [](double) { return -3.0; }, 0},
    {"ceil(x)", -2.5, [](double) { return -2.0; }, 0},
    {"trunc(x)", -2.5, [](double) { return -2.0; }, 0},
    {"trunc(x)", 2.5, [](double) { return 2.0; }, 0},
    {"int(x)", 2.5, [](double) { return 3.0; }, 0},
    {"int(x)", -2.5, [](double) { return -3.0; }, 0},
    {"int(x)", 0.49999999999999994, [](double) { return 0.0; }, 0},  // not floor(x+0.5)
    {"int(x)", -1.4, [](double) { return -1.0; }, 0},
    // % is fmod: the sign of the dividend, a zero divisor is error 1.
    {"x%2", 7.5, [](double) { return 1.5; }, 0},
    {"x%2", -7.5, [](double) { return -1.5; }, 0},
    {"x%-2", 7.5, [](double) { return 1.5; }, 0},
    {"x%0", 7.5, nullptr, GRESKA_DIJELJENJE},
    {"x%0", NaN, nullptr, GRESKA_DIJELJENJE},
    {"1%x", -0.0, nullptr, GRESKA_DIJELJENJE},
    {"1%x", NaN, [](double) { return NaN; }, 0},
    {"x%1", INF, [](double) { return NaN; }, 0},
    // Comparisons hold within 1e-12 and give 1 or 0.
    {"x=0.3", 0.1 + 0.2, [](double) { return 1.0; }, 0},
    {"x=0.3", 0.3 + 2e-12, [](double) { return 0.0; }, 0},
    {"x!=0.3", 0.1 + 0.2, [](double) { return 0.0; }, 0},
    {"x!=0.3", 0.3 - 2e-12, [](double) { return 1.0; }, 0},
    {"x<0.3", 0.3 - 5e-13, [](double) { return 0.0; }, 0},
    {"x<0.3", 0.3 - 2e-12, [](double) { return 1.0; }, 0},
    {"x<=0.3", 0.3 + 5e-13, [](double) { return 1.0; }, 0},
    {"x<=0.3", 0.3 + 2e-12, [](double) { return 0.0; }, 0},
    {"x>0.3", 0.3 + 5e-13, [](double) { return 0.0; }, 0},
    {"x>0.3", 0.3 + 2e-12, [](double) { return 1.0; }, 0},
    {"x>=0.3", 0.3 - 5e-13, [](double) { return 1.0; }, 0},
    {"x>=0.3", 0.3 - 2e-12, [](double) { return 0.0; }, 0},
    {"x>2", 3, [](double) { return 1.0; }, 0},
    // The same infinity is equal to itself; NaN equals nothing.
    {"x=x", INF, [](double) { return 1.0; }, 0},
    {"x!=x", -INF, [](double) { return 0.0; }, 0},
    {"(x<=x)+(x>=x)+(x<x)+(x>x)", INF, [](double) { return 2.0; }, 0},
    {"x=x", NaN, [](double) { return 0.0; }, 0},
    {"x!=1", NaN, [](double) { return 1.0; }, 0},
    {"(x<=1)+(x>=1)+(x<1)+(x>1)", NaN, [](double) { return 0.0; }, 0},
    // A value is true when its absolute value is at least 0.5.
    {"!x", 0.3, [](double) { return 1.0; }, 0},
    {"!x", 0.5, [](double) { return 0.0; }, 0},
    {"!x", -0.5, [](double) { return 0.0; }, 0},
    {"!x", NaN, [](double) { return 1.0; }, 0},
    {"x&-0.7", 0.5, [](double) { return 1.0; }, 0},
    {"x&2", 0.4, [](double) { return 0.0; }, 0},
    {"x&3", 2, [](double) { return 1.0; }, 0},
    {"x|0.3", 0.4, [](double) { return 0.0; }, 0},
    {"x|0", -7, [](double) { return 1.0; }, 0},
    {"if(x,1,2)", 0.5, [](double) { return 1.0; }, 0},
    {"if(x,1,2)", 0.49, [](double) { return 2.0; }, 0},
    {"if(x,1,2)", NaN, [](double) { return 2.0; }, 0},
    // & and | compute both sides, and so fail with either.
    {"(x>0)&(log(x)>0)", -1, nullptr, GRESKA_LOGARITAM},
    {"(x<0)|(log(x)>0)", -1, nullptr, GRESKA_LOGARITAM},
    // Only the value that if chooses may fail; the condition always may.
    {"if(x>0,log(x),0)", -1, [](double) { return 0.0; }, 0},
    {"if(x>0,log(x),0)", 1, [](double) { return 0.0; }, 0},
    {"if(x>0,0,log(x))", 2, [](double) { return 0.0; }, 0},
    {"if(x>0,0,log(x))", -1, nullptr, GRESKA_LOGARITAM},
    {"if(x=0,1,sin(x)/x)", 0, [](double) { return 1.0; }, 0},
    {"if(log(x),1,2)", 0, nullptr, GRESKA_LOGARITAM},
    {"if(x>0,1/(x-1),sqrt(x))", 1, nullptr, GRESKA_DIJELJENJE},
    {"if(x>0,1/(x-1),sqrt(x))", -1, nullptr, GRESKA_KORIJEN},
    {"if(x<0,if(x<-1,log(x),1),sqrt(x))", -0.5, [](double) { return 1.0; }, 0},
    {"if(x<0,if(x<-1,log(x),1),sqrt(x))", -2, nullptr, GRESKA_LOGARITAM},
    {"if(x<0,if(x<-1,log(x),1),sqrt(x))", 4, [](double) { return 2.0; }, 0},
    {"if(x<0,sqrt(x),if(x>1,1,log(x-1)))", 2, [](double) { return 1.0; }, 0},
    {"if(x<0,sqrt(x),if(x>1,1,log(x-1)))", 0.5, nullptr, GRESKA_LOGARITAM},
    // The silence of an unchosen value ends with its if.
    {"if(0,log(x),1)+log(x)", 0, nullptr, GRESKA_LOGARITAM},
    {"log(x)+if(1,2,3)", 0, nullptr, GRESKA_LOGARITAM},
    {"if(1,2,log(x))*sqrt(x)", -1, nullptr, GRESKA_KORIJEN},
    // pi is the double nearest to it; pi followed by a name character is no pi.
    {"pi", 0, [](double) { return PI; }, 0},
    {"sin(pi*x)", 0.5, [](double x) { return std::sin(PI * x); }, 0},
    {"-pi^2", 0, [](double) { return -PI * PI; }, 0},
};

// Parses and evaluates each case, expecting its value and error.
template <size_t N>
void checkCases(const Case (&cases)[N]) {
  Evaluator e;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at x = " << c.x);
    ASSERT_EQ(e.Parse(c.text), -1);
    const double v = e.Eval(c.x);
    EXPECT_EQ(e.EvalError(), c.error);
    if (c.error != 0) {
      EXPECT_EQ(v, 0.0);
      continue;
    }
    // Through a volatile so that the compiler cannot fold the expected value
    // with its own, possibly differently rounded, mathematics.
    volatile double runtimeX = c.x;
    const double expected = c.expected(runtimeX);
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(v)) << v;
    else
      EXPECT_EQ(v, expected);
  }
}

TEST(EvaluatorSemantics, EveryCaseGivesItsValueAndError) { checkCases(CASES); }

TEST(EvaluatorSemantics, TheWholeLanguageGivesTheCLibrarysValuesAndOurErrors) {
  checkCases(LANGUAGE);
}

// The largest candidate the search builds: a full tree of depth 12, 8191
// nodes, every operand in parentheses as the trees render it.
TEST(EvaluatorSemantics, EvaluatesTheLargestCandidate) {
  std::string text = "x";
  for (int level = 0; level < 12; ++level) {
    std::string wrapped(1, '(');
    wrapped += text;
    wrapped += ")+(";
    wrapped += level == 0 ? "-2.000000" : text;
    wrapped += ')';
    text = std::move(wrapped);
  }
  Evaluator e;
  ASSERT_EQ(e.Parse(text), -1);
  EXPECT_EQ(e.Eval(0.5), 2048 * 0.5 - 2048 * 2.0);
  EXPECT_EQ(e.EvalError(), 0);
}

TEST(EvaluatorErrors, ASuccessfulEvalClearsThePreviousError) {
  Evaluator e;
  ASSERT_EQ(e.Parse("(x)/(x-1)"), -1);
  EXPECT_EQ(e.Eval(1), 0.0);
  EXPECT_EQ(e.EvalError(), GRESKA_DIJELJENJE);
  EXPECT_EQ(e.Eval(3), 1.5);
  EXPECT_EQ(e.EvalError(), 0);
}

TEST(EvaluatorErrors, EvalAfterARejectedTextIsAnError) {
  Evaluator e;
  ASSERT_EQ(e.Parse("x"), -1);
  ASSERT_GE(e.Parse("x+"), 0);
  EXPECT_EQ(e.Eval(2), 0.0);
  EXPECT_EQ(e.EvalError(), GRESKA_NEMA_IZRAZA);
  ASSERT_EQ(e.Parse("x*x"), -1);
  EXPECT_EQ(e.Eval(3), 9.0);
  EXPECT_EQ(e.EvalError(), 0);
}

TEST(EvaluatorErrors, InstancesDoNotShareTheirErrors) {
  Evaluator a, b;
  ASSERT_EQ(a.Parse("log(x)"), -1);
  ASSERT_EQ(b.Parse("log(x)"), -1);
  a.Eval(0);
  EXPECT_EQ(b.Eval(1), 0.0);
  EXPECT_EQ(a.EvalError(), GRESKA_LOGARITAM);
  EXPECT_EQ(b.EvalError(), 0);
}

}  // namespace
