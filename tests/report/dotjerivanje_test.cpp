#include "report/dotjerivanje.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "report/jednakost.h"
#include "stanje/stanje.h"

namespace {

class Dotjerivanje : public NagibarTest {
 protected:
  // The tree's constants tuned with a budget that is never reached.
  std::optional<Prilagodene> prilagodi(Cvor* stablo, long* evaluacija = nullptr) {
    Predlozak p(stablo);
    delete stablo;
    return PrilagodiKonstante(p, 100000, evaluacija);
  }
  double dobrota(Cvor* stablo) { return Jedinka(stablo).dobrota; }
  Cvor* kvadrat() { return op("*", {x(), x()}); }
};

// Each case: the tree and the exact constants of its shape. Tuned by
// interval means, every one comes out at them to rounding and the formula
// at the rounding level: fitting the midpoints instead pulls c*x^2 against
// x^3 to 3.0000417 and 1+log(x) to 0.999983+log(x).
TEST_F(Dotjerivanje, TuningByIntervalMeansKeepsExactConstants) {
  struct Slucaj {
    const char* opis;
    const char* f;
    double a, b;
    std::function<Cvor*()> stablo;
    std::vector<double> tocne;
    double tolerancija;
  } slucajevi[] = {
      {"c*x^2 against x^3",
       "x^3",
       0,
       1,
       [&] {
         return op("*", {k("2.900000"), kvadrat()});
       },
       {3},
       1e-12},
      {"a line",
       "x^2+3*x",
       -1,
       1,
       [&] {
         return op("+", {op("*", {k("-7.500000"), x()}), k("40.000000")});
       },
       {2, 3},
       1e-12},
      {"c+log(x) against x*log(x)",
       "x*log(x)",
       0.5,
       3,
       [&] {
         return op("+", {k("0.990000"), op("ln", {x()})});
       },
       {1},
       1e-12},
      {"a frequency",
       "-cos(3*x)/3",
       0,
       1,
       [&] {
         return op("sin", {op("*", {k("2.900000"), x()})});
       },
       {3},
       1e-9},
      {"a rate",
       "exp(2*x)/2",
       0,
       1,
       [&] {
         return op("exp", {op("*", {x(), k("1.700000")})});
       },
       {2},
       1e-9},
      {"a constant inside a logarithm",
       "x*log(x+2.5)",
       0,
       2,
       [&] {
         return op("+", {op("ln", {op("+", {x(), k("1.000000")})}),
                         op("/", {x(), op("+", {x(), k("1.000000")})})});
       },
       {2.5, 2.5},
       1e-9},
  };
  for (Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    uzorakOd(s.f, s.a, s.b);
    Cvor* stablo = s.stablo();
    const double prije = SrednjePrekoEvaluatora(stablo->ToStr());
    std::optional<Prilagodene> t = prilagodi(stablo);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->konstante.size(), s.tocne.size());
    for (std::size_t i = 0; i < s.tocne.size(); ++i)
      EXPECT_NEAR(t->konstante[i], s.tocne[i], s.tolerancija * std::fabs(s.tocne[i])) << i;
    EXPECT_LE(t->srednje, PragSrednjih);
    EXPECT_LT(t->srednje, prije);
  }
}

// A kind shared by two leaves is tuned at each of them: 2x + x^2 needs two
// different numbers where the tree has one.
TEST_F(Dotjerivanje, EachOccurrenceOfAConstantIsTunedOnItsOwn) {
  uzorakOd("x^2+x^3/3", 0, 1);
  Cvor* c = k("1.000000");
  Cvor* isti = new Cvor();
  isti->vrsta = c->vrsta;
  std::optional<Prilagodene> t =
      prilagodi(op("+", {op("*", {c, x()}), op("*", {isti, kvadrat()})}));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->konstante.size(), 2u);
  EXPECT_NEAR(t->konstante[0], 2, 1e-3);
  EXPECT_NEAR(t->konstante[1], 1, 1e-3);
}

