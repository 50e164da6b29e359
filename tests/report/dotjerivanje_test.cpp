#include "report/dotjerivanje.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class Dotjerivanje : public NagibarTest {
 protected:
  // The derivative sample of f over [a, b], as the program builds it.
  void uzorakOd(const char* f, double a, double b) {
    DonjaGranica = a;
    GornjaGranica = b;
    ASSERT_EQ(parsiraj(f), PARSIRAJ_USPJEH) << f;
  }
  // The tree's constants tuned with a budget that is never reached.
  std::optional<Prilagodene> prilagodi(Cvor* stablo, long* evaluacija = nullptr) {
    Predlozak p(stablo);
    delete stablo;
    return PrilagodiKonstante(p, 100000, evaluacija);
  }
  double dobrota(Cvor* stablo) { return Jedinka(stablo).dobrota; }
  Cvor* kvadrat() { return op("*", {x(), x()}); }
};

// Each case: the tree, the best constants (to the tolerance given) and the
// largest fitness there.
TEST_F(Dotjerivanje, FindsKnownBestConstants) {
  struct Slucaj {
    const char* opis;
    const char* f;
    double a, b;
    std::function<Cvor*()> stablo;
    std::function<std::vector<double>()> najbolje;
    double tolerancija, kazna;
  } slucajevi[] = {
      {"c*x^2 against x^3: the least squares of the sample", "x^3", 0, 1,
       [&] {
         return op("*", {k("2.900000"), kvadrat()});
       },
       [&] {
         double gore = 0, dolje = 0;
         for (const Tocka& t : uzorak) {
           gore += t.x * t.x * t.y;
           dolje += t.x * t.x * t.x * t.x;
         }
         return std::vector<double>{gore / dolje};
       },
       1e-12, 1e-7},
      {"a line", "x^2+3*x", -1, 1,
       [&] {
         return op("+", {op("*", {k("-7.500000"), x()}), k("40.000000")});
       },
       [] {
         return std::vector<double>{2, 3};
       },
       1e-9, 1e-20},
      {"a frequency", "-cos(3*x)/3", 0, 1,
       [&] {
         return op("sin", {op("*", {k("2.900000"), x()})});
       },
       [] { return std::vector<double>{3}; }, 1e-4, 1e-7},
      {"a rate", "exp(2*x)/2", 0, 1,
       [&] {
         return op("exp", {op("*", {x(), k("1.700000")})});
       },
       [] { return std::vector<double>{2}; }, 1e-3, 1e-3},
      {"a constant inside a logarithm", "x*log(x+2.5)", 0, 2,
       [&] {
         return op("+", {op("ln", {op("+", {x(), k("1.000000")})}),
                         op("/", {x(), op("+", {x(), k("1.000000")})})});
       },
       [] {
         return std::vector<double>{2.5, 2.5};
       },
       1e-3, 1e-5},
  };
  for (Slucaj& s : slucajevi) {
    uzorakOd(s.f, s.a, s.b);
    Cvor* stablo = s.stablo();
    const double prije = dobrota(new Cvor(stablo));
    std::optional<Prilagodene> t = prilagodi(stablo);
    ASSERT_TRUE(t) << s.opis;
    std::vector<double> najbolje = s.najbolje();
    ASSERT_EQ(t->konstante.size(), najbolje.size()) << s.opis;
    for (std::size_t i = 0; i < najbolje.size(); ++i)
      EXPECT_NEAR(t->konstante[i], najbolje[i], s.tolerancija * std::fabs(najbolje[i]))
          << s.opis << ", constant " << i;
    EXPECT_LT(t->kazna, s.kazna) << s.opis;
    EXPECT_LT(t->kazna, prije) << s.opis;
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
    EXPECT_FALSE(Dotjeraj(stablo, dobrota(new Cvor(stablo)))) << s.opis;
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
    const double prije = dobrota(new Cvor(stablo));
    std::optional<Prilagodene> t = prilagodi(new Cvor(stablo));
    ASSERT_TRUE(t) << s.opis;
    EXPECT_LE(t->kazna, prije) << s.opis;
    EXPECT_GE(t->kazna, s.najmanje) << s.opis;
    std::optional<Dotjerano> d = Dotjeraj(stablo, prije);
    if (d) {
      EXPECT_LT(d->kazna, 0.99 * prije) << s.opis;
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
  const double prije = dobrota(new Cvor(stablo));
  std::optional<Dotjerano> d = Dotjeraj(stablo, prije);
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "2*x");
  EXPECT_LT(d->kazna, 1e-12);

  // One constant, best at 3 + 2.5e-5 * sum(m^2) / sum(m^4) = 3.0000417:
  // six digits, and the fitness of the text written.
  uzorakOd("x^3", 0, 1);
  stablo = op("*", {k("2.900000"), kvadrat()});
  d = Dotjeraj(stablo, dobrota(new Cvor(stablo)));
  delete stablo;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tekst, "3.00004*x^2");
  EXPECT_EQ(d->kazna, KaznaTeksta("3.00004*x^2"));
}

TEST_F(Dotjerivanje, AnInterruptStopsTheTuning) {
  uzorakOd("x^3", 0, 1);
  Cvor* stablo = op("*", {k("2.900000"), kvadrat()});
  const double prije = dobrota(new Cvor(stablo));
  prekidZatrazen = 1;
  long evaluacija = -1;
  EXPECT_FALSE(PrilagodiKonstante(Predlozak(stablo), 100000, &evaluacija));
  EXPECT_EQ(evaluacija, 0);
  EXPECT_FALSE(Dotjeraj(stablo, prije));
  prekidZatrazen = 0;
  EXPECT_TRUE(Dotjeraj(stablo, prije));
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
}

}  // namespace
