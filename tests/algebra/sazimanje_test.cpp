#include "algebra/sazimanje.h"

#include <gtest/gtest.h>
#include <sys/personality.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"
#include "podrska/podrska.h"
#include "tree/cvor.h"

namespace {

class SazimanjeTest : public NagibarTest {
 protected:
  // The tree of a formula as the screen shows it: kinds by the names in
  // "operatori", a negated number being a constant such as -1.500000.
  Cvor* stablo(const std::string& formula) {
    Prevoditelj p;
    std::string pozivi;
    EXPECT_EQ(p.uPozive(formula, pozivi), -1) << formula;
    std::vector<Cvor*> cvorovi;
    for (const Prevoditelj::Element& e : p.stablo()) {
      if (e.vrsta == Prevoditelj::Element::Varijabla) {
        cvorovi.push_back(x());
      } else if (e.vrsta == Prevoditelj::Element::Broj) {
        cvorovi.push_back(k(formula.substr(e.pocetak, e.duljina).c_str()));
      } else if (e.op == Operacija::Suprotno) {
        Cvor* broj = cvorovi[e.lijevo];
        cvorovi.push_back(k(("-" + broj->vrsta->oblik).c_str()));
        delete broj;
      } else {
        cvorovi.push_back(op(imeVrste(e.op), {}));
        cvorovi.back()->djeca.push_back(cvorovi[e.lijevo]);
        if (e.desno >= 0) cvorovi.back()->djeca.push_back(cvorovi[e.desno]);
      }
    }
    return cvorovi.back();
  }

  std::optional<std::string> sazmi(const std::string& formula) {
    Cvor* s = stablo(formula);
    std::optional<std::string> t = SazmiStablo(s);
    delete s;
    return t;
  }

  Sazetak usporedi(const std::string& formula, const std::string& f,
                   const std::vector<double>& apscise) {
    Prevoditelj p;
    std::string pozivi;
    EXPECT_EQ(p.uPozive(f, pozivi), -1) << f;
    Cvor* s = stablo(formula);
    Sazetak r = SazmiRezultat(s, f, apscise);
    delete s;
    return r;
  }

 private:
  static const char* imeVrste(Operacija op) {
    switch (op) {
      case Operacija::Zbroj:
        return "+";
      case Operacija::Razlika:
        return "-";
      case Operacija::Umnozak:
        return "*";
      case Operacija::Kolicnik:
        return "/";
      case Operacija::Potencija:
        return "^";
      case Operacija::Sin:
        return "sin";
      case Operacija::Cos:
        return "cos";
      case Operacija::Log:
        return "ln";
      default:
        return "exp";
    }
  }
};

std::optional<std::string> derivacija(const std::string& f) {
  Prevoditelj p;
  std::string pozivi;
  EXPECT_EQ(p.uPozive(f, pozivi), -1) << f;
  return DerivacijaFunkcije(f);
}

TEST_F(SazimanjeTest, SimplifiesRealSearchResults) {
  const struct {
    const char* formula;
    const char* sazeto;
  } slucajevi[] = {
      {"(x)*((x)+((x)+(x)))", "3*x^2"},
      {"((x)*((x)+(x)))+((x)/(x))", "1+2*x^2"},
      {"(x)*(1.000000)", "x"},
      {"log((x)-(-1.500000))", "log(1.5+x)"},
      {"((x)+(2.500000))*((x)-(2.500000))", "-6.25+x^2"},
      // The shorter of the automatic form and its expansion.
      {"((x)+(1.000000))^(2.000000)", "(1+x)^2"},
      {"((x)*((x)+(x)))*((x)-(1.000000))", "-2*x^2+2*x^3"},
      {"(x)/(3.000000)", "0.333333*x"},
      {"(-2.000000)*(x)", "-2*x"},
      {"(1.000000)-((2.000000)*(sin(x)))", "1-2*sin(x)"},
      {"((x)*(x))/((x)+(1.000000))", "x^2/(1+x)"},
      {"(1.000000)/((x)*(cos(x)))", "1/(x*cos(x))"},
      {"(x)^(0.500000)", "sqrt(x)"},
      {"(x)^(-2.000000)", "1/x^2"},
      {"(2.000000)^(x)", "2^x"},
      {"(cos(x))^(2.000000)", "cos(x)^2"},
      {"exp((x)-(x))", "1"},
      // Sub-expressions without x fold into one number.
      {"(sin(2.000000))*(x)", "0.909297*x"},
      {"(x)+((10.000000)^(14.000000))", "100000000000000+x"},
      {"(x)+((10.000000)^(15.000000))", "1e+15+x"},
      {"(x)*((12.345678)*(-3.000000))", "-37.037*x"},
      {"(exp((x)-(x)))/(-4.000000)", "-0.25"},
      {"(x)*(((x)-(x))^((x)-(x)))", "x"},  // 0^0 is 1, as the evaluator has it
      {"(x)*((1.500000)^(2.000000))", "2.25*x"},
      // A sum among factors: the number of its first term out, few minus signs.
      {"(sin(x))*(((2.000000)*(x))-(3.000000))", "2*(-1.5+x)*sin(x)"},
      {"(sin(x))*((1.000000)-(x))", "-(-1+x)*sin(x)"},
      {"(sin(x))/((-1.000000)-(x))", "-sin(x)/(1+x)"},
      {"((x)-(cos(x)))*((sin(x))-(x))", "-(x-cos(x))*(x-sin(x))"},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.formula);
    EXPECT_EQ(sazmi(s.formula), std::optional<std::string>(s.sazeto));
  }
}

