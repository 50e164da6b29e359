#include "input/ulaz.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "evaluator/evaluator.h"
#include "ocjena/kazna.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

std::string repeatText(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class Parsiraj : public NagibarTest {
 protected:
  int uzmi(double donja, double gornja, const char* f) {
    DonjaGranica = donja;
    GornjaGranica = gornja;
    return parsiraj(f);
  }
};

// The 101 abscissae as the sampling accumulates them: by repeated addition.
std::vector<double> apscise(double donja, double gornja) {
  std::vector<double> xs;
  double h = (gornja - donja) / 100;
  double x = donja;
  for (int i = 0; i <= 100; ++i, x = x + h) xs.push_back(x);
  return xs;
}

TEST_F(Parsiraj, SquareOnUnitIntervalGivesHundredQuotientsAtTheMidpoints) {
  ASSERT_EQ(uzmi(0, 1, "x^2"), PARSIRAJ_USPJEH);
  std::vector<double> xs = apscise(0, 1);
  ASSERT_EQ(xs.size(), 101u);
  ASSERT_EQ(uzorak.size(), 100u);
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    EXPECT_EQ(uzorak[i].x, (xs[i] + xs[i + 1]) / 2);
    double q = (xs[i + 1] * xs[i + 1] - xs[i] * xs[i]) / (xs[i + 1] - xs[i]);
    EXPECT_EQ(uzorak[i].y, q);
    EXPECT_NEAR(uzorak[i].y, xs[i] + xs[i + 1], 1e-12);
    EXPECT_EQ(uzorak[i].greska, 0);
  }
  EXPECT_DOUBLE_EQ(uzorak.front().x, 0.005);
  EXPECT_NEAR(uzorak.front().y, 0.01, 1e-12);
  EXPECT_NEAR(uzorak.back().y, 1.99, 1e-12);
  EXPECT_NEAR(Amplituda, 1.98, 1e-12);
}

// The candidate's score by interval means, evaluated by the evaluator at
// the nodes of every step.
double srednjeTeksta(const char* g) {
  Evaluator e;
  EXPECT_EQ(e.Parse(g), -1) << g;
  std::vector<double> xs, v(uzorakSrednjih.size());
  std::vector<int> greske(uzorakSrednjih.size());
  for (const Tocka& t : uzorakSrednjih) xs.push_back(t.x);
  e.EvalSve(xs.data(), xs.size(), v.data(), greske.data());
  return ZbrojKazniSrednjih(uzorak, v.data(), greske.data());
}

// Each step's nodes lie symmetrically about its midpoint, sqrt(3/5)/2 of the
// step away, the midpoints being uzorak's own; and by its mean over each step
// the true derivative meets every quotient to rounding, below the threshold,
// where a formula off by 1e-7 does not.
TEST_F(Parsiraj, TheTrueDerivativeMeetsTheQuotientsByIntervalMeans) {
  const struct {
    double donja, gornja;
    const char *f, *derivacija, *blizu;
  } slucajevi[] = {
      {-1, 1, "x^3+x^2+x", "3*x^2+2*x+1", "3*x^2+2*x+1+1e-7*x"},
      {0, 2, "exp(x)*sin(x)", "exp(x)*(sin(x)+cos(x))", "exp(x)*(sin(x)+cos(x))+1e-7"},
      {0, 3, "x/(1+x^2)", "(1-x^2)/(1+x^2)^2", "(1-x^2)/(1+x^2)^2*(1+1e-7)"},
      {0.5, 3, "x*log(x)", "1+log(x)", "0.9999999+log(x)"},
      {-2, 5, "0*x+7", "0", "1e-7"},
  };
  for (const auto& s : slucajevi) {
    ASSERT_EQ(uzmi(s.donja, s.gornja, s.f), PARSIRAJ_USPJEH) << s.f;
    const std::size_t n = uzorak.size();
    ASSERT_GE(uzorakSrednjih.size(), 3 * n);
    const std::vector<double> xs = apscise(s.donja, s.gornja);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(uzorakSrednjih[n + i].x, uzorak[i].x);
      const double r = (xs[i + 1] - xs[i]) * std::sqrt(0.6) / 2;
      EXPECT_EQ(uzorakSrednjih[i].x, uzorak[i].x - r) << i;
      EXPECT_EQ(uzorakSrednjih[2 * n + i].x, uzorak[i].x + r) << i;
      for (std::size_t blok = 0; blok < 3; ++blok) EXPECT_EQ(uzorakSrednjih[blok * n + i].y, uzorak[i].y);
    }
    EXPECT_GE(PragSrednjih, 0.0);
    EXPECT_LT(PragSrednjih, 1e-12) << s.f;
    EXPECT_LE(srednjeTeksta(s.derivacija), PragSrednjih) << s.f;
    EXPECT_GT(srednjeTeksta(s.blizu), PragSrednjih) << s.f;
  }
}

