#include "input/ulaz.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "nagibar/stanje.h"
#include "podrska/podrska.h"
#include "tree/vrsta_cvora.h"

namespace {

class Parsiraj : public NagibarTest {
 protected:
  int uzmi(double donja, double gornja, const char* f) {
    DonjaGranica = donja;
    GornjaGranica = gornja;
    return parsiraj(f);
  }
};

// Abscissae as the sampling accumulates them: by repeated addition.
std::vector<double> apscise(double donja, double gornja) {
  std::vector<double> xs;
  double h = (gornja - donja) / 100;
  for (double x = donja; x <= gornja + 1e-6; x = x + h) xs.push_back(x);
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

TEST_F(Parsiraj, ConstantFunctionGetsTheAmplitudeFloor) {
  ASSERT_EQ(uzmi(-3, 7, "5"), PARSIRAJ_USPJEH);
  ASSERT_EQ(uzorak.size(), 100u);
  for (const Tocka& t : uzorak) EXPECT_EQ(t.y, 0.0);
  EXPECT_EQ(Amplituda, 1e-6);
}

TEST_F(Parsiraj, ToleranceAdmitsAHundredAndSecondAbscissaOnATinyInterval) {
  ASSERT_EQ(uzmi(0, 1e-4, "x"), PARSIRAJ_USPJEH);
  EXPECT_EQ(apscise(0, 1e-4).size(), 102u);
  EXPECT_EQ(uzorak.size(), 101u);
  EXPECT_GT(uzorak.back().x, 1e-4);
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

TEST(ProvjeriInterval, AcceptsOrdinaryIntervalsAndRejectsEndlessOrHugeSamplings) {
  struct Slucaj {
    double donja, gornja;
    bool ispravan;
  } slucajevi[] = {
      {0, 1, true},        {-1e6, 1e6, true},  {0, 1e-4, true},  {-5, -4, true},
      {1, 1, false},       {1, 0, false},      {1, 1 - 1e-7, false},
      {0, 1e-12, false},   // the tolerance would admit a million abscissae
      {1e17, 1e17 + 64, false},  // a step lost in rounding
  };
  for (const Slucaj& s : slucajevi)
    EXPECT_EQ(ProvjeriInterval(s.donja, s.gornja) == nullptr, s.ispravan) << s.donja << " " << s.gornja;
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

TEST_F(UlazDatoteke, FunctionTextEndsAtTheFirstBlank) {
  PrivremeniDirektorij dir;
  dir.zapisi("operatori", "+");
  dir.zapisi("ulaz", "  0\n1   x^2 + 1 whatever follows\n");
  Ulaz();
  EXPECT_NEAR(uzorak.front().y, 0.01, 1e-12);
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
      {"+", "0 1e-13 x", "Interval u datoteci ulaz nije ispravan!\n"},
  };
  for (const Slucaj& s : slucajevi) ocekujPrekid(s.operatori, s.ulaz, s.poruka);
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