TEST_F(SazimanjeTest, LeavesOutWhatHasNoRealValue) {
  const char* slucajevi[] = {
      "(x)/((x)-(x))",           // a division by an expression folding to zero
      "log((x)-(x))",            // the logarithm of zero
      "(-1.000000)^(0.500000)",  // a complex constant
      "(x)+(log(-2.000000))",
      "(x)*((99.000000)^((99.000000)^(99.000000)))",  // beyond any double
      "(x)*(exp(800.000000))",
      "((2.500000)*(x))^((10.000000)^(9.000000))",  // a coefficient beyond any double
      // GiNaC takes the sum's common factor 1e-6 out, to the power 1e9.
      "(((3.000000)*(x))+(0.000001))^((10.000000)^(9.000000))",
  };
  for (const char* formula : slucajevi) {
    SCOPED_TRACE(formula);
    EXPECT_EQ(sazmi(formula), std::nullopt);
  }
}

// Decimal constants read exactly can cancel to zero where the search, in
// doubles, has a tiny number: (0.1+0.2)-0.3 is 5.55e-17 there. A formula the
// search scored as finite is simplified with the values it was scored by.
TEST_F(SazimanjeTest, ConstantsThatCancelOnlyExactlyKeepTheSearchsValue) {
  Evaluator sirovi, sazeti;
  for (const char* formula : {
           "(x)/(((0.100000)+(0.200000))-(0.300000))",
           "(x)+((0.500000)/((x)/(((0.100000)+(0.200000))-(0.300000))))",
           "(x)*(log(((0.100000)+(0.200000))-(0.300000)))",
           "(x)+((((0.100000)+(0.200000))-(0.300000))^(-1.000000))",
       }) {
    SCOPED_TRACE(formula);
    std::optional<std::string> t = sazmi(formula);
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(sirovi.Parse(formula), -1);
    ASSERT_EQ(sazeti.Parse(*t), -1) << *t;
    for (double x : {-1.7, 0.3, 2.9}) {
      double a = sirovi.Eval(x);
      ASSERT_EQ(sirovi.EvalError(), 0);
      EXPECT_NEAR(sazeti.Eval(x), a, 1e-5 * std::fabs(a)) << *t;
    }
  }
  // A zero that doubles give too stays a pole.
  EXPECT_EQ(sazmi("(x)/(((0.500000)+(0.250000))-(0.750000))"), std::nullopt);
}