// Where f' is steep on a step, or infinite at an end but integrable, three
// nodes are not enough: there the step takes a rule of its own, and the true
// derivative still scores at the rounding level, its value at the end (as
// 1/(2*sqrt(0))) never asked. Formulas off by a little stay above the level,
// and so do those that bent the three-point means of the first steps with
// terms that blow up at the end. The smooth f of the test above keep their
// three nodes everywhere, and with them the cost.
TEST_F(Parsiraj, SteepAndUnboundedEndsTakeMoreNodesAndKeepTheTrueDerivativeAtTheLevel) {
  const struct {
    double donja, gornja;
    const char *f, *derivacija;
    std::vector<const char*> iznad;
  } slucajevi[] = {
      {0.1,
       2,
       "log(x+1)+log(x^2+1)+log(x)",
       "1/(x+1)+2*x/(x^2+1)+1/x",
       {"1/(x+1)+2*x/(x^2+1)+1/x+1e-7", "1/(x+1)+2*x/(x^2+1)+(1+1e-9)/x"}},
      // 1/x by three nodes scored 6.0e-10 here, and this row 2.7e-22.
      {1,
       100,
       "log(x)",
       "1/x",
       {"8.78731e-06/x^8+1.91646e-05/x^5.99902+1/x+0.0565418/(x^5*(4+x)^4)", "1/x+1e-9"}},
      {0,
       4,
       "sqrt(x)",
       "1/(2*sqrt(x))",
       {"1/(2*sqrt(x))+1e-15/x^8", "1/(2*sqrt(x))+1e-9", "0.5000001/sqrt(x)"}},
      {0,
       4,
       "x^0.4",
       "0.4*x^(-0.6)",
       {"0.4*x^(-0.6)-1.5e-15/x^8+1.2e-12/x^6", "0.4*x^(-0.6)*(1+1e-9)"}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    ASSERT_EQ(uzmi(s.donja, s.gornja, s.f), PARSIRAJ_USPJEH);
    const std::size_t n = uzorak.size();
    ASSERT_TRUE(ImaGustihKoraka());
    EXPECT_LT(gustiKoraci.size(), n / 4);
    const std::vector<double> xs = apscise(s.donja, s.gornja);
    std::size_t od = 3 * n;
    std::size_t prethodna = 0;
    for (const GustiKorak& g : gustiKoraci) {
      // In the order of their points, each step's nodes within it, never at
      // its ends, the weights of a mean.
      EXPECT_TRUE(g.tocka >= prethodna && g.tocka < n);
      prethodna = g.tocka + 1;
      EXPECT_EQ(g.od, od);
      od += g.broj;
      double zbroj = 0;
      for (std::size_t p = g.od; p < g.od + g.broj; ++p) {
        EXPECT_GT(uzorakSrednjih[p].x, xs[g.tocka]) << p;
        EXPECT_LT(uzorakSrednjih[p].x, xs[g.tocka + 1]) << p;
        EXPECT_EQ(uzorakSrednjih[p].y, uzorak[g.tocka].y);
        zbroj += tezineGustih[p - 3 * n];
      }
      EXPECT_NEAR(zbroj, 1.0, 1e-15);
    }
    EXPECT_EQ(od, uzorakSrednjih.size());
    EXPECT_LE(srednjeTeksta(s.derivacija), PragSrednjih / 10);
    for (const char* g : s.iznad) EXPECT_GT(srednjeTeksta(g), PragSrednjih) << g;
  }
  for (const char* f : {"x^3+x^2+x", "exp(x)*sin(x)", "sin(x)"}) {
    ASSERT_EQ(uzmi(-1, 1, f), PARSIRAJ_USPJEH) << f;
    EXPECT_FALSE(ImaGustihKoraka()) << f;
    EXPECT_EQ(uzorakSrednjih.size(), 3 * uzorak.size()) << f;
  }
}

TEST_F(Parsiraj, ConstantFunctionGetsTheAmplitudeFloor) {
  ASSERT_EQ(uzmi(-3, 7, "5"), PARSIRAJ_USPJEH);
  ASSERT_EQ(uzorak.size(), 100u);
  for (const Tocka& t : uzorak) EXPECT_EQ(t.y, 0.0);
  EXPECT_EQ(Amplituda, 1e-6);
}

// However narrow or wide the interval, and however the rounding of the
// summed steps falls, the sample has 100 points inside it, at the midpoints
// of the 101 accumulated abscissae, the last of which is the upper bound up
// to that rounding.
TEST_F(Parsiraj, EveryIntervalGivesAHundredPointsWithinItsBounds) {
  using Kvocijent = double (*)(double, double);
  const Kvocijent jedan = [](double, double) { return 1.0; };
  const Kvocijent zbroj = [](double a, double b) { return a + b; };
  struct Slucaj {
    double donja, gornja;
    const char* f;
    Kvocijent kvocijent;  // of f between two abscissae
  } slucajevi[] = {
      {0, 1e-4, "x", jedan},          // an absolute tolerance of 1e-6 took a 102nd abscissa
      {0, 1e-5, "x^2", zbroj},        // and ten more, up to 1.1e-5
      {0, 1e-7, "x^2", zbroj},        // and a thousand more, up to 1.1e-6
      {-1e-300, 1e-300, "x", jedan},  // and so many more that it was refused
      {0, 1e-12, "x", jedan},
      {0.1, 3e9, "x", jedan},  // rounding carried the 101st abscissa past 3e9 + 1e-6
      {-1e307, 1e307, "x", jedan},
      {1e15, 1e15 + 2500, "x", jedan},
  };
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(::testing::Message() << s.donja << " " << s.gornja << " " << s.f);
    ASSERT_EQ(uzmi(s.donja, s.gornja, s.f), PARSIRAJ_USPJEH);
    const std::vector<double> xs = apscise(s.donja, s.gornja);
    ASSERT_EQ(uzorak.size(), 100u);
    EXPECT_NEAR(xs.back(), s.gornja, (s.gornja - s.donja) * 1e-9);
    for (std::size_t i = 0; i < uzorak.size(); ++i) {
      EXPECT_EQ(uzorak[i].x, (xs[i] + xs[i + 1]) / 2) << i;
      const double q = s.kvocijent(xs[i], xs[i + 1]);
      EXPECT_NEAR(uzorak[i].y, q, std::fabs(q) * 1e-9) << i;
    }
    EXPECT_GT(uzorak.front().x, s.donja);
    EXPECT_LT(uzorak.back().x, s.gornja);
  }
}