TEST_F(Dotjerivanje, NoRowWithoutConstantsOrWhereTuningCannotHelp) {
  uzorakOd("x^3", 0, 1);
  long evaluacija = -1;
  EXPECT_FALSE(prilagodi(kvadrat(), &evaluacija));
  EXPECT_EQ(evaluacija, 0);
  struct Slucaj {
    const char* opis;
    const char* f;
    std::function<Cvor*()> stablo;
  } slucajevi[] = {
      {"no constant", "x^3", [&] { return kvadrat(); }},
      {"a constant that changes nothing", "x^3",
       [&] {
         return op("+", {kvadrat(), op("*", {k("5.000000"), op("-", {x(), x()})})});
       }},
      {"already the best constant", "x^2",
       [&] {
         return op("*", {k("2.000000"), x()});
       }},
      {"an exact fit", "x^2",
       [&] {
         return op("+", {x(), op("+", {x(), k("0.000000")})});
       }},
  };
  for (const Slucaj& s : slucajevi) {
    uzorakOd(s.f, 0, 1);
    Cvor* stablo = s.stablo();
    EXPECT_FALSE(Dotjeraj(stablo)) << s.opis;
    delete stablo;
  }
}

TEST_F(Dotjerivanje, NoTuningWithAsManyConstantsAsSamplePoints) {
  // a + b*x + c*x^2 fits any three points exactly.
  auto parabola = [&] {
    return op("+", {k("1.000000"),
                    op("+", {op("*", {k("1.000000"), x()}), op("*", {k("1.000000"), kvadrat()})})});
  };
  postaviUzorak({0.1, 0.2, 0.3}, [](double m) { return std::exp(m); });
  long evaluacija = -1;
  EXPECT_FALSE(prilagodi(parabola(), &evaluacija));
  EXPECT_EQ(evaluacija, 0);
  postaviUzorak({0.1, 0.2, 0.3, 0.4}, [](double m) { return std::exp(m); });
  std::optional<Prilagodene> t = prilagodi(parabola(), &evaluacija);
  ASSERT_TRUE(t);
  EXPECT_GT(evaluacija, 0);
  EXPECT_LT(t->kazna, 1e-6);
}

// Points where the formula divides by zero cost the cap before and after:
// the tuning may move the rest, and never ends above where it started.
TEST_F(Dotjerivanje, EvaluationErrorsAreNeverMadeWorse) {
  std::vector<double> xs;
  for (int i = -10; i <= 10; ++i) xs.push_back(i / 10.0);
  postaviUzorak(xs, [](double m) { return 3 * m + 1; });
  struct Slucaj {
    const char* opis;
    std::function<Cvor*()> stablo;
    double najmanje;  // what the errors alone cost
  } slucajevi[] = {
      {"x/x at 0",
       [&] {
         return op("+", {op("*", {k("2.500000"), x()}), op("/", {x(), x()})});
       },
       1e4},
      {"a pole at a constant",
       [&] {
         return op("+", {op("*", {k("3.000000"), x()}),
                         op("/", {k("1.000000"), op("-", {x(), k("0.500000")})})});
       },
       0},
      {"a pole that only a constant keeps away",
       [&] {
         return op("/", {k("1.000000"), op("*", {x(), k("0.000000")})});
       },
       0},
      {"a logarithm of a negative number",
       [&] {
         return op("*", {k("3.000000"), op("ln", {op("+", {x(), k("0.300000")})})});
       },
       0},
  };
  for (const Slucaj& s : slucajevi) {
    Cvor* stablo = s.stablo();
    // A sample without nodes of its own: each mean is the midpoint value.
    const double prije = dobrota(new Cvor(stablo));
    std::optional<Prilagodene> t = prilagodi(new Cvor(stablo));
    ASSERT_TRUE(t) << s.opis;
    EXPECT_EQ(t->kazna, t->srednje) << s.opis;
    EXPECT_LE(t->srednje, prije) << s.opis;
    EXPECT_GE(t->srednje, s.najmanje) << s.opis;
    std::optional<Dotjerano> d = Dotjeraj(stablo);
    if (d) {
      EXPECT_LT(d->srednje, 0.99 * prije) << s.opis;
      EXPECT_EQ(d->kazna, KaznaTeksta(d->tekst)) << s.opis;
    }
    delete stablo;
  }
  // The point that cannot be evaluated does not keep the others from the
  // fit, to what a sum that holds 1e4 resolves.
  std::optional<Prilagodene> t =
      prilagodi(op("+", {op("*", {k("2.500000"), x()}), op("/", {x(), x()})}));
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->konstante[0], 3, 1e-6);
  EXPECT_NEAR(t->kazna, 1e4, 1e-9);
}