TEST_F(SazimanjeTest, DifferentiatesFExactly) {
  const struct {
    const char* f;
    const char* derivacija;
  } slucajevi[] = {
      {"x^2", "2*x"},
      {"x^3+x^2+x", "1+2*x+3*x^2"},
      {"(x^2+1)^10", "20*x*(1+x^2)^9"},
      {"(x+1)*(x-1)", "2*x"},
      {"sin(x)", "cos(x)"},
      {"exp(x)*sin(x)", "cos(x)*exp(x)+exp(x)*sin(x)"},
      // Terms and factors in one order, whatever order GiNaC keeps them in.
      {"x^3*sin(x)+cos(x)/x", "-cos(x)/x^2-sin(x)/x+3*x^2*sin(x)+x^3*cos(x)"},
      {"x*log(x)", "1+log(x)"},
      {"sqrt(x)", "0.5/sqrt(x)"},
      {"-x^-1", "1/x^2"},
      {"2^x", "0.6931471805599453*2^x"},
      {"log10(x)", "0.43429448190325176/x"},
      {"5", "0"},
      {"cbrt(x)", "0.3333333333333333/cbrt(x)^2"},
      {"exp2(x)", "0.6931471805599453*2^x"},
      {"hypot(x,3)", "x/sqrt(9+x^2)"},
      {"atan2(x,-2)", "-2/(4+x^2)"},
      {"asinh(x)", "1/sqrt(1+x^2)"},
      {"acosh(x)", "1/(sqrt(-1+x)*sqrt(1+x))"},
      {"atanh(x)", "-1/(-1+x^2)"},
      {"cot(x)", "-1-1/tan(x)^2"},
      {"sec(x)", "sin(x)/cos(x)^2"},
      {"csc(x)", "-cos(x)/sin(x)^2"},
      {"sin(pi*x)", "3.141592653589793*cos(3.141592653589793*x)"},
      {"pow(x,3)+x^2", "2*x+3*x^2"},
      // Inline variables, hexadecimal numbers; a definition f does not use
      // has no part in its derivative.
      {"a:=x^2; b:=a*a; sin(b)", "4*x^3*cos(x^4)"},
      {"A := x^2; A := 2*A; sqrt(A)", "1.4142135623730951*x/sqrt(x^2)"},
      {"c:=x<1; x^2", "2*x"},
      {"0x1p-2*x^2+0X1F*x", "31+0.5*x"},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    EXPECT_EQ(derivacija(s.f), std::optional<std::string>(s.derivacija));
  }
}

// The derivative's numbers that are not whole read back to the doubles of
// their exact values, which the algebra computes from f's decimals: a text
// cut to six digits (6.28319) is no longer the derivative by numbers.
TEST_F(SazimanjeTest, WritesTheDerivativesNumbersSoThatTheyReadBackExactly) {
  const struct {
    const char* f;
    const char* derivacija;
    std::vector<const char*> tocno;  // each number's exact decimal value
  } slucajevi[] = {
      {"0.3*x*sin(6.283185307179586*x)",
       "0.3*sin(6.283185307179586*x)+1.8849555921538759*x*cos(6.283185307179586*x)",
       {"0.3", "6.283185307179586", "1.8849555921538758", "6.283185307179586"}},
      {"exp(-0.3*x^2)", "-0.6*x*exp(-0.3*x^2)", {"-0.6", "-0.3"}},
      {"x^0.4", "0.4/x^0.6", {"0.4", "0.6"}},
      {"sin(1.5*x)", "1.5*cos(1.5*x)", {"1.5", "1.5"}},
      {"x/7", "0.14285714285714285", {"0.142857142857142857142857"}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    const std::optional<std::string> d = derivacija(s.f);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, s.derivacija);
    std::vector<double> brojevi;
    for (const char* c = d->c_str(); *c;) {
      const bool pocetak = (std::isdigit(static_cast<unsigned char>(*c)) || *c == '.') &&
                           (c == d->c_str() || !std::isalnum(static_cast<unsigned char>(c[-1])));
      if (!pocetak) {
        ++c;
        continue;
      }
      char* kraj = nullptr;
      const bool minus = c > d->c_str() && c[-1] == '-' &&
                         (c - 1 == d->c_str() || std::strchr("(*+", c[-2]) != nullptr);
      const double v = std::strtod(c, &kraj);
      brojevi.push_back(minus ? -v : v);
      c = kraj;
    }
    std::vector<double> ocekivani;
    for (const char* t : s.tocno) ocekivani.push_back(std::strtod(t, nullptr));
    // Whole numbers (the exponent 2) are left out of both.
    brojevi.erase(
        std::remove_if(brojevi.begin(), brojevi.end(), [](double v) { return v == std::round(v); }),
        brojevi.end());
    EXPECT_EQ(brojevi, ocekivani);
  }
}

TEST_F(SazimanjeTest, LeavesOutTheDerivativeOfWhatHasNone) {
  const char* slucajevi[] = {
      "if(x<1,x,2)", "x*floor(x)", "ceil(x)", "trunc(x)", "int(x)",   "x%2",
      "min(x,1)",    "max(x,1)",   "x<1",     "x>=1",     "x=1",      "x!=1",
      "!x",          "x&1",        "x|1",     "x/(x-x)",  "log(x-x)", "c:=x<1; c*x",
  };
  for (const char* f : slucajevi) {
    SCOPED_TRACE(f);
    EXPECT_EQ(derivacija(f), std::nullopt);
  }
}