TEST_F(Parsiraj, ProductOfSineAndCosineIsSampledCorrectly) {
  ASSERT_EQ(uzmi(0, 1, "sin(x)*cos(x)"), PARSIRAJ_USPJEH);
  std::vector<double> xs = apscise(0, 1);
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    double a = std::sin(xs[i]) * std::cos(xs[i]);
    double b = std::sin(xs[i + 1]) * std::cos(xs[i + 1]);
    EXPECT_EQ(uzorak[i].y, (b - a) / (xs[i + 1] - xs[i]));
    EXPECT_NEAR(uzorak[i].y, std::cos(2 * uzorak[i].x), 1e-4);
  }
}

TEST_F(Parsiraj, FailuresLeaveTheSampleAsItWas) {
  uzorak.emplace_back(1, 2, 0);
  Amplituda = 7;
  struct Slucaj {
    double donja, gornja;
    const char* f;
    int rezultat;
  } slucajevi[] = {
      {0, 1, "1/x", PARSIRAJ_NEIZRACUNLJIVA},
      {-1, 1, "log(x)", PARSIRAJ_NEIZRACUNLJIVA},
      {-1, 1, "sqrt(x)", PARSIRAJ_NEIZRACUNLJIVA},
      {0, 1000, "exp(x)", PARSIRAJ_NEIZRACUNLJIVA},  // infinite beyond about 709
      {0, 1, "x^", PARSIRAJ_NEISPRAVNA},
      {0, 1, "2x", PARSIRAJ_NEISPRAVNA},
      {0, 1, "", PARSIRAJ_NEISPRAVNA},
  };
  for (const Slucaj& s : slucajevi) {
    EXPECT_EQ(uzmi(s.donja, s.gornja, s.f), s.rezultat) << s.f;
    ASSERT_EQ(uzorak.size(), 1u);
    EXPECT_EQ(Amplituda, 7);
  }
}