// Two large constants whose sum matters: rounded to six digits each, the
// sum is off by a tenth; the row takes the digits that keep the fit.
TEST_F(Dotjerivanje, KeepsTheDigitsThatKeepTheGain) {
  uzorakOd("x^2", 0, 1);
  Cvor* stablo = op("+", {op("*", {k("100000.500000"), x()}), op("*", {k("-99998.000000"), x()})});
  std::optional<Dotjerano> d = Dotjeraj(stablo);
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "2*x");
  EXPECT_LE(d->srednje, PragSrednjih);

  // One constant, tuned to 3 and snapped: the row is the derivative, with
  // both figures of its text.
  uzorakOd("x^3", 0, 1);
  stablo = op("*", {k("2.900000"), kvadrat()});
  d = Dotjeraj(stablo);
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "3*x^2");
  EXPECT_EQ(d->kazna, KaznaPrekoEvaluatora("3*x^2"));
  EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora("3*x^2"));

  // An approximation keeps the digits of its gain: x^4 from c*x^3, best by
  // interval means near 4 but not at it.
  uzorakOd("x^4+x^2/10", 0, 1);
  stablo = op("*", {k("3.500000"), op("*", {x(), kvadrat()})});
  d = Dotjeraj(stablo);
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_GT(d->srednje, PragSrednjih);
  EXPECT_NE(d->tekst, "4*x^3");
  EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora(d->tekst));
}

// A result at the rounding level already is not tuned, but its fitted
// factors are written as the numbers they are: 1.9999999999999996*x as 2*x.
// Where every constant already is such a number, there is nothing to do.
TEST_F(Dotjerivanje, AtTheRoundingLevelFactorsAreOnlySnapped) {
  uzorakOd("x^2", 0, 1);
  Cvor* stablo = op("+", {k("0.00000000000000011"), op("*", {k("1.9999999999999996"), x()})});
  ASSERT_LE(SrednjePrekoEvaluatora(stablo->ToStr()), PragSrednjih);
  std::optional<Dotjerano> d = Dotjeraj(stablo);
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "2*x");
  EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora("2*x"));
  stablo = op("*", {k("2.000000"), x()});
  EXPECT_FALSE(Dotjeraj(stablo));
  delete stablo;
}

// The fitting searches' results hold constants that only the algebra
// folds into one: the coefficient of the fit times a part without x, or
// an offset that cancels a constant term. Folded, that number snaps where
// none of the tree's own could, and the formula then is the derivative as
// the algebra reads it exactly. Each case: the tree and the row it gives.
TEST_F(Dotjerivanje, AtTheRoundingLevelTheFoldedNumbersSnap) {
  uzorakOd("x^2", 0, 1);
  const struct {
    const char* opis;
    std::function<Cvor*()> stablo;
    const char* dotjerano;
  } slucajevi[] = {
      {"a factor of a part without x",
       [&] {
         return op("+", {k("0"), op("*", {k("-2.376790211556243"),
                                          op("*", {x(), op("*", {op("sin", {op("cos", {k("0.000000")})}),
                                                                 k("-1.000000")})})})});
       },
       "2*x"},
      {"an offset against a constant term",
       [&] {
         return op("+", {k("-1.0806046117362795"),
                         op("*", {k("0.39999999999999997"),
                                  op("*", {op("+", {op("cos", {k("-1.000000")}), x()}), k("5.000000")})})});
       },
       "2*x"},
      // Its factor is 2 to the last bit, but not by algebra.
      {"a factor that folds to a whole number",
       [&] {
         return op("*", {k("-1.587337823164575"), op("*", {op("ln", {op("cos", {k("5.000000")})}), x()})});
       },
       "2*x"},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    Cvor* stablo = s.stablo();
    ASSERT_LE(SrednjePrekoEvaluatora(stablo->ToStr()), PragSrednjih);
    std::optional<Dotjerano> d = Dotjeraj(stablo);
    delete stablo;
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tekst, s.dotjerano);
    EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora(d->tekst));
  }
}

