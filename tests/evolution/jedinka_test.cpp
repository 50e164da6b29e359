/*
 * Checks the fitness an individual receives for its tree: a sum over the sample points of squared
 * differences, each capped at 1e4. Most tests set the sample first and then build the individual,
 * since its construction does the scoring; a copied individual takes the stored fitness instead.
 * The sample is state shared by the whole program, so its contents at construction decide the
 * expected number. The last test compares this score with the one by interval means, which works
 * on a parsed expression.
 */
#include "evolution/jedinka.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/ulaz.h"
#include "ocjena/dobrota_stabla.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class Dobrota : public NagibarTest {
 protected:
  // Pass a fresh tree on each call and don't use it afterwards: the tests hand it over to the
  // individual, which is gone when this returns.
  double dobrotaOd(Cvor* stablo) {
    Jedinka j(stablo);
    return j.dobrota;
  }
  // Midpoints of a hundred steps of 0.01 on [0, 1]: 0.005, 0.015, up to 0.995.
  std::vector<double> sredine() {
    std::vector<double> xs;
    for (int i = 0; i < 100; ++i) xs.push_back(0.005 + 0.01 * i);
    return xs;
  }
};

TEST_F(Dobrota, SumsCappedSquaredDifferences) {
  std::vector<double> xs = sredine();
  postaviUzorak(xs, [](double m) { return 2 * m; });
  EXPECT_EQ(dobrotaOd(op("+", {x(), x()})), 0.0);

  double ocekivano = 0;
  // The cap never binds here, as 2m - m*m stays below 1 on these points.
  for (double m : xs) ocekivano += std::min((2 * m - m * m) * (2 * m - m * m), 1e4);
  EXPECT_DOUBLE_EQ(dobrotaOd(op("*", {x(), x()})), ocekivano);
}

// x - x is 0, so both trees fail at all 100 points: 100 * 1e4 = 1e6.
TEST_F(Dobrota, EvaluationErrorsCostTheCapAtEveryPoint) {
  postaviUzorak(sredine(), [](double m) { return 2 * m; });
  EXPECT_EQ(dobrotaOd(op("/", {x(), op("-", {x(), x()})})), 1e6);
  EXPECT_EQ(dobrotaOd(op("ln", {op("-", {x(), x()})})), 1e6);
}

TEST_F(Dobrota, NonFiniteCandidateValuesAreClampedFirst) {
  // The sample values lie close to the clamp because the cap would otherwise hide it: exp(1000)
  // overflows, is taken as 1e9, and misses 1e9 - 50 by 50, giving 2500. In the last case the
  // distance from 3 is huge and only the cap shows.
  struct Slucaj {
    const char* opis;
    double x, y;
    std::function<Cvor*()> stablo;
    double kazna;
  } slucajevi[] = {
      {"infinity becomes 1e9", 1000, 1e9 - 50, [&] { return op("exp", {x()}); }, 2500},
      {"minus infinity becomes -1e9", 1000, -1e9 + 30,
       [&] { return op("-", {k("0.000000"), op("exp", {x()})}); }, 900},
      {"not a number becomes 1e9", -1, 1e9 - 10,
       [&] { return op("^", {x(), k("0.500000")}); }, 100},
      {"a large finite value is clamped", 30, -1e9 + 1,
       [&] { return op("-", {k("0.000000"), op("exp", {x()})}); }, 1},
      {"not a number at an ordinary sample", -1, 3, [&] { return op("^", {x(), k("0.500000")}); }, 1e4},
  };
  for (const Slucaj& s : slucajevi) {
    uzorak = {Tocka(s.x, s.y, 0)};
    EXPECT_EQ(dobrotaOd(s.stablo()), s.kazna) << s.opis;
  }
}

TEST_F(Dobrota, CapsEachTermAtTenThousand) {
  std::vector<double> xs = {1, 2, 3};
  struct Slucaj {
    double pomak;
    double kazna;
  } slucajevi[] = {{100, 3e4}, {99.5, 3 * 99.5 * 99.5}, {100.5, 3e4}, {-1e300, 3e4}};
  for (const Slucaj& s : slucajevi) {
    postaviUzorak(xs, [&](double v) { return v + s.pomak; });
    EXPECT_EQ(dobrotaOd(x()), s.kazna) << s.pomak;
  }
}

TEST_F(Dobrota, EmptySampleScoresZero) {
  EXPECT_EQ(dobrotaOd(op("/", {x(), op("-", {x(), x()})})), 0.0);
}

