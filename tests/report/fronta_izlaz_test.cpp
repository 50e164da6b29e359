#include "report/fronta_izlaz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

// A row by its score by interval means; `jednako` when it equals the truth.
RedakFronte red(std::size_t cvorova, double srednje, bool jednako = false) {
  return {cvorova, "", 0, srednje, "", jednako, false};
}

// A row equal to the exact derivative first, the smallest such; otherwise
// PySR's choice: within 1.5 times the lowest score, the most gained per
// node over the row before.
TEST(PreporucenaFronte, TheGreatestGainPerNodeWithinOneAndAHalfTimesTheBest) {
  const struct {
    const char* opis;
    std::vector<RedakFronte> redovi;
    std::size_t preporucena;
  } slucajevi[] = {
      {"empty", {}, 0},
      {"one row", {red(5, 3.0)}, 0},
      {"only the best is within the range", {red(1, 100), red(5, 10), red(9, 1)}, 2},
      // 7 and 9 nodes are within 1.5; the step to 7 gains ln(10) over 4 nodes,
      // the step to 9 ln(1.2) over 2.
      {"a large step beats a small one later",
       {red(1, 100), red(3, 12), red(7, 1.2), red(9, 1.0)},
       2},
      // ln(1.4)/1 beats ln(1.2)/3 and the first row counts 0.
      {"the first row within the range counts nothing",
       {red(3, 1.4), red(4, 1.0), red(7, 1.0 / 1.2)},
       1},
      {"an exact fit gains without bound", {red(2, 5), red(6, 1e-3), red(30, 0)}, 2},
      // 1.5625 / 1.25 and 1.25 / 1 are both exactly 1.25, over a node each.
      {"the smaller row on a tie", {red(1, 1.5625), red(2, 1.25), red(3, 1.0)}, 1},
      {"the row before the range still counts for the step",
       {red(1, 1000), red(11, 1.4), red(12, 1.3), red(40, 1.0)},
       1},
      {"a row equal to the truth beats an exact fit",
       {red(2, 5), red(6, 1e-27, true), red(30, 0)},
       1},
      {"the smallest of the rows equal to the truth",
       {red(1, 100), red(3, 2), red(7, 1e-26, true), red(9, 1e-27, true)},
       2},
      {"a row equal to the truth outside the range", {red(1, 100), red(4, 10, true), red(5, 1)}, 1},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    EXPECT_EQ(PreporucenaFronte(s.redovi), s.preporucena);
  }
}

// A row measured: its deviation from the sample as a share of its range,
// and how far its terms cancel.
RedakFronte izmjeren(std::size_t cvorova, double srednje, double odstupanje, double ponistavanje,
                     bool jednako = false) {
  RedakFronte r = red(cvorova, srednje, jednako);
  r.odstupanje = odstupanje;
  r.ponistavanje = ponistavanje;
  return r;
}

// Where no row equals the derivative: the smallest row that fits what the
// plot shows without cancelling terms, never the interpolation whose terms
// cancel, however well it scores; the smallest exact row still first.
TEST(PreporucenaFronte, TheSmallestRowThatFitsWithoutCancellingTerms) {
  const struct {
    const char* opis;
    std::vector<RedakFronte> redovi;
    std::size_t preporucena;
  } slucajevi[] = {
      // sin(x^2)*cos(x)-1 on [-1, 1]: a rough row, the 19-node approximation
      // off by 3.4e-4 of the range, a 60-node interpolation scoring 4e-19.
      {"a short approximation before a cancelling interpolation",
       {izmjeren(1, 13.9, 0.76, 1), izmjeren(10, 5e-3, 0.02, 12), izmjeren(19, 8.7e-6, 3.4e-4, 73),
        izmjeren(60, 4.2e-19, 1e-9, 1.2e5)},
       2},
      {"the smallest of the rows that fit",
       {izmjeren(1, 13.9, 0.76, 1), izmjeren(19, 8.7e-6, 3.4e-4, 73),
        izmjeren(32, 1e-10, 1e-6, 90)},
       1},
      // Every row that fits cancels: the best of those that do not.
      {"rows that fit only by cancelling terms are passed over",
       {izmjeren(1, 13.9, 0.76, 1), izmjeren(10, 5.4e-3, 0.02, 12),
        izmjeren(34, 1.9e-11, 1.4e-6, 4360), izmjeren(43, 2.3e-16, 1.2e-8, 772)},
       1},
      // 0.3*x*sin(2*pi*x): a row whose terms pass it 137 times still counts
      // as written by hand, one of 486 does not.
      {"the limit lies between what was measured on both sides",
       {izmjeren(1, 60, 0.51, 1), izmjeren(27, 7.8e-5, 3e-4, 486), izmjeren(34, 2e-8, 3.4e-4, 137)},
       2},
      {"every row cancels: PySR's rule over them all",
       {izmjeren(34, 1.9e-11, 1.4e-6, 4360), izmjeren(43, 2.3e-16, 1.2e-8, 772)},
       1},
      // 5 and 9 nodes are within 1.5 times the lowest of the rows that do
      // not cancel; the step to 5 gains the more.
      {"none fits: PySR's rule among the rows that do not cancel",
       {izmjeren(1, 100, 0.8, 1), izmjeren(5, 10, 0.1, 3), izmjeren(9, 9, 0.09, 5),
        izmjeren(40, 1e-3, 1e-3, 1e4)},
       1},
      {"a row equal to the derivative beats every approximation",
       {izmjeren(1, 13.9, 0.76, 1), izmjeren(19, 8.7e-6, 3.4e-4, 73),
        izmjeren(25, 1e-27, 1e-14, 2, true), izmjeren(31, 1e-28, 1e-14, 2, true)},
       2},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    EXPECT_EQ(PreporucenaFronte(s.redovi), s.preporucena);
  }
}

class FrontaIzlazTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
    DonjaGranica = -1;
    GornjaGranica = 1;
    TekstFunkcije = "x^3+x^2+x";
    ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  }
  // Offers the tree scored as the search scores it.
  void ponudi(Cvor* stablo) {
    Jedinka j(stablo);
    fronta.ponudi(j.korijen, j.dobrota);
  }
  // A front of the derivative 1+2x+3x^2: rough shapes, one with constants
  // to tune, the exact one, and a larger one no better.
  void napuni() {
    ponudi(x());
    ponudi(op("*", {k("3.500000"), op("*", {x(), x()})}));
    ponudi(op("+", {op("*", {k("2.900000"), op("*", {x(), x()})}), x()}));
    ponudi(op("+", {op("+", {k("1.000000"), op("*", {k("2.000000"), x()})}),
                    op("*", {k("3.000000"), op("*", {x(), x()})})}));
    ponudi(op("+", {op("+", {op("-", {k("1.000000"), op("-", {x(), x()})}),
                             op("*", {k("2.000000"), x()})}),
                    op("*", {k("3.000000"), op("*", {x(), x()})})}));
  }
  Fronta fronta;
  PrivremeniDirektorij dir;
};

// Every row: its figures are those of its very text, its score by
// interval means falls strictly with size, one is recommended, each is
// compared with the exact derivative; the exact shape is found equal.
TEST_F(FrontaIzlazTest, ARowsKaznaIsTheFitnessOfItsPrintedText) {
  napuni();
  const std::vector<RedakFronte> r = RedoviFronte(fronta.nedominirani());
  ASSERT_EQ(r.size(), 4u);
  int preporucenih = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(r[i].formula);
    EXPECT_EQ(r[i].kazna, KaznaPrekoEvaluatora(r[i].formula));
    EXPECT_EQ(r[i].srednje, SrednjePrekoEvaluatora(r[i].formula));
    EXPECT_NE(r[i].ocjena, "");
    preporucenih += r[i].preporucena;
    if (i > 0) {
      EXPECT_GT(r[i].cvorova, r[i - 1].cvorova);
      EXPECT_LT(r[i].srednje, r[i - 1].srednje);
    }
  }
  EXPECT_EQ(preporucenih, 1);
  EXPECT_EQ(r[0].formula, "x");
  // The constant of 2.9*x^2+x tuned towards the best parabola of that shape.
  EXPECT_EQ(r[2].formula.find("2.9*"), std::string::npos) << r[2].formula;
  EXPECT_LT(r[2].srednje, SrednjePrekoEvaluatora("2.9*x^2+x"));
  EXPECT_EQ(r[3].formula, "1+2*x+3*x^2");
  EXPECT_EQ(r[3].ocjena, " (jednako)");
  EXPECT_TRUE(r[3].jednako);
  EXPECT_TRUE(r[3].preporucena);
}

// The issue a user meets: a longer approximation beats the exact derivative
// on the described Kazna (it bends towards the quotients' own error), and
// PySR's rule on that Kazna would recommend it. By interval means the exact
// row is at the rounding level and is the one recommended.
TEST_F(FrontaIzlazTest, TheRowEqualToTheDerivativeIsRecommended) {
  // x^3+x^2+x: each quotient is f' at the midpoint plus h^2/4 = 1e-4.
  Cvor* tocno = op("+", {op("+", {k("1.000000"), op("*", {k("2.000000"), x()})}),
                         op("*", {k("3.000000"), op("*", {x(), x()})})});
  Cvor* blizu =
      op("+",
         {op("+", {op("sin", {op("-", {x(), x()})}), k("1.000100")}),
          op("+", {op("*", {k("2.000000"), x()}), op("*", {k("3.000000"), op("*", {x(), x()})})})});
  ponudi(x());
  ponudi(tocno);
  ponudi(blizu);
  const std::vector<Fronta::Clan> c = fronta.nedominirani();
  ASSERT_EQ(c.size(), 3u);
  ASSERT_LT(c[2].dobrota, 1e-3 * c[1].dobrota);
  const std::vector<RedakFronte> r = RedoviFronte(c);
  ASSERT_FALSE(r.empty());
  std::size_t p = r.size();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].preporucena) p = i;
  ASSERT_LT(p, r.size());
  EXPECT_EQ(r[p].formula, "1+2*x+3*x^2");
  EXPECT_EQ(r[p].ocjena, " (jednako)");
  EXPECT_LE(r[p].srednje, PragSrednjih);
  EXPECT_GT(r[p].kazna, KaznaPrekoEvaluatora("1.0001+2*x+3*x^2"));
}