// A number of a simplified text snaps only where the text stays at the
// rounding level, and a text with nothing to snap gives nothing; one from
// fitted constants gives itself once its numbers are all exact.
TEST_F(Dotjerivanje, TheNumbersOfASimplifiedTextSnapOnlyAtTheRoundingLevel) {
  uzorakOd("x^2", 0, 1);
  std::optional<Dotjerano> d = ZaokruziZapis("-5.0957541e-17+1.9999999999999996*x", 100);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "2*x");
  EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora("2*x"));
  EXPECT_FALSE(ZaokruziZapis("1.99*x", 100));
  EXPECT_FALSE(ZaokruziZapis("2*x", 100));
  d = ZaokruziZapis("2*x", 100, true);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "2*x");
  // 2*sin(1) stays as it is: no fraction is it.
  uzorakOd("2*sin(1)*x", 0, 1);
  EXPECT_FALSE(ZaokruziZapis("1.682941969615793", 100, true));
}

// The fitted text of f's derivative on 0.3*x*sin(2*pi*x), snapped to f's
// constants, keeps them in every digit: cut to 12, as a writing that only
// stays at the level may be, 2*pi leaves the derivative by numbers.
TEST_F(Dotjerivanje, ASnappedTextKeepsFsConstantsInEveryDigit) {
  TekstFunkcije = "0.3*x*sin(6.283185307179586*x)";
  uzorakOd(TekstFunkcije.c_str(), -1, 1);
  const char* slucajevi[] = {
      "0.29999999999941*sin(6.283185307179586*x)+1.8849555921576*x*cos(6.283185307179586*x)",
      "0.3*sin(6.28318530718*x)+1.88495559215*x*cos(6.28318530718*x)",
  };
  for (const char* tekst : slucajevi) {
    SCOPED_TRACE(tekst);
    ASSERT_LE(SrednjePrekoEvaluatora(tekst), PragSrednjih);
    ASSERT_FALSE(JednakostOvogUlaza().jednako(tekst));
    std::optional<Dotjerano> d = ZaokruziZapis(tekst, 100);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tekst,
              "0.3*sin(6.283185307179586*x)+1.8849555921538759*x*cos(6.283185307179586*x)");
    EXPECT_TRUE(JednakostOvogUlaza().jednako(d->tekst));
    EXPECT_EQ(d->srednje, SrednjePrekoEvaluatora(d->tekst));
  }
}

// A writing stands for a formula at the rounding level only while it stays
// as close as the formula: the level alone would let 3.6e-11+2*x, a fitted
// offset written with 11 digits, stand for -5.1e-17+2*x.
TEST_F(Dotjerivanje, AWritingAtTheRoundingLevelStaysAsCloseAsTheFormula) {
  uzorakOd("x^2", 0, 1);
  const double tocna = SrednjePrekoEvaluatora("-5.0957541e-17+2*x");
  const double zapis = SrednjePrekoEvaluatora("3.6279530053e-11+2*x");
  ASSERT_LE(zapis, PragSrednjih);
  EXPECT_FALSE(ZapisDrziRazinu(zapis, tocna));
  EXPECT_TRUE(ZapisDrziRazinu(SrednjePrekoEvaluatora("2*x"), tocna));
  EXPECT_FALSE(ZapisDrziRazinu(SrednjePrekoEvaluatora("1.99*x"), 0));
}

// Cut at its numbers, as the algebra writes them: a sign stays in the text
// before its number, and digits inside a name are no number.
TEST_F(Dotjerivanje, ATextIsCutAtItsNumbers) {
  const struct {
    const char* tekst;
    std::vector<std::string> dijelovi;
    std::vector<double> konstante;
  } slucajevi[] = {
      {"-5.0957541e-17+2*x", {"-", "+", "*x"}, {5.0957541e-17, 2}},
      {"x^(-1.5)*exp(.25*x)", {"x^(-", ")*exp(", "*x)"}, {1.5, 0.25}},
      {"sin(x)", {"sin(x)"}, {}},
      {"x2+log10(3e+20)", {"x2+log10(", ")"}, {3e20}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.tekst);
    const Predlozak p{std::string(s.tekst)};
    EXPECT_EQ(p.dijelovi, s.dijelovi);
    EXPECT_EQ(p.konstante, s.konstante);
  }
  EXPECT_EQ(Predlozak(std::string("-5e-17+2*x")).tekst({0, 2}, 6, {1, 1}), "-0+2*x");
}

