#include "report/izlaz.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>

#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class IzlazTest : public NagibarTest {
 protected:
  Jedinka* zabiljezi(Cvor* stablo, double dobrota) {
    Jedinka* j = new Jedinka(stablo);
    j->dobrota = dobrota;
    MeduRezultati.push_back(j);
    return j;
  }
  // Plain lines, and f over [a, b] as the input sets it.
  void uRedcimaZa(const char* f, double a, double b) {
    konzola.opisKonzole.zaslon = false;
    ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::REDCI);
    DonjaGranica = a;
    GornjaGranica = b;
    TekstFunkcije = f;
    ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  }
  PrivremeniDirektorij dir;
};

TEST_F(IzlazTest, ShowsTheFormulaAndWritesEveryImprovementOldestFirst) {
  zabiljezi(x(), 12.5);
  zabiljezi(op("^", {x(), k("2.000000")}), 3.25);
  Jedinka* zadnja = zabiljezi(op("ln", {op("-", {x(), k("-1.500000")})}), 0.000123);
  Izlaz(zadnja);
  EXPECT_EQ(konzola.zapis,
            "\x1b[17;1HGotovo! Najbolja nadena funkcija:\x1b[18;1Hlog((x)-(-1.500000))\n"
            "\x1b[2KSazeto: log(1.5+x)\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"),
            "plot \"uzorak\", x\n"
            "pause -1 \" medurezultat 1/3 dobrota = 12.500000 \" \n\n"
            "plot \"uzorak\", (x)**(2.000000)\n"
            "pause -1 \" medurezultat 2/3 dobrota = 3.250000 \" \n\n"
            "plot \"uzorak\", log((x)-(-1.500000))\n"
            "pause -1 \" medurezultat 3/3 dobrota = 0.000123 \" \n\n");
}

// Below the formula, each on a row cleared first: the result simplified and
// the exact derivative of f with the verdict; the files are as without them.
TEST_F(IzlazTest, ShowsTheSimplifiedResultAndTheExactDerivative) {
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^2"), PARSIRAJ_USPJEH);
  TekstFunkcije = "x^2";
  const std::string formula = "\x1b[17;1HGotovo! Najbolja nadena funkcija:\x1b[18;1H(x)+(x)\n";
  Jedinka* tocna = zabiljezi(op("+", {x(), x()}), 0);
  Izlaz(tocna);
  EXPECT_EQ(konzola.zapis, formula +
                               "\x1b[2KSazeto: 2*x\n"
                               "\x1b[2KTocna derivacija: 2*x (jednako)\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"),
            "plot \"uzorak\", (x)+(x)\n"
            "pause -1 \" medurezultat 1/1 dobrota = 0.000000 \" \n\n");

  // x+x^2 is x^2-x away from 2x, most at 0.5; it has no constant to tune.
  konzola.zapis.clear();
  Jedinka priblizna(op("+", {x(), op("*", {x(), x()})}));
  Izlaz(&priblizna);
  EXPECT_EQ(konzola.zapis.substr(konzola.zapis.find("\n") + 1),
            "\x1b[2KSazeto: x+x^2\n"
            "\x1b[2KTocna derivacija: 2*x (najvece odstupanje: 0.25)\n");
}

// The tuned row's figures: both, of its very text.
std::string figure(const std::string& tekst) {
  return formatiraj(" (Kazna: %.6g, Srednje: %.6g)", KaznaPrekoEvaluatora(tekst),
                    SrednjePrekoEvaluatora(tekst));
}