TEST_F(Parsiraj, ReportsTheAbscissaWhereTheFunctionFails) {
  DonjaGranica = -1;
  GornjaGranica = 1;
  double xGreske = 99;
  EXPECT_EQ(parsiraj("log(x+1)", &xGreske), PARSIRAJ_NEIZRACUNLJIVA);
  EXPECT_EQ(xGreske, -1);
  EXPECT_EQ(parsiraj("sqrt(0.5-x)", &xGreske), PARSIRAJ_NEIZRACUNLJIVA);
  EXPECT_GT(xGreske, 0.5);
  EXPECT_LT(xGreske, 0.52);
  // The accumulated abscissae miss zero by rounding, so 1/x is finite everywhere here.
  EXPECT_EQ(parsiraj("1/x", &xGreske), PARSIRAJ_USPJEH);
}

TEST(ProvjeriInterval, RefusesEmptyTooFineOrTooWideIntervals) {
  struct Slucaj {
    double donja, gornja;
    bool ispravan;
  } slucajevi[] = {
      {0, 1, true},
      {-1e6, 1e6, true},
      {0, 1e-4, true},
      {-5, -4, true},
      {1, 1, false},
      {1, 0, false},
      {1, 1 - 1e-7, false},
      {0, 1e-12, true},
      {-1e-300, 1e-300, true},
      {1e17, 1e17 + 64, false},  // a step lost in rounding
      // Steps of 15 where doubles are 16 apart: the abscissae advance by
      // 16, the midpoints round onto one another.
      {1e17, 1.000000000000015e17, false},
      // Exact steps of 16 and 32 there, and of 1 where doubles are 1/8
      // apart: right by the luck of the digits, which other bounds of that
      // size do not have.
      {1e17, 1e17 + 1600, false},
      {1e17, 1e17 + 3200, false},
      {1e15, 1.0000000000001e15, false},
      {1e15, 1e15 + 2500, true},  // the smallest width there
      {1e15, 1e15 + 2499.5, false},
      {1, 1 + 1e-12, false},
      {1, 1 + 1e-11, true},
      {0, 1e-320, false},  // subnormal: the step is 20 of their spacings
      {-1e307, 1e307, true},
      {0, 1e308, false},  // midpoints beyond the largest double
      {-1e308, 0, false},
  };
  for (const Slucaj& s : slucajevi)
    EXPECT_EQ(ProvjeriInterval(s.donja, s.gornja).empty(), s.ispravan)
        << s.donja << " " << s.gornja;
}

class UlazDatoteke : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    // Forked without re-running the test, so the child leaves no temporary
    // directory behind when Ulaz ends it.
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  // Runs Ulaz in a child and expects status 1 with the message on the screen.
  void ocekujPrekid(const std::string& operatoriSadrzaj, const std::string& ulazSadrzaj,
                    const std::string& poruka) {
    PrivremeniDirektorij dir;
    if (!operatoriSadrzaj.empty() || !ulazSadrzaj.empty()) {
      dir.zapisi("operatori", operatoriSadrzaj);
      dir.zapisi("ulaz", ulazSadrzaj);
    }
    EXPECT_EXIT(
        {
          KonzolaNaStderr stderrKonzola;
          postaviKonzolu(&stderrKonzola);
          Ulaz();
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(poruka))
        << "operatori: " << operatoriSadrzaj << " ulaz: " << ulazSadrzaj;
  }
  // ProcitajUlaz in a directory whose "operatori" enables + and whose "ulaz"
  // holds `ulaz`.
  bool procitajSUlazom(const std::string& ulaz, std::string& poruka) {
    PrivremeniDirektorij dir;
    dir.zapisi("operatori", "+");
    dir.zapisi("ulaz", ulaz);
    operatori.clear();
    return ProcitajUlaz(poruka);
  }
};