TEST_F(Dotjerivanje, AnInterruptStopsTheTuning) {
  uzorakOd("x^3", 0, 1);
  Cvor* stablo = op("*", {k("2.900000"), kvadrat()});
  prekidZatrazen = 1;
  long evaluacija = -1;
  EXPECT_FALSE(PrilagodiKonstante(Predlozak(stablo), 100000, &evaluacija));
  EXPECT_EQ(evaluacija, 0);
  EXPECT_FALSE(Dotjeraj(stablo));
  prekidZatrazen = 0;
  EXPECT_TRUE(Dotjeraj(stablo));
  delete stablo;
}

// The budget is counted in evaluations: twenty constants need twenty-one
// for the first Jacobian, so a budget of ten is spent whole.
TEST_F(Dotjerivanje, StopsAtTheBudgetOfEvaluations) {
  uzorakOd("x^3", 0, 1);
  Cvor* stablo = x();
  for (int i = 0; i < 20; ++i) stablo = op("+", {stablo, op("*", {k("1.500000"), kvadrat()})});
  Predlozak p(stablo);
  delete stablo;
  for (long budzet : {1L, 10L, 25L}) {
    long evaluacija = -1;
    std::optional<Prilagodene> t = PrilagodiKonstante(p, budzet, &evaluacija);
    EXPECT_EQ(evaluacija, budzet);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kazna, KaznaTeksta(p.tekst(t->konstante)));
  }
  // Fewer evaluations for a larger tree, never none.
  EXPECT_GE(BudzetDotjerivanja(1), BudzetDotjerivanja(100));
  EXPECT_GT(BudzetDotjerivanja(100), BudzetDotjerivanja(8191));
  EXPECT_GE(BudzetDotjerivanja(100000000), 1);
}

// The text with other constants in their places reads back to the doubles.
TEST_F(Dotjerivanje, TheTemplateWritesTheConstantsInPlace) {
  Cvor* stablo = op("-", {op("sin", {k("-1.500000")}), op("*", {x(), k("2.000000")})});
  Predlozak p(stablo);
  delete stablo;
  EXPECT_EQ(p.konstante, (std::vector<double>{-1.5, 2}));
  EXPECT_EQ(p.tekst(p.konstante), "(sin(-1.5))-((x)*(2))");
  EXPECT_EQ(p.tekst({0.1, 1.0 / 3}), "(sin(0.10000000000000001))-((x)*(0.33333333333333331))");
  EXPECT_EQ(p.tekst({0.1, 1.0 / 3}, 6), "(sin(0.1))-((x)*(0.333333))");
  // Snapped constants as the fractions they are, whole numbers as digits.
  EXPECT_EQ(p.tekst({-1.5, 1.0 / 3}, 6, {2, 3}), "(sin((-3/2)))-((x)*((1/3)))");
  EXPECT_EQ(p.tekst({-2, 0.1}, 6, {1, 0}), "(sin(-2))-((x)*(0.1))");
}