// A row that equals the derivative through an identity algebra misses is
// found equal by numbers, says so, and is recommended; the file marks it.
TEST_F(FrontaIzlazTest, ARowEqualByNumbersSaysSoAndIsRecommended) {
  DonjaGranica = 0;
  GornjaGranica = 3;
  TekstFunkcije = "sin(x)^2";
  ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  ponudi(x());
  ponudi(op("sin", {op("*", {k("2.000000"), x()})}));
  IzlazFronte(fronta);
  EXPECT_NE(konzola.zapis.find("  sin(2*x) (jednako, numericki)  <- preporucena\n"),
            std::string::npos)
      << konzola.zapis;
  EXPECT_NE(dir.procitaj("Fronta").find("\tsin(2*x)\tjednako\tpreporucena\n"), std::string::npos)
      << dir.procitaj("Fronta");
}

// Where the derivative is odd over a symmetric interval, the tuned constant
// term of c0+c1*x comes out as noise (1.5e-7 here, 1e-17 elsewhere): the row is
// shown without it, scored as shown. A one-node row that is a constant
// near 0 is no row.
TEST_F(FrontaIzlazTest, NoiseConstantsAndConstantsNearZeroAreNotShown) {
  TekstFunkcije = "cos(x)";
  ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  ponudi(k("0.0000000000000000000000000000000429402"));
  ponudi(op("+", {k("0.500000"), op("*", {k("-0.900000"), x()})}));
  const std::vector<RedakFronte> r = RedoviFronte(fronta.nedominirani());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].formula.find("e-"), std::string::npos) << r[0].formula;
  EXPECT_EQ(r[0].formula.find('+'), std::string::npos) << r[0].formula;
  EXPECT_EQ(r[0].kazna, KaznaPrekoEvaluatora(r[0].formula));
  EXPECT_EQ(r[0].srednje, SrednjePrekoEvaluatora(r[0].formula));
}

// A row equal to the derivative that is 0/0 at a point of the interval,
// where the derivative is 0, is shown in a writing that is not, equal to
// it by algebra and scored as written.
TEST_F(FrontaIzlazTest, ARowEqualToTheDerivativeIsShownInItsSimplestSoundWriting) {
  DonjaGranica = -2;
  GornjaGranica = 2;
  TekstFunkcije = "1/(1+x^2)";
  ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  auto kub = [&] { return op("*", {x(), op("*", {x(), x()})}); };
  ponudi(
      op("/", {op("*", {k("-2.000000"), kub()}), op("^", {op("+", {x(), kub()}), k("2.000000")})}));
  const std::vector<RedakFronte> r = RedoviFronte(fronta.nedominirani());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].formula, "-2*x/(1+x^2)^2");
  EXPECT_EQ(r[0].ocjena, " (jednako)");
  EXPECT_EQ(r[0].srednje, SrednjePrekoEvaluatora(r[0].formula));
  EXPECT_TRUE(r[0].preporucena);
}

// A fitted row whose constants only the algebra folds into one: the
// folded numbers snap, and the row is the derivative by algebra.
TEST_F(FrontaIzlazTest, AFittedRowsFoldedNumbersSnap) {
  DonjaGranica = 0;
  GornjaGranica = 1;
  TekstFunkcije = "x^2";
  ASSERT_EQ(parsiraj(TekstFunkcije), PARSIRAJ_USPJEH);
  ponudi(op("+", {k("-1.0806046117362795"),
                  op("*", {k("0.39999999999999997"),
                           op("*", {op("+", {op("cos", {k("-1.000000")}), x()}), k("5.000000")})})}));
  const std::vector<RedakFronte> r = RedoviFronte(fronta.nedominirani());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].formula, "2*x");
  EXPECT_EQ(r[0].ocjena, " (jednako)");
  EXPECT_EQ(r[0].srednje, SrednjePrekoEvaluatora("2*x"));
}