TEST_F(UlazDatoteke, EnablesNamedOperatorsInFileOrderWithRepeats) {
  PrivremeniDirektorij dir;
  dir.zapisi("operatori", "sin\n  +\t\tsin SIN x K Sin ln\n");
  dir.zapisi("ulaz", "0 1 x^2\n");
  Ulaz();
  std::vector<std::string> imena;
  for (const VrstaCvora& v : operatori) imena.push_back(v.naziv);
  EXPECT_EQ(imena, (std::vector<std::string>{"sin", "+", "sin", "ln"}));
  EXPECT_EQ(DonjaGranica, 0);
  EXPECT_EQ(GornjaGranica, 1);
  EXPECT_EQ(uzorak.size(), 100u);
}

TEST_F(UlazDatoteke, FunctionIsAllTheTextAfterTheBounds) {
  struct Slucaj {
    const char* ulaz;
    const char* funkcija;
    double prviKvocijent;
  } slucajevi[] = {
      {"  0\n1   x^2 + x\n", "x^2 + x", 1.01},
      {"0 1 x^2\n", "x^2", 0.01},
      {"0\t1\n\n  2 *\n\tx\r\n", "2 *\n\tx", 2},
      // Inline variables, a hexadecimal number and the blanks of other
      // scripts, as pasted from a web page.
      {"0 1 a := x^2;\xc2\xa0"
       "a*0x2\xe3\x80\x80+ 0x1p-2",
       "a := x^2;\xc2\xa0"
       "a*0x2\xe3\x80\x80+ 0x1p-2",
       0.02},
      {"0 1 sin ( pi * x )", "sin ( pi * x )", 0},
  };
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.ulaz);
    std::string poruka;
    ASSERT_TRUE(procitajSUlazom(s.ulaz, poruka)) << poruka;
    EXPECT_EQ(TekstFunkcije, s.funkcija);
    if (s.prviKvocijent != 0) {
      EXPECT_NEAR(uzorak.front().y, s.prviKvocijent, 1e-9);
    }
  }
  // pi is the double nearest to it: the sample of sin(pi*x) has its
  // quotients of both signs around x = 0.5.
  EXPECT_GT(uzorak.front().y, 3.1);
  EXPECT_LT(uzorak.back().y, -3.1);
}

TEST_F(UlazDatoteke, LongTokensAreReadWhole) {
  PrivremeniDirektorij dir;
  std::string dugacko(5000, 'a');
  dir.zapisi("operatori", dugacko + "+ " + dugacko + " *");
  std::string f = "x";
  for (int i = 0; i < 300; ++i) f += "+0*x";
  dir.zapisi("ulaz", "0 1 " + f);
  Ulaz();
  ASSERT_EQ(operatori.size(), 1u);
  EXPECT_EQ(operatori[0].naziv, "*");
  EXPECT_NEAR(uzorak.front().y, 1, 1e-9) << "a text past 192 characters is not cut";
}