// Snapping, each case a tree tuned by interval means and then snapped: the
// constants and denominators after, and whether the score stays at the
// rounding level. A constant moves only where the whole formula stays at
// it; a formula above it is never snapped.
TEST_F(Dotjerivanje, SnapsConstantsOnlyWhereTheScoreStaysAtTheRoundingLevel) {
  struct Slucaj {
    const char* opis;
    const char* f;
    double a, b;
    std::function<Cvor*()> stablo;
    std::vector<double> poslije;  // the constants after snapping
    std::vector<int> nazivnici;
    bool naRazini;
  } slucajevi[] = {
      {"a whole number",
       "x^2/2",
       0,
       1,
       [&] {
         return op("*", {x(), k("0.999970")});
       },
       {1},
       {1},
       true},
      {"a third",
       "x^2/6",
       0,
       1,
       [&] {
         return op("*", {x(), k("0.330000")});
       },
       {1.0 / 3},
       {3},
       true},
      {"each constant of a sum",
       "x^2+x^3/3",
       0,
       1,
       [&] {
         return op("+", {op("*", {k("1.900000"), x()}), op("*", {k("1.100000"), kvadrat()})});
       },
       {2, 1},
       {1, 1},
       true},
      // 0.37 is no fraction with a small denominator: 3/8 would leave the
      // rounding level, so it stays, while its factor 2 snaps.
      {"one of two",
       "2*exp(0.37*x)/0.37",
       0,
       1,
       [&] {
         return op("*", {k("1.900000"), op("exp", {op("*", {k("0.400000"), x()})})});
       },
       {2, 0.37},
       {1, 0},
       true},
      // An approximation: c*x^2 against x^3 + x^4, not the derivative.
      {"an approximation",
       "x^3+x^4/1000",
       0,
       1,
       [&] {
         return op("*", {k("2.900000"), kvadrat()});
       },
       {},
       {},
       false},
  };
  for (Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    uzorakOd(s.f, s.a, s.b);
    Cvor* stablo = s.stablo();
    Predlozak p(stablo);
    delete stablo;
    std::optional<Prilagodene> t = PrilagodiKonstante(p, 100000);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->srednje <= PragSrednjih, s.naRazini) << t->srednje << " " << PragSrednjih;
    const Prilagodene prije = *t;
    long evaluacija = 0;
    ZaokruziKonstante(p, *t, 100, &evaluacija);
    const std::string tekst = p.tekst(t->konstante, 17, t->nazivnici);
    if (!s.naRazini) {
      EXPECT_EQ(t->konstante, prije.konstante);
      EXPECT_EQ(t->srednje, prije.srednje);
      EXPECT_EQ(evaluacija, 0);
      continue;
    }
    EXPECT_EQ(t->nazivnici, s.nazivnici);
    ASSERT_EQ(t->konstante.size(), s.poslije.size());
    for (std::size_t i = 0; i < s.poslije.size(); ++i)
      if (s.nazivnici[i])
        EXPECT_EQ(t->konstante[i], s.poslije[i]) << i;
      else
        EXPECT_NEAR(t->konstante[i], s.poslije[i], 1e-9) << i;
    EXPECT_LE(t->srednje, PragSrednjih);
    EXPECT_EQ(t->srednje, SrednjePrekoEvaluatora(tekst)) << tekst;
    EXPECT_EQ(t->kazna, KaznaPrekoEvaluatora(tekst)) << tekst;
  }
}

// The nearest fraction with a denominator up to 12; integers win a tie,
// and a constant too large is left alone.
TEST(NajbliziRazlomak, TheNearestFractionWithASmallDenominator) {
  const struct {
    double c, vrijednost;
    int nazivnik;
  } slucajevi[] = {
      {0.99997, 1, 1}, {-2.0000001, -2, 1}, {0.3333334, 1.0 / 3, 3},  {-0.4166, -5.0 / 12, 12},
      {1e-17, 0, 1},   {0.5, 0.5, 2},       {7.0 / 11, 7.0 / 11, 11},
  };
  for (const auto& s : slucajevi) {
    std::optional<Razlomak> r = NajbliziRazlomak(s.c);
    ASSERT_TRUE(r) << s.c;
    EXPECT_EQ(r->vrijednost, s.vrijednost) << s.c;
    EXPECT_EQ(r->nazivnik, s.nazivnik) << s.c;
  }
  EXPECT_FALSE(NajbliziRazlomak(1e300));
  EXPECT_FALSE(NajbliziRazlomak(NAN));
}