// With its constants tuned by interval means, a result is shown a row
// lower in its simplest form with both figures of that very text, and the
// exact derivative is compared with it; the formula on row 18 and the files
// stay the search's. Tuned by interval means and snapped, an exact constant
// stays exact: fitting the midpoints made c*x^2 against x^3 3.00004*x^2.
TEST_F(IzlazTest, ShowsTheTunedFormulaAndComparesTheDerivativeWithIt) {
  DonjaGranica = 0;
  GornjaGranica = 1;
  TekstFunkcije = "x^2";
  ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  Jedinka* j = zabiljezi(op("*", {x(), k("1.980000")}), 0);
  j->nadiDobrotu();
  Izlaz(j);
  EXPECT_EQ(konzola.zapis,
            "\x1b[17;1HGotovo! Najbolja nadena funkcija:\x1b[18;1H(x)*(1.980000)\n"
            "\x1b[2KSazeto: 1.98*x\n"
            "\x1b[2KDotjerano: 2*x" +
                figure("2*x") +
                "\n"
                "\x1b[2KTocna derivacija: 2*x (jednako)\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"),
            "plot \"uzorak\", (x)*(1.980000)\n"
            "pause -1 \" medurezultat 1/1 dobrota = " +
                formatiraj("%lf", j->dobrota) + " \" \n\n");

  const struct {
    const char* f;
    std::function<Cvor*()> stablo;
    const char* redovi;
  } slucajevi[] = {
      {"x^3",
       [&] {
         return op("*", {k("2.900000"), op("*", {x(), x()})});
       },
       "Sazeto: 2.9*x^2\nDotjerano: 3*x^2|3*x^2\nTocna derivacija: 3*x^2 (jednako)\n"},
      {"x^2/2",
       [&] {
         return op("*", {x(), k("0.999970")});
       },
       "Sazeto: 0.99997*x\nDotjerano: x|x\nTocna derivacija: x (jednako)\n"},
      // The result is the derivative already: nothing to tune, and the
      // verdict concerns Sazeto, the row above it.
      {"x^3",
       [&] {
         return op("*", {x(), op("*", {x(), k("3.000000")})});
       },
       "Sazeto: 3*x^2\nTocna derivacija: 3*x^2 (jednako)\n"},
      // An approximation: the tuned row and the deviation from it.
      {"x^3+x^4/10",
       [&] {
         return op("*", {k("2.900000"), op("*", {x(), x()})});
       },
       ""},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    TekstFunkcije = s.f;
    ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
    konzola.zapis.clear();
    konzola.opisKonzole.zaslon = false;
    ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::REDCI);
    Jedinka rezultat(s.stablo());
    Izlaz(&rezultat);
    std::string zapis = konzola.zapis.substr(konzola.zapis.find("\n") + 1);
    zapis = zapis.substr(zapis.find("\n") + 1);
    std::string ocekivano = s.redovi;
    if (const std::size_t crta = ocekivano.find('|'); crta != std::string::npos) {
      const std::size_t kraj = ocekivano.find('\n', crta);
      ocekivano.replace(crta, kraj - crta, figure(ocekivano.substr(crta + 1, kraj - crta - 1)));
    }
    if (ocekivano.empty()) {
      EXPECT_NE(zapis.find("Dotjerano: "), std::string::npos) << zapis;
      EXPECT_NE(zapis.find("Tocna derivacija: 3*x^2+0.4*x^3 (najvece odstupanje: "),
                std::string::npos)
          << zapis;
    } else {
      EXPECT_EQ(zapis, ocekivano);
    }
  }
}

// Equal through an identity that algebra does not see: the numbers decide,
// and the verdict says so.
TEST_F(IzlazTest, TheVerdictByNumbersOnAnIdentityAlgebraMisses) {
  uRedcimaZa("sin(x)^2", 0, 3);
  if (HasFatalFailure()) return;
  Jedinka j(op("sin", {op("*", {k("2.000000"), x()})}));
  Izlaz(&j);
  EXPECT_EQ(konzola.zapis,
            "Gotovo! Najbolja nadena funkcija:\n"
            "sin((2.000000)*(x))\n"
            "Sazeto: sin(2*x)\n"
            "Tocna derivacija: 2*cos(x)*sin(x) (jednako, numericki)\n");
}

// A fitted result equal only by numbers: its factors snapped, it is equal by
// algebra, and the verdict concerns the snapped formula printed above it.
TEST_F(IzlazTest, AFittedResultIsSnappedAndThenEqualByAlgebra) {
  uRedcimaZa("x^2", 0, 1);
  if (HasFatalFailure()) return;
  Jedinka j(op("+", {k("0.00000000000000011"), op("*", {k("1.9999999999999996"), x()})}));
  Izlaz(&j);
  const std::string zapis = konzola.zapis;
  EXPECT_NE(zapis.find("Dotjerano: 2*x (Kazna: "), std::string::npos) << zapis;
  EXPECT_NE(zapis.find("Tocna derivacija: 2*x (jednako)\n"), std::string::npos) << zapis;
}