// The rows on the screen below the result block, and the file: one line a
// row, tab-separated, both figures read back exactly those of the formula.
TEST_F(FrontaIzlazTest, WritesTheRowsAndTheFileFronta) {
  dir.zapisi("Fronta", std::string(5000, 'z') + "\n");
  napuni();
  IzlazFronte(fronta);
  EXPECT_EQ(konzola.zapis.rfind("\x1b[2KFronta (najmanja Kazna za broj cvorova):\n", 0), 0u)
      << konzola.zapis;
  EXPECT_NE(
      konzola.zapis.find(
          "\x1b[2KCvorova:    1  Kazna: " + formatiraj("%-12.6g", KaznaPrekoEvaluatora("x")) +
          "  Srednje: " + formatiraj("%-12.6g", SrednjePrekoEvaluatora("x")) + "  x (najvece "),
      std::string::npos)
      << konzola.zapis;
  EXPECT_NE(konzola.zapis.find("1+2*x+3*x^2 (jednako)  <- preporucena\n"), std::string::npos);
  std::istringstream f(dir.procitaj("Fronta"));
  std::string linija;
  int redaka = 0, preporucenih = 0, jednakih = 0;
  while (std::getline(f, linija)) {
    ++redaka;
    std::vector<std::string> polja;
    std::istringstream l(linija);
    for (std::string p; std::getline(l, p, '\t');) polja.push_back(p);
    ASSERT_GE(polja.size(), 4u) << linija;
    ASSERT_LE(polja.size(), 6u) << linija;
    EXPECT_GT(std::strtoul(polja[0].c_str(), nullptr, 10), 0u);
    EXPECT_EQ(std::strtod(polja[1].c_str(), nullptr), KaznaPrekoEvaluatora(polja[3])) << linija;
    EXPECT_EQ(std::strtod(polja[2].c_str(), nullptr), SrednjePrekoEvaluatora(polja[3])) << linija;
    std::size_t i = 4;
    if (i < polja.size() && polja[i] == "jednako") ++jednakih, ++i;
    if (i < polja.size() && polja[i] == "preporucena") ++preporucenih, ++i;
    EXPECT_EQ(i, polja.size()) << linija;
  }
  EXPECT_EQ(redaka, 4);
  EXPECT_EQ(preporucenih, 1);
  EXPECT_EQ(jednakih, 1);
  EXPECT_FALSE(dir.postoji("Fronta.novi"));
}

// Of more rows than are shown: the smallest, the most accurate, the
// recommended, then the greatest gains per node; all of eight or fewer.
TEST(OdaberiRetkeFronte, KeepsTheEndsTheRecommendedAndTheGreatestGains) {
  // Gains per node over the row before: 5 ln 2 at index 4, 3 ln 2 at 7,
  // 2 ln 2 at 2 and 9, ln 2 elsewhere (index 1 over two nodes: ln 2 / 2).
  std::vector<RedakFronte> r;
  const int koraci[] = {0, 1, 2, 1, 5, 1, 1, 3, 1, 2, 1};
  double kazna = 1e6;
  std::size_t cvorova = 1;
  for (std::size_t i = 0; i < std::size(koraci); ++i) {
    kazna /= std::pow(2.0, koraci[i]);
    cvorova += i == 1 ? 2 : 1;
    r.push_back(red(cvorova, kazna));
  }
  ASSERT_EQ(PreporucenaFronte(r), 10u);  // only the last is within 1.5 times the best
  EXPECT_EQ(OdaberiRetkeFronte(r), (std::vector<std::size_t>{0, 2, 3, 4, 5, 7, 9, 10}));
  r.resize(8);
  EXPECT_EQ(OdaberiRetkeFronte(r), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The recommended one is kept even when its gain is small: the last two
  // within the range, the step to the last the smaller.
  r = {red(1, 1e6), red(2, 1e5), red(3, 1e4), red(4, 1e3), red(5, 1e2),
       red(6, 10),  red(7, 5),   red(8, 1.2), red(9, 1.1), red(10, 1.0)};
  ASSERT_EQ(PreporucenaFronte(r), 7u);
  const std::vector<std::size_t> u = OdaberiRetkeFronte(r);
  EXPECT_EQ(u.size(), MAKS_REDAKA_FRONTE);
  EXPECT_EQ(u.front(), 0u);
  EXPECT_EQ(u.back(), 9u);
  EXPECT_NE(std::find(u.begin(), u.end(), 7u), u.end());
}

// An interrupt during the end leaves the rest out at once; the file is
// still written whole, empty.
TEST_F(FrontaIzlazTest, AnInterruptEndsTheWorkAtOnce) {
  napuni();
  prekidZatrazen = 1;
  IzlazFronte(fronta);
  prekidZatrazen = 0;
  EXPECT_EQ(konzola.zapis, "");
  EXPECT_TRUE(dir.postoji("Fronta"));
  EXPECT_EQ(dir.procitaj("Fronta"), "");
}

}  // namespace