TEST_F(UlazDatoteke, BadInputEndsWithOneSentenceAndStatusOne) {
  struct Slucaj {
    const char* operatori;
    const char* ulaz;
    const char* poruka;
  } slucajevi[] = {
      {"+", "0 1 x^^2", "Funkcija u datoteci ulaz nije ispravna!\n"},
      {"+", "0 1 foo(x)", "Funkcija u datoteci ulaz nije ispravna!\n"},
      {"+", "0 1 1/x", "Funkcija se ne moze izracunati za x = 0.000000!\n"},
      {"+", "-2 -1 log(x)", "Funkcija se ne moze izracunati za x = -2.000000!\n"},
      {"+", "0 1000 exp(x)", "Funkcija se ne moze izracunati za x = "},
      {"SIN cos2 x", "0 1 x", "Datoteka operatori ne navodi nijedan operator!\n"},
      {" \n", "0 1 x", "Datoteka operatori ne navodi nijedan operator!\n"},
      {"+", "", "Datoteka ulaz nije potpuna!\n"},
      {"+", "0", "Datoteka ulaz nije potpuna!\n"},
      {"+", "0 1", "Datoteka ulaz nije potpuna!\n"},
      {"+", "0 abc x", "Datoteka ulaz nije potpuna!\n"},
      {"+", "0 inf x", "Datoteka ulaz nije potpuna!\n"},
      {"+", "nan 1 x", "Datoteka ulaz nije potpuna!\n"},
      {"+", "1 1 x", "Interval u datoteci ulaz nije ispravan!\n"},
      {"+", "2 1 x", "Interval u datoteci ulaz nije ispravan!\n"},
      {"+", "1e17 1.000000000000015e17 x", "Interval u datoteci ulaz nije ispravan!\n"},
  };
  for (const Slucaj& s : slucajevi) ocekujPrekid(s.operatori, s.ulaz, s.poruka);
}

// After its sentence a message may say, in one more line, what to fix: the
// text of f with a caret under the first fault (two rows), the bound that is
// not a number, the size limit.
TEST_F(UlazDatoteke, MessagesSayWhatAndWhere) {
  const std::string dugacko = repeatText("x+", 100);
  struct Slucaj {
    std::string ulaz;
    std::string poruka;
  } slucajevi[] = {
      {"0 1 x^^2", "Funkcija u datoteci ulaz nije ispravna!\nx^^2\n  ^\n"},
      {"0 1 x^2 + 1 whatever follows",
       "Funkcija u datoteci ulaz nije ispravna!\nx^2 + 1 whatever follows\n        ^\n"},
      {"0 1 sin(x", "Funkcija u datoteci ulaz nije ispravna!\nsin(x\n     ^\n"},
      {"0 1 2x", "Funkcija u datoteci ulaz nije ispravna!\n2x\n ^\n"},
      {"0 1 pix", "Funkcija u datoteci ulaz nije ispravna!\npix\n^\n"},
      {"0 1 x +\n 2 *\n\t* 3\n", "Funkcija u datoteci ulaz nije ispravna!\n * 3\n ^\n"},
      {"0 1 x\n+\n", "Funkcija u datoteci ulaz nije ispravna!\n+\n ^\n"},
      {"0 1 x+\xff", "Funkcija u datoteci ulaz nije ispravna!\nx+?\n  ^\n"},
      // Characters of UTF-8 take one column each, wide ones two, and the
      // blanks of other scripts show as blanks: the caret stays under its
      // character.
      {"0 1 x+\xc5\xbe", "Funkcija u datoteci ulaz nije ispravna!\nx+\xc5\xbe\n  ^\n"},
      {"0 1 \xce\xb1 := x^2; \xce\xb1*2 + \xce\xb2",
       "Funkcija u datoteci ulaz nije ispravna!\n\xce\xb1 := x^2; \xce\xb1*2 + \xce\xb2\n" +
           std::string(16, ' ') + "^\n"},
      {"0 1 x\xc2\xa0+\xe3\x80\x80*", "Funkcija u datoteci ulaz nije ispravna!\nx + *\n    ^\n"},
      {"0 1 \xe6\x95\xb0:=x; \xe6\x95\xb0+)",
       "Funkcija u datoteci ulaz nije ispravna!\n\xe6\x95\xb0:=x; \xe6\x95\xb0+)\n" +
           std::string(10, ' ') + "^\n"},
      // A long line is cut around the fault.
      {"0 1 " + dugacko + "*)" + dugacko, "Funkcija u datoteci ulaz nije ispravna!\n..." +
                                              repeatText("x+", 10) + "*)" + repeatText("x+", 19) +
                                              "...\n" + std::string(3 + 20, ' ') + "^\n"},
      {"0,5 1 x",
       "Datoteka ulaz nije potpuna!\nGranica nije broj: 0,5 (decimalni zarez? pisite 0.5)\n"},
      {"0 -1,25e1 x",
       "Datoteka ulaz nije potpuna!\nGranica nije broj: -1,25e1 (decimalni zarez? pisite "
       "-1.25e1)\n"},
      {"0 abc x", "Datoteka ulaz nije potpuna!\nGranica nije broj: abc\n"},
      {"0 1,2,3 x", "Datoteka ulaz nije potpuna!\nGranica nije broj: 1,2,3\n"},
      // Too fine for numbers of that size: the width it needs.
      {"1e17 1.000000000000015e17 x",
       "Interval u datoteci ulaz nije ispravan!\nZa granice oko "
       "1e+17 mora biti sirok barem 320000, a sirok je 1504.\n"},
      {"1e15 1.0000000000001e15 x",
       "Interval u datoteci ulaz nije ispravan!\nZa granice oko 1e+15 mora biti sirok barem "
       "2500, a sirok je 100.\n"},
      {"-1e17 -99999999999998400 x",
       "Interval u datoteci ulaz nije ispravan!\nZa granice oko "
       "1e+17 mora biti sirok barem 320000, a sirok je 1600.\n"},
      {"1 0 x", "Interval u datoteci ulaz nije ispravan!\n"},
      {"0 1e308 x", "Interval u datoteci ulaz nije ispravan!\n"},
      {"0 inf x", "Datoteka ulaz nije potpuna!\nGranica nije broj: inf\n"},
      {std::string("1\0 2 x", 6), "Datoteka ulaz nije potpuna!\nGranica nije broj: 1 \n"},
      {"0 1", "Datoteka ulaz nije potpuna!\n"},
      {"0 1 \n\t ", "Datoteka ulaz nije potpuna!\n"},
  };
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.ulaz);
    std::string poruka;
    EXPECT_FALSE(procitajSUlazom(s.ulaz, poruka));
    EXPECT_EQ(poruka, s.poruka);
    EXPECT_TRUE(TekstFunkcije.empty());
  }
}

