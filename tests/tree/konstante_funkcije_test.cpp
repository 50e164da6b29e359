#include "tree/konstante_funkcije.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "podrska/podrska.h"
#include "tree/vrsta_cvora.h"

namespace {

using Tekstovi = std::vector<std::string>;

// f's constants that are not whole, with -c, c-1 and 2c where those are not
// whole either, once each; the digits of a name and whole constants are
// not among them.
TEST(KonstanteFunkcije, AreTheConstantsOfTheTextThatAreNotWholeWithTheirCompanions) {
  const struct {
    const char* f;
    Tekstovi k;
  } slucajevi[] = {
      {"0.3*x*sin(6.283185307179586*x)",
       {"0.3", "-0.3", "-0.7", "0.6", "6.283185307179586", "-6.283185307179586",
        "5.283185307179586", "12.566370614359172"}},
      {"exp(-0.3*x^2)", {"0.3", "-0.3", "-0.7", "0.6"}},
      {"x^0.4", {"0.4", "-0.4", "-0.6", "0.8"}},
      {"sin(1.5*x)+cos(.5*x)+1.5", {"1.5", "-1.5", "0.5", "-0.5"}},
      {"x^6+x^5+2*x+10", {}},
      {"log10(x)+x2", {}},
      {"2.5e-1*x", {"0.25", "-0.25", "-0.75", "0.5"}},
  };
  for (const auto& s : slucajevi) EXPECT_EQ(KonstanteFunkcije(s.f), s.k) << s.f;
}

// Each text reads back to its every bit, in digits and a point only, as a
// tree's constants are written.
TEST(KonstanteFunkcije, ReadBackToTheirBits) {
  for (const std::string& t : KonstanteFunkcije("0.1*x+sin(0.7*x)+x^1.1+1e-7*x"))
    EXPECT_EQ(t.find_first_not_of("-0123456789."), std::string::npos) << t;
  const Tekstovi k = KonstanteFunkcije("x^0.1");
  ASSERT_EQ(k.size(), 4u);
  const double c = 0.1;
  const double tocne[] = {c, -c, c - 1, 2 * c};
  for (std::size_t i = 0; i < k.size(); ++i)
    EXPECT_EQ(std::strtod(k[i].c_str(), nullptr), tocne[i]) << k[i];
}

// The factors a derivative's coefficients hold of f: each magnitude once,
// then each pair, its text in the constants' own digits and its value the
// evaluator's of that text.
TEST(CinioceFunkcije, AreFsConstantsAndTheirProductsByTwo) {
  const struct {
    const char* f;
    Tekstovi tekstovi;
  } slucajevi[] = {
      {"0.3*x*sin(6.283185307179586*x)",
       {"0.3", "6.283185307179586", "0.3*0.3", "0.3*6.283185307179586",
        "6.283185307179586*6.283185307179586"}},
      {"exp(-0.3*x^2)+0.3", {"0.3", "0.3*0.3"}},
      {"0.45*x*sin(1.7*x)-x^2.5",
       {"0.45", "1.7", "2.5", "0.45*0.45", "0.45*1.7", "0.45*2.5", "1.7*1.7", "1.7*2.5",
        "2.5*2.5"}},
      {"x^6+x^5+2*x+10", {}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    Tekstovi tekstovi;
    for (const CinilacFunkcije& c : CinioceFunkcije(s.f)) {
      tekstovi.push_back(c.tekst);
      const std::size_t puta = c.tekst.find('*');
      const double v = puta == std::string::npos
                           ? std::strtod(c.tekst.c_str(), nullptr)
                           : std::strtod(c.tekst.c_str(), nullptr) *
                                 std::strtod(c.tekst.c_str() + puta + 1, nullptr);
      EXPECT_EQ(c.vrijednost, v) << c.tekst;
    }
    EXPECT_EQ(tekstovi, s.tekstovi);
  }
}

class KonstanteFunkcijeUVucenju : public NagibarTest {};

// With whole constants, a further draw below one half takes one of f's
// constants, by the next draw; otherwise the whole one stands. Without
// whole constants, or without constants of f, no further draw is made.
TEST_F(KonstanteFunkcijeUVucenju, HalfTheConstantsDrawnAreFsOwn) {
  constexpr int DRAW_AT_07 = 1503238553;
  constexpr int POLA = GENERATOR_MAKS / 2;
  const std::vector<std::string> izFunkcije = {"0.3", "-0.3", "6.283185307179586"};
  generator.dodaj({DRAW_AT_07, 0, POLA - 1, 5});
  EXPECT_EQ(rndKonst({5, &izFunkcije})->oblik, "6.283185307179586");
  generator.dodaj({DRAW_AT_07, 0, POLA + 1});
  EXPECT_EQ(rndKonst({5, &izFunkcije})->oblik, "-5.000000");
  EXPECT_EQ(generator.brojVucenja, 7);
  generator.dodaj({DRAW_AT_07, 0});
  EXPECT_EQ(rndKonst({0, &izFunkcije})->oblik, "-100.000000");
  EXPECT_EQ(generator.brojVucenja, 9);
  // An f without such constants: whole constants, draw for draw.
  const std::vector<std::string> nijedna;
  generator.dodaj({DRAW_AT_07, 0});
  EXPECT_EQ(rndKonst({5, &nijedna})->oblik, "-5.000000");
  EXPECT_EQ(generator.brojVucenja, 11);
}

}  // namespace