// A quotient is an f with x in its denominator, once brought over one; a
// constant denominator, a power or a function of x is none, and neither is
// what the algebra cannot read.
TEST_F(SazimanjeTest, TellsAQuotientByItsDenominator) {
  const struct {
    const char* f;
    bool kvocijent;
  } slucajevi[] = {
      {"x/(1+x^2)", true},    {"1/x+x", true},      {"x^(-2)", true},
      {"sin(x)/cos(x)", true}, {"x^2/2", false},     {"sqrt(x)", false},
      {"exp(x)*sin(x)", false}, {"log(x)+log(1+x)", false}, {"exp(-x)", false},
      {"x^3+x^2+x", false},   {"x*floor(x)", false}, {"", false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    EXPECT_EQ(FunkcijaJeKvocijent(s.f), s.kvocijent);
  }
}

// A chain of definitions each using the previous one twice is a tree that
// doubles with each: it is measured as a tree, and left out quickly.
TEST_F(SazimanjeTest, LeavesOutTheDerivativeOfAChainThatDoubles) {
  std::string f = "a0:=x;";
  for (int i = 1; i <= 60; ++i) {
    std::string prije(1, 'a');
    prije += std::to_string(i - 1);
    f += 'a';
    f += std::to_string(i);
    f += ":=sin(" + prije;
    f += ")+cos(" + prije;
    f += ");";
  }
  f += "a60";
  EXPECT_EQ(derivacija(f), std::nullopt);
  EXPECT_EQ(derivacija("a:=x; b:=sin(a)+cos(a); c:=sin(b)+cos(b); c"),
            "(-sin(x)+cos(x))*cos(cos(x)+sin(x))-(-sin(x)+cos(x))*sin(cos(x)+sin(x))");
}

// The derivative as written is read back by the evaluator and has the values
// of the central difference quotients of f.
TEST_F(SazimanjeTest, TheDerivativeParsesBackToTheSlopeOfF) {
  const char* slucajevi[] = {
      "x^3-2*x",       "exp(x)*sin(x)", "x*log(x)",    "sqrt(x)",    "cbrt(x-1)",
      "exp2(x)",       "hypot(x,3)",    "atan2(x,-2)", "atan2(1,x)", "asinh(x)",
      "acosh(x+2)",    "atanh(x/2)",    "cot(x)",      "sec(x)",     "csc(x)",
      "tan(x)^2",      "log10(x)",      "log2(x)",     "abs(x-0.5)", "x^x",
      "sin(pi*x)",     "1/(1+x^2)",     "acos(x/2)",   "tanh(x)",    "a:=x^2; b:=a*a+1/a; b*sin(b)",
      "0x1.8p1*x^0x2",
  };
  const double h = 1e-5;
  for (const char* f : slucajevi) {
    SCOPED_TRACE(f);
    std::optional<std::string> d = derivacija(f);
    ASSERT_TRUE(d.has_value());
    SCOPED_TRACE(*d);
    Evaluator funkcija, izvod;
    ASSERT_EQ(funkcija.Parse(f), -1);
    ASSERT_EQ(izvod.Parse(*d), -1);
    for (double x : {0.3, 0.7, 1.3}) {
      double nagib = (funkcija.Eval(x + h) - funkcija.Eval(x - h)) / (2 * h);
      EXPECT_NEAR(izvod.Eval(x), nagib, 1e-4 * (1 + std::fabs(nagib)));
    }
  }
}

TEST_F(SazimanjeTest, SaysEqualOnlyWhenTheDifferenceSimplifiesToZero) {
  const std::vector<double> apscise = {-1, 0, 0.5, 2};
  Sazetak s = usporedi("(x)+(x)", "x^2", apscise);
  EXPECT_EQ(s.sazeto, "2*x");
  EXPECT_EQ(s.derivacija, "2*x");
  EXPECT_EQ(s.ocjena, " (jednako)");
  // Equal where the raw tree is undefined at x = 0: the forms are compared.
  EXPECT_EQ(usporedi("(x)/(x)", "x", apscise).ocjena, " (jednako)");
  EXPECT_EQ(usporedi("(1.000000)/(x)", "log(x)", apscise).ocjena, " (jednako)");
  // x + 1 against 2x: |1 - x| is largest, 2, at x = -1.
  EXPECT_EQ(usporedi("(x)+(1.000000)", "x^2", apscise).ocjena, " (najvece odstupanje: 2)");
  EXPECT_EQ(usporedi("(x)*(2.000100)", "x^2", apscise).ocjena, " (najvece odstupanje: 0.0002)");
  // Where the true derivative is defined and the result is not.
  EXPECT_EQ(usporedi("log(x)", "x^2", {1, -1}).ocjena, " (najvece odstupanje: inf)");
  // Where the true derivative is undefined, nothing is compared.
  EXPECT_EQ(usporedi("(x)", "sqrt(x)", {-1, -2}).ocjena, std::nullopt);
}

TEST_F(SazimanjeTest, WithoutEitherTextThereIsNoVerdict) {
  Sazetak s = usporedi("(x)/((x)-(x))", "x^2", {1, 2});
  EXPECT_EQ(s.sazeto, std::nullopt);
  EXPECT_EQ(s.derivacija, "2*x");
  EXPECT_EQ(s.ocjena, std::nullopt);
  Cvor* c = stablo("(x)+(x)");
  s = SazmiRezultat(c, "", {1, 2});
  delete c;
  EXPECT_EQ(s.sazeto, "2*x");
  EXPECT_EQ(s.derivacija, std::nullopt);
  EXPECT_EQ(s.ocjena, std::nullopt);
}

// The written form is read back by the evaluator and has the raw tree's
// values. The constants have few digits, so that rounding them to six cannot
// hide a misplaced parenthesis. Points where the simplified form has no
// real value are skipped: GiNaC's rules hold for complex values, so it
// writes a^(b+c) as a^b*a^c, which has none for a negative a.
TEST_F(SazimanjeTest, TheSimplifiedFormParsesBackToTheSameValues) {
  const char* const operatori[] = {"+", "-", "*", "/", "^", "sin", "cos", "exp", "ln"};
  const char* const brojevi[] = {"0.500000", "-2.000000", "1.500000", "3.000000", "-0.250000"};
  std::function<Cvor*(int)> slucajno = [&](int dubina) -> Cvor* {
    int r = generator.sljedeci();
    if (dubina == 0 || r % 4 == 0) return r % 3 ? x() : k(brojevi[(r / 3) % 5]);
    const char* ime = operatori[(r / 4) % 9];
    Cvor* n = op(ime, {});
    n->djeca.push_back(slucajno(dubina - 1));
    if ((r / 4) % 9 < 5) n->djeca.push_back(slucajno(dubina - 1));
    return n;
  };
  Evaluator sirovi, sazeti;
  int usporedeno = 0;
  for (int i = 0; i < 500; ++i) {
    Cvor* c = slucajno(4);
    std::optional<std::string> t = SazmiStablo(c);
    ASSERT_EQ(sirovi.Parse(c->ToStr()), -1);
    if (t) {
      SCOPED_TRACE(c->ToStr() + " -> " + *t);
      ASSERT_EQ(sazeti.Parse(*t), -1);
      for (double x : {-1.7, 0.3, 2.9}) {
        double a = sirovi.Eval(x);
        if (sirovi.EvalError() != 0 || !std::isfinite(a) || std::fabs(a) > 1e6) continue;
        double b = sazeti.Eval(x);
        if (!std::isfinite(b)) continue;
        EXPECT_NEAR(b, a, 1e-4 * (1 + std::fabs(a)));
        ++usporedeno;
      }
    }
    delete c;
  }
  EXPECT_GT(usporedeno, 500);
}

// What the helper program prints for `stabala` seeded trees after
// allocating `blokova` blocks, run with address randomisation on.
std::string ispisProcesa(int stabala, int blokova) {
  std::string naredba = std::string(NAGIBAR_ISPIS_SAZETAKA) + " " + std::to_string(stabala) + " " +
                        std::to_string(blokova);
  std::FILE* p = popen(naredba.c_str(), "r");
  if (!p) return "";
  std::string ispis;
  char komad[4096];
  for (std::size_t n; (n = std::fread(komad, 1, sizeof komad, p)) > 0;) ispis.append(komad, n);
  EXPECT_EQ(pclose(p), 0);
  return ispis;
}

// GiNaC orders terms by hashes seeded with addresses, which change from
// process to process (and once gave -(a-b) in one run and b-a in the
// next): the printed texts must come out the same in every process.
// The terms of a formula's sum, summed by magnitude, against its own
// magnitude: a person's formula cancels little, an interpolation of
// fitted terms a great deal; a formula with no value somewhere is measured
// where it has one.
TEST(PonistavanjeClanova, MeasuresHowFarTheTermsCancel) {
  std::vector<double> xs;
  for (int i = 0; i <= 200; ++i) xs.push_back(-1 + i / 100.0);
  const struct {
    const char* tekst;
    double najmanje, najvise;
  } slucajevi[] = {
      {"-2*x/(1+x^2)^2", 1, 1},
      {"2*x+3*x^2", 1, 1},  // 5 at x = 1, its own largest value
      {"x-sin(x)", 11, 12.5},
      {"27.058941747314179*x-11.9574879396545*sin(x)-19.66648741828498*x*cos(sin(cos(x)))", 70, 76},
      // x-sin(x) less its two first terms, times 1e5: about 20 at x = 1.
      {"100000*x-100000*sin(x)-16666.666666666667*x^3+833.3333333333334*x^5", 5e3, 2e4},
      {"log(x)+x", 1, 2},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    std::optional<double> p = PonistavanjeClanova(s.tekst, xs);
    ASSERT_TRUE(p);
    EXPECT_GE(*p, s.najmanje);
    EXPECT_LE(*p, s.najvise);
  }
  EXPECT_FALSE(PonistavanjeClanova("x+", xs));
}

// Terms below the share of the formula's size go, the rest is written
// with each number's shortest exact digits; a failing term stays.
TEST(BezSitnihClanova, DropsOnlyTermsBelowTheShare) {
  std::vector<double> xs;
  for (int i = 0; i <= 20; ++i) xs.push_back(-1 + i / 10.0);
  EXPECT_EQ(BezSitnihClanova("1.27474e-10+0.599603*sin(x+sin(x))", xs, 1e-9),
            "0.599603*sin(x+sin(x))");
  EXPECT_EQ(BezSitnihClanova("3e-17*x^3+1.9999999999999996*x-5.1e-17", xs, 1e-9),
            "1.9999999999999996*x");
  EXPECT_EQ(BezSitnihClanova("-1.8833*(5.59534e-17+x)*4.84799^(-x*sin(x))", xs, 1e-9),
            "-1.8833*x*4.84799^(-x*sin(x))");
  EXPECT_FALSE(BezSitnihClanova("1e-5+x", xs, 1e-9));
  EXPECT_FALSE(BezSitnihClanova("1e-17*log(x)+x", xs, 1e-9));
  EXPECT_FALSE(BezSitnihClanova("1e-17*x", xs, 1e-9));  // no sum
  EXPECT_FALSE(BezSitnihClanova("sin(1e-3+x)", xs, 1e-9));
  EXPECT_FALSE(BezSitnihClanova("log(1.5+x)", {}, 1e-9));  // nothing to judge by
  EXPECT_FALSE(BezSitnihClanova("x-x+1e-30", xs, 1e-9));
}

// A power whose exponent loses its small term is rebuilt within the bounds
// of reading it: GiNaC would raise 3 of (3*x)^(1e26+sin(x)) to 1e26
// exactly, and never end. Such a power stays whole, one without a number
// to raise loses the term.
TEST(BezSitnihClanova, APowerLosesItsSmallTermOnlyWithinItsBounds) {
  std::vector<double> xs;
  for (int i = 0; i <= 20; ++i) xs.push_back(-1 + i / 10.0);
  const struct {
    const char* tekst;
    std::optional<std::string> bez;
  } slucajevi[] = {
      {"(3*x)^(1e26+sin(x))", std::nullopt},
      {"(3*x)^(-1e26+sin(x))", std::nullopt},
      {"3^(1e26+sin(x))", std::nullopt},
      {"(3+1e-30*x)^100000000000000000000000000", std::nullopt},
      // The other small terms still go.
      {"(3*x)^(1e26+sin(x))*(x+1e-30)", "x*(3*x)^(1e+26+sin(x))"},
      {"x^(1e26+sin(x))", "x^1e+26"},
      {"(3*x)^(2+1e-12*sin(x))", "9*x^2"},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    EXPECT_EQ(BezSitnihClanova(s.tekst, xs, 1e-9), s.bez);
  }
}

// The writings of a formula equal to the derivative, shortest first: one
// that divides by 0 where the derivative is defined never comes, the
// derivative's own text always does, first on a tie.
TEST(ZapisiJednakog, TheShortestWritingsThatFailNowhereTheDerivativeDoesNot) {
  const struct {
    const char* tekst;
    const char* f;
    const char* prvi;
    bool derivacija;
  } slucajevi[] = {
      {"-2*x^3/(x+x^3)^2", "1/(1+x^2)", "-2*x/(1+x^2)^2", true},
      {"2*x", "x^2", "2*x", true},
      {"(1+x)*(1+x)-1-x^2+2*x^2*sin(x)^2+2*x^2*cos(x)^2", "x^2+x^3*2/3", "2*x+2*x^2", true},
      {"-x/exp(x)+1/exp(x)", "x*exp(-x)", "-x*exp(-x)+exp(-x)", true},
      // 1-(3+x^2)/(1/x+x)^2 divides by x inside, where the derivative does not.
      {"1-(3+x^2)/(1/x+x)^2", "x/(1+x^2)", "-(-1+x^2)/(1+x^2)^2", false},
      // 1/x beside the derivative's 1/x: no new failure, and shorter.
      {"(x^2+1)/x-x", "log(x)+x", "1/x", false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    const std::vector<JednakiZapis> z = ZapisiJednakog(s.tekst, s.f);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z[0].tekst, s.prvi);
    EXPECT_EQ(z[0].derivacija, s.derivacija);
    for (std::size_t i = 1; i < z.size(); ++i) EXPECT_LE(z[i - 1].tekst.size(), z[i].tekst.size());
    for (const JednakiZapis& w : z) {
      EXPECT_NE(w.tekst, "-2*x^3/(x+x^3)^2");
      EXPECT_NE(w.tekst, "1-(3+x^2)/(1/x+x)^2");
    }
  }
  EXPECT_TRUE(ZapisiJednakog("2*x", "floor(x)").empty());
}

// A denominator that is 0 at a point or changes its sign between two
// points divides by 0 in the interval; one that keeps its sign does not.
TEST(DijeliNulom, FindsADenominatorThatVanishesInTheInterval) {
  std::vector<double> xs;
  for (int i = 0; i <= 100; ++i) xs.push_back(-2 + i / 25.0);
  const struct {
    const char* tekst;
    bool dijeli;
  } slucajevi[] = {
      {"0.56*(0.146-exp(cos(x))+0.1697*exp(exp(cos(x))))/(cos(cos(sin(x)))*sin(1.109*x))", true},
      {"-2*x^3/(x+x^3)^2", true},
      {"1/(x-0.013)", true},  // between two points
      {"-2*x/(1+x^2)^2", false},
      {"(48.56+x)/(1+x^2)^1.94791", false},
      {"x*exp(-x)+1/exp(x)", false},
      {"sin(x)", false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    EXPECT_EQ(DijeliNulom(s.tekst, xs), s.dijeli);
  }
}

TEST(SazetakProcesa, TheSameTreesGiveTheSameTextsInEveryProcess) {
  std::ifstream aslr("/proc/sys/kernel/randomize_va_space");
  int razina = 0;
  if (aslr >> razina && razina == 0) GTEST_SKIP() << "address randomisation is off";
  // A parent run without randomisation (a debugger, setarch -R) would pass it on.
  const int prije = personality(0xffffffff);
  ASSERT_NE(prije, -1);
  personality(static_cast<unsigned long>(prije) & ~static_cast<unsigned long>(ADDR_NO_RANDOMIZE));
  const int stabala = 2000;
  const std::string prvi = ispisProcesa(stabala, 0);
  const std::string drugi = ispisProcesa(stabala, 777);
  personality(static_cast<unsigned long>(prije));
  // Most trees have a text, and the lines are all there.
  EXPECT_EQ(std::count(prvi.begin(), prvi.end(), '\n'), stabala);
  EXPECT_GT(prvi.size(), 50u * stabala);
  std::istringstream a(prvi), b(drugi);
  std::string redakA, redakB;
  int razlicitih = 0;
  for (int i = 0; std::getline(a, redakA); ++i) {
    std::getline(b, redakB);
    if (redakA == redakB) continue;
    if (++razlicitih <= 3) ADD_FAILURE() << "tree " << i << ":\n" << redakA << "\n" << redakB;
  }
  EXPECT_EQ(razlicitih, 0);
}

}  // namespace