// A fraction of one of f's factors where it is nearer than a fraction alone
// and within BLIZINA_CINIOCA; a fraction alone otherwise, on a tie too.
TEST(NajblizaVrijednost, AFractionOfFsFactorsOnlyWhereItIsThatClose) {
  const double dvaPi = 6.283185307179586;
  const struct {
    const char* f;
    double c;
    double vrijednost;
    int nazivnik;
    const char* zapis;
  } slucajevi[] = {
      // 0.6*pi, fitted 2e-12 off, as on 0.3*x*sin(2*pi*x).
      {"0.3*x*sin(6.283185307179586*x)", 1.8849555921576, 3.0 / 10 * dvaPi, 10,
       "(3/10*6.283185307179586)"},
      {"0.3*x*sin(6.283185307179586*x)", -1.8849555921501, -3.0 / 10 * dvaPi, 10,
       "(-3/10*6.283185307179586)"},
      {"0.3*x*sin(6.283185307179586*x)", 6.283185307179586, dvaPi, 1, "6.283185307179586"},
      {"0.3*x*sin(6.283185307179586*x)", 6.28318530718, dvaPi, 1, "6.283185307179586"},
      {"0.3*x*sin(6.283185307179586*x)", 2 * dvaPi * (1 + 3e-12), 2 * dvaPi, 1,
       "(2*6.283185307179586)"},
      // The fraction alone wins a tie with the same value of a factor.
      {"0.3*x*sin(6.283185307179586*x)", 0.2999999999994, 0.3, 10, ""},
      {"0.3*x*sin(6.283185307179586*x)", 0.5000000000024876, 0.5, 2, ""},
      // Near a factor, but not within a hundred-millionth of it.
      {"0.3*x*sin(6.283185307179586*x)", 1.88496, 17.0 / 9, 9, ""},
      {"0.3*x*sin(6.283185307179586*x)", 1.8849555, 17.0 / 9, 9, ""},
      // A product of two: log(4)*e is no fraction of either with a small
      // denominator.
      {"1.3862943611198906*x*sin(2.718281828459045*x)",
       1.3862943611198906 * 2.718281828459045 * (1 + 1e-11), 1.3862943611198906 * 2.718281828459045,
       1, "(1.3862943611198906*2.718281828459045)"},
      // Without such constants, fractions alone.
      {"x^3", 1.8849555921576, 17.0 / 9, 9, ""},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(std::string(s.f) + " " + std::to_string(s.c));
    std::optional<Razlomak> r = NajblizaVrijednost(s.c, CinioceFunkcije(s.f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->vrijednost, s.vrijednost);
    EXPECT_EQ(r->nazivnik, s.nazivnik);
    EXPECT_EQ(r->zapis, s.zapis);
  }
  EXPECT_FALSE(NajblizaVrijednost(NAN, CinioceFunkcije("0.3*x")));
}

// Snapping to f's factors on a sample: a fitted factor of 0.3*(2*pi) comes
// out as that product, written in full, where the score stays at the
// rounding level; one as near that the sample refuses stays as fitted.
TEST_F(Dotjerivanje, SnapsToFsFactorsOnlyWhereTheScoreStaysAtTheRoundingLevel) {
  const struct {
    const char* opis;
    const char* f;       // f's text, whose factors are tried
    const char* uzorak;  // the sample's function
    const char* c;       // the fitted factor of c*x*cos(2*pi*x) + 0.3*sin(2*pi*x)
    bool zaokruzen;
  } slucajevi[] = {
      {"0.6*pi", "0.3*x*sin(6.283185307179586*x)", "0.3*x*sin(6.283185307179586*x)",
       "1.8849555921576", true},
      // The sample's factor is 1.8849555925, 2e-10 from the product: at the
      // level as fitted, not once snapped.
      {"near, not it", "0.3*x*sin(6.283185307179586*x)",
       "0.3*x*sin(6.283185307179586*x)+0.0000000003461241*(x*sin(6.283185307179586*x)/"
       "6.283185307179586+cos(6.283185307179586*x)/39.47841760435743)",
       "1.8849555925", false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    TekstFunkcije = s.f;
    uzorakOd(s.uzorak, -1, 1);
    auto dvaPiX = [&] { return op("*", {k("6.283185307179586"), x()}); };
    Cvor* stablo = op("+", {op("*", {k("0.3"), op("sin", {dvaPiX()})}),
                            op("*", {k(s.c), op("*", {x(), op("cos", {dvaPiX()})})})});
    Predlozak p(stablo);
    delete stablo;
    const Kazne pocetne = KazneTeksta(p.tekst(p.konstante));
    ASSERT_LE(pocetne.srednje, PragSrednjih);
    Prilagodene t{p.konstante, pocetne.kazna, pocetne.srednje, {}, {}};
    ZaokruziKonstante(p, t, 100);
    const std::string tekst = t.tekst(p);
    EXPECT_LE(t.srednje, PragSrednjih);
    EXPECT_EQ(t.srednje, KazneTeksta(tekst).srednje) << tekst;
    EXPECT_EQ(tekst.find("(3/10*6.283185307179586)") != std::string::npos, s.zaokruzen) << tekst;
    if (!s.zaokruzen) {
      EXPECT_EQ(t.konstante[2], std::strtod(s.c, nullptr)) << tekst;
    }
  }
}

}  // namespace