TEST_F(Dobrota, NotANumberSampleMakesTheFitnessNotANumber) {
  uzorak = {Tocka(1, std::numeric_limits<double>::quiet_NaN(), 0), Tocka(2, 2, 0)};
  // The cap has to let NaN through; std::min does so only when the NaN is its first argument.
  EXPECT_TRUE(std::isnan(dobrotaOd(x())));
  EXPECT_EQ(dobrotaOd(op("/", {x(), op("-", {x(), x()})})), 2e4) << "an error is no NaN term";
}

TEST_F(Dobrota, SkipsSamplePointsWithTheirOwnError) {
  // A nonzero third value marks the point as failed. Counting it would add 49 * 49; what remains
  // is 0 + 1.
  uzorak = {Tocka(1, 50, 1), Tocka(2, 2, 0), Tocka(3, 4, 0)};
  EXPECT_EQ(dobrotaOd(x()), 1.0);
}

TEST_F(Dobrota, CopySurvivesItsSourceWithoutEvaluating) {
  postaviUzorak({1, 2}, [](double v) { return v; });
  Jedinka* izvor = new Jedinka(op("+", {x(), op("sin", {x()})}));
  izvor->dobrota = 42;  // an evaluation would give something else
  Jedinka kopija(izvor);
  delete izvor;
  EXPECT_EQ(kopija.dobrota, 42);
  EXPECT_EQ(kopija.ToStr(), "(x)+(sin(x))");
  EXPECT_EQ(kopija.ToGnu(), "(x)+(sin(x))");
}

TEST_F(Dobrota, RandomIndividualIsBuiltWithinTheDepthBoundAndScored) {
  omoguci({"+", "*", "sin"});
  postaviUzorak({0.5, 1.5}, [](double v) { return v; });
  for (int i = 0; i < 50; ++i) {
    Jedinka j;
    Jedinka ponovo(new Cvor(j.korijen));
    EXPECT_EQ(j.dobrota, ponovo.dobrota);
  }
}

// The score by interval means of a tree: the true derivative at the rounding
// level, a tree off by 1e-7 above it, and an error at any of a step's three
// nodes costing the cap at that step.
TEST_F(Dobrota, TheScoreByIntervalMeansPutsTheTrueDerivativeAtTheRoundingLevel) {
  omoguci({"+", "*", "/", "^", "ln", "-"});
  DonjaGranica = -1;
  GornjaGranica = 1;
  // The bounds are set before parsing, which leaves the samples that the scores below run over.
  ASSERT_EQ(parsiraj("x^3+x^2+x"), PARSIRAJ_USPJEH);
  // Builds 3x^2 + 2x + c, the derivative when c is 1.
  auto derivacija = [&](const char* slobodni) {
    return op("+", {op("+", {op("*", {k("3.000000"), op("^", {x(), k("2.000000")})}),
                             op("*", {k("2.000000"), x()})}),
                    k(slobodni)});
  };
  Cvor* tocna = derivacija("1.000000");
  Cvor* blizu = derivacija("1.000000100000");
  EXPECT_LE(DobrotaSrednjihStabla(tocna), PragSrednjih);
  EXPECT_GT(DobrotaSrednjihStabla(blizu), PragSrednjih);
  EXPECT_GT(DobrotaStabla(tocna), 1e-7) << "the midpoints' own error, by the described score";
  // The individual gets a copy because tocna is still needed and is deleted at the end.
  EXPECT_EQ(DobrotaStabla(tocna), Jedinka(new Cvor(tocna)).dobrota);

  Cvor* dijeljenje = op("/", {x(), op("-", {x(), x()})});
  EXPECT_EQ(DobrotaSrednjihStabla(dijeljenje), 1e4 * uzorak.size());
  // ln(x) fails at the steps left of 0, and at the first step right of it
  // only where its left node lies at or below 0.
  Cvor* logaritam = op("ln", {x()});
  std::size_t neuspjelih = 0;
  for (std::size_t i = 0; i < uzorak.size(); ++i) neuspjelih += uzorakSrednjih[i].x <= 0;
  const double l = DobrotaSrednjihStabla(logaritam);
  EXPECT_GE(l, 1e4 * static_cast<double>(neuspjelih));
  // With n steps at or below 0 the score lies in [n * 1e4, (n + 1) * 1e4), so the remaining steps
  // together must add less than a single failure.
  EXPECT_LT(l, 1e4 * static_cast<double>(neuspjelih + 1));
  for (Cvor* c : {tocna, blizu, dijeljenje, logaritam}) delete c;
}

}  // namespace
