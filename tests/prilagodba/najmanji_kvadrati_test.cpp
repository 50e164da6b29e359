/*
 * Runs Prilagodi on small least-squares problems and checks both where it ends and what it spends
 * getting there. The residual functions write into a vector already sized by the caller, and most
 * tests count their calls to compare with the evaluacija that is reported. Convergence, an
 * exhausted budget, an interrupt and input that cannot be fitted are each checked as a separate
 * way to end.
 */
#include "prilagodba/najmanji_kvadrati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr long VELIK_BUDZET = 100000;

bool nikad() { return false; }

// Problems whose minimum is known, from a start away from it.
TEST(Prilagodi, FindsTheMinimumOfKnownProblems) {
  struct Slucaj {
    const char* opis;
    std::vector<double> pocetni, minimum;
    std::size_t reziduala;
    FunkcijaReziduala f;
  } slucajevi[] = {
      {"Rosenbrock",
       {-1.2, 1},
       {1, 1},
       2,
       [](const std::vector<double>& p, std::vector<double>& r) {
         // Both residuals vanish only at (1, 1); the start (-1.2, 1) gives -4.4 and 2.2.
         r[0] = 10 * (p[1] - p[0] * p[0]);
         r[1] = 1 - p[0];
       }},
      {"a line through three points",
       {0, 0},
       {2, 1},
       3,
       [](const std::vector<double>& p, std::vector<double>& r) {
         for (int i = 0; i < 3; ++i) r[i] = p[0] * i + p[1] - (2 * i + 1);
       }},
      {"a decay",
       {1, 0.5},
       {5, 0.3},
       20,
       [](const std::vector<double>& p, std::vector<double>& r) {
         // The data come from the same formula with 5 and 0.3, so the residuals can reach zero
         // exactly there.
         for (int i = 0; i < 20; ++i) r[i] = p[0] * std::exp(-p[1] * i) - 5 * std::exp(-0.3 * i);
       }},
  };
  for (const Slucaj& s : slucajevi) {
    IshodPrilagodbe ishod = Prilagodi(s.pocetni, s.reziduala, s.f, VELIK_BUDZET, nikad);
    ASSERT_EQ(ishod.parametri.size(), s.minimum.size()) << s.opis;
    for (std::size_t i = 0; i < s.minimum.size(); ++i)
      EXPECT_NEAR(ishod.parametri[i], s.minimum[i], 1e-8) << s.opis << " parameter " << i;
    EXPECT_GT(ishod.evaluacija, 0) << s.opis;
    EXPECT_LT(ishod.evaluacija, VELIK_BUDZET) << s.opis << ": it ends on convergence";
    EXPECT_FALSE(ishod.prekinuto) << s.opis;
  }
}

// Rosenbrock from afar takes dozens of iterations: every budget below that
// is spent call for call, the Jacobian's included, and never exceeded.
TEST(Prilagodi, StopsAtTheBudgetOfEvaluations) {
  // Two parameters need three calls for the first Jacobian, so a budget of 2 runs out inside it.
  for (long budzet : {1L, 2L, 3L, 7L, 40L}) {
    long poziva = 0;
    auto f = [&](const std::vector<double>& p, std::vector<double>& r) {
      ++poziva;
      r[0] = 10 * (p[1] - p[0] * p[0]);
      r[1] = 1 - p[0];
    };
    IshodPrilagodbe ishod = Prilagodi({-12, 10}, 2, f, budzet, nikad);
    EXPECT_EQ(poziva, budzet);
    EXPECT_EQ(ishod.evaluacija, budzet);
    EXPECT_FALSE(ishod.prekinuto);
  }
}

TEST(Prilagodi, AnInterruptEndsItAfterTheCallInProgress) {
  long poziva = 0;
  auto f = [&](const std::vector<double>& p, std::vector<double>& r) {
    ++poziva;
    r[0] = 10 * (p[1] - p[0] * p[0]);
    r[1] = 1 - p[0];
  };
  // The condition turns true during the fifth call, so exactly five calls show that it is
  // consulted after each one and not just once per iteration.
  IshodPrilagodbe ishod = Prilagodi({-12, 10}, 2, f, VELIK_BUDZET, [&] { return poziva >= 5; });
  EXPECT_EQ(poziva, 5);
  EXPECT_EQ(ishod.evaluacija, 5);
  EXPECT_TRUE(ishod.prekinuto);
}

TEST(Prilagodi, NoParametersOrFewerResidualsThanParametersLeaveTheStartAsItIs) {
  long poziva = 0;
  auto f = [&](const std::vector<double>&, std::vector<double>& r) {
    ++poziva;
    for (double& v : r) v = 1;
  };
  // Neither problem may call f at all: the first has nothing to tune, the second has two residuals
  // for three parameters.
  IshodPrilagodbe bez = Prilagodi({}, 3, f, VELIK_BUDZET, nikad);
  EXPECT_TRUE(bez.parametri.empty());
  IshodPrilagodbe premalo = Prilagodi({1, 2, 3}, 2, f, VELIK_BUDZET, nikad);
  EXPECT_EQ(premalo.parametri, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(poziva, 0);
  EXPECT_EQ(bez.evaluacija + premalo.evaluacija, 0);
}

}  // namespace