// A fitted coefficient times a part without x: equal by algebra once the
// algebra's folded number is snapped. Where the algebra cannot fold the
// part (log(2^x) is x*log(2) only for real x), the verdict stays by numbers
// and there is nothing to snap.
TEST_F(IzlazTest, AFittedFactorOfAPartWithoutXIsFoldedAndSnapped) {
  uRedcimaZa("x^2", 0, 1);
  if (HasFatalFailure()) return;
  Jedinka j(op("*", {k("-1.587337823164575"), op("*", {op("ln", {op("cos", {k("5.000000")})}), x()})}));
  Izlaz(&j);
  EXPECT_NE(konzola.zapis.find("Dotjerano: 2*x (Kazna: "), std::string::npos) << konzola.zapis;
  EXPECT_NE(konzola.zapis.find("Tocna derivacija: 2*x (jednako)\n"), std::string::npos)
      << konzola.zapis;
  konzola.zapis.clear();
  Jedinka l(op("*", {k("2.8853900817779268"), op("ln", {op("^", {k("2.000000"), x()})})}));
  Izlaz(&l);
  EXPECT_EQ(konzola.zapis.find("Dotjerano"), std::string::npos) << konzola.zapis;
  EXPECT_NE(konzola.zapis.find("Tocna derivacija: 2*x (jednako, numericki)\n"), std::string::npos)
      << konzola.zapis;
}

TEST_F(IzlazTest, NoImprovementGivesAnEmptyScriptAndStillShowsTheFormula) {
  Jedinka j(op("sin", {x()}));
  Izlaz(&j);
  EXPECT_TRUE(dir.postoji("ZaGnuplot"));
  EXPECT_EQ(dir.procitaj("ZaGnuplot"), "");
  EXPECT_EQ(dir.procitaj("uzorak"), "");
  EXPECT_NE(konzola.zapis.find("sin(x)\n"), std::string::npos);
}

TEST_F(IzlazTest, WritesTheSampleOfTheSquareAndReplacesOldFiles) {
  dir.zapisi("uzorak", std::string(10000, 'z'));
  dir.zapisi("ZaGnuplot", "stari sadrzaj\n");
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^2"), PARSIRAJ_USPJEH);
  Jedinka j(x());
  Izlaz(&j);
  std::string s = dir.procitaj("uzorak");
  EXPECT_EQ(s.substr(0, 18), "0.005000 0.010000\n");
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 100);
  EXPECT_EQ(s.substr(s.size() - 18), "0.995000 1.990000\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"), "");
  EXPECT_FALSE(dir.postoji("uzorak.novi"));
}

TEST_F(IzlazTest, AnUnwritableDirectoryIsReportedAndIzlazReturns) {
  if (geteuid() == 0) {
    // root writes anywhere: make the target names directories instead.
    mkdir((dir.put + "/ZaGnuplot").c_str(), 0755);
    mkdir((dir.put + "/ZaGnuplot/x").c_str(), 0755);
    mkdir((dir.put + "/uzorak").c_str(), 0755);
    mkdir((dir.put + "/uzorak/x").c_str(), 0755);
  } else {
    chmod(dir.put.c_str(), 0555);
  }
  Jedinka j(x());
  Izlaz(&j);
  EXPECT_NE(konzola.zapis.find("Datoteku ZaGnuplot nije moguce zapisati!\n"), std::string::npos);
  EXPECT_NE(konzola.zapis.find("Datoteku uzorak nije moguce zapisati!\n"), std::string::npos);
  EXPECT_FALSE(dir.postoji("ZaGnuplot.novi"));
  chmod(dir.put.c_str(), 0755);
}

// In plain lines the same result block, with no cursor move and no erasing.
TEST_F(IzlazTest, PlainLinesGiveTheSameRowsWithoutEscapes) {
  konzola.opisKonzole.zaslon = false;
  ASSERT_EQ(odrediNacinIspisa(18, 63), NacinIspisa::REDCI);
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^2"), PARSIRAJ_USPJEH);
  TekstFunkcije = "x^2";
  Izlaz(zabiljezi(op("+", {x(), x()}), 0));
  EXPECT_EQ(konzola.zapis,
            "Gotovo! Najbolja nadena funkcija:\n"
            "(x)+(x)\n"
            "Sazeto: 2*x\n"
            "Tocna derivacija: 2*x (jednako)\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"),
            "plot \"uzorak\", (x)+(x)\n"
            "pause -1 \" medurezultat 1/1 dobrota = 0.000000 \" \n\n");
}

}  // namespace