// A file of the limit or more is refused without reading past the limit;
// one byte less is read whole.
TEST_F(UlazDatoteke, FilesAreReadUpToTheirLimit) {
  struct Slucaj {
    const char* ime;
    std::size_t granica;
    std::string pocetak;
    const char* poruka;
  } slucajevi[] = {
      {"operatori", NAJVECA_DATOTEKA_OPERATORI, "+",
       "Datoteka operatori je prevelika!\nDopusteno je manje od 65536 bajtova.\n"},
      {"ulaz", NAJVECA_DATOTEKA_ULAZ, "0 1 x",
       "Datoteka ulaz je prevelika!\nDopusteno je manje od 1048576 bajtova.\n"},
  };
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.ime);
    for (std::size_t velicina : {s.granica - 1, s.granica, 3 * s.granica}) {
      PrivremeniDirektorij dir;
      dir.zapisi("operatori", "+");
      dir.zapisi("ulaz", "0 1 x");
      dir.zapisi(s.ime, s.pocetak + std::string(velicina - s.pocetak.size(), ' '));
      operatori.clear();
      std::string poruka;
      const bool procitano = ProcitajUlaz(poruka);
      EXPECT_EQ(procitano, velicina < s.granica) << velicina;
      EXPECT_EQ(poruka, procitano ? "" : s.poruka) << velicina;
    }
  }
}

TEST_F(UlazDatoteke, MissingOrUnreadableFilesAreNamed) {
  auto ocekuj = [](const char* poruka) {
    EXPECT_EXIT(
        {
          KonzolaNaStderr k;
          postaviKonzolu(&k);
          Ulaz();
        },
        ::testing::ExitedWithCode(1), poruka);
  };
  {
    PrivremeniDirektorij dir;
    ocekuj("^Ne postoji datoteka operatori!\n$");
  }
  {
    PrivremeniDirektorij dir;
    dir.zapisi("operatori", "+");
    ocekuj("^Ne postoji datoteka ulaz!\n$");
  }
  {
    PrivremeniDirektorij dir;
    std::filesystem::create_directory(dir.put + "/operatori");
    dir.zapisi("ulaz", "0 1 x");
    ocekuj("Datoteka operatori ne navodi nijedan operator!");
  }
}

}  // namespace
