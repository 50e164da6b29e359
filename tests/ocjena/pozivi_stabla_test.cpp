/*
 * Checks the direct writer PoziviStabla against the translator: both turn the same tree into call
 * text, one from the nodes and the other from ToStr(), and the two texts must be equal. Trees the
 * direct writer refuses are tested apart, first for the refusal itself and then, through Jedinka,
 * for the fitness they still get.
 */
#include "ocjena/pozivi_stabla.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "evaluator/pozivi.h"
#include "evolution/jedinka.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

// Random trees drawn per builder and depth budget.
constexpr int STABALA_PO_DUBINI = 40;

class PoziviStablaTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  }
  // What the translator makes of the evaluator form.
  std::string prijevod(const Cvor* n) {
    std::string pozivi;
    // A result of -1 means the whole text was translated. ASSERT_EQ cannot stand here, since it
    // returns void.
    EXPECT_EQ(prevoditelj.uPozive(n->ToStr(), pozivi), -1) << n->ToStr();
    return pozivi;
  }
  // Takes ownership of n and deletes it, so each call needs a fresh tree. The checks are
  // non-fatal, so the delete is reached after a mismatch too.
  void provjeri(Cvor* n) {
    std::string izravno;
    EXPECT_TRUE(PoziviStabla(n, izravno)) << n->ToStr();
    EXPECT_EQ(izravno, prijevod(n)) << n->ToStr();
    delete n;
  }
  // Wraps x from the inside out: lanac("sin", 2) is sin of sin of x, with x two levels below the
  // root.
  Cvor* lanac(const char* ime, int duljina) {
    Cvor* n = x();
    for (int i = 0; i < duljina; ++i) n = op(ime, {n});
    return n;
  }

  Prevoditelj prevoditelj;
};

TEST_F(PoziviStablaTest, EveryKindWritesWhatTheTranslatorMakes) {
  // Hides the global pool of the same name within this test.
  const char* const konstante[] = {"-12.160611",  "0.000000", "-0.000000", "99.999999",
                                   "-100.000000", "5.",       ".5",        "-.5"};
  for (const VrstaCvora& v : operatori) {
    for (const char* c : konstante) {
      if (v.brojOperanada == 1) {
        provjeri(op(v.naziv.c_str(), {k(c)}));
      } else {
        provjeri(op(v.naziv.c_str(), {k(c), x()}));
        provjeri(op(v.naziv.c_str(), {x(), k(c)}));
      }
    }
  }
  for (const char* c : konstante) provjeri(k(c));
  provjeri(x());
}

TEST_F(PoziviStablaTest, RandomTreesWriteWhatTheTranslatorMakes) {
  for (int d = 0; d <= MAKS_DUBINA; ++d)
    for (int i = 0; i < STABALA_PO_DUBINI; ++i) {
      provjeri(grow(d));
      provjeri(full(d));
    }
  EXPECT_EQ(konstante.size(), MAKS_KONSTANTI) << "the pool should be full, its picks drawn too";
}

TEST_F(PoziviStablaTest, UnknownKindsAndDeepTreesAreLeftToTheTranslator) {
  struct Slucaj {
    const char* opis;
    Cvor* stablo;
  } slucajevi[] = {
      {"an exponent", k("1e5")}, {"a double sign", op("+", {x(), k("--5")})},
      {"a plus sign", k("+5")},  {"two points", k("1.2.3")},
      {"no digits", k("-.")},    {"a chain deeper than the direct writer goes", lanac("sin", 100)},
  };
  for (const Slucaj& s : slucajevi) {
    std::string pozivi;
    EXPECT_FALSE(PoziviStabla(s.stablo, pozivi)) << s.opis;
    delete s.stablo;
  }
}

TEST_F(PoziviStablaTest, TreesLeftToTheTranslatorAreStillScored) {
  std::vector<double> xs;
  for (int i = 0; i < 100; ++i) xs.push_back(-1 + 0.02 * i);
  postaviUzorak(xs, [](double v) { return 3 * v * v + 2 * v + 1; });

  Jedinka eksponent(op("*", {k("1e1"), x()}));
  Jedinka decimalno(op("*", {k("10.000000"), x()}));
  // Exact equality is due: 1e1 and 10.000000 both read as exactly 10.
  EXPECT_EQ(eksponent.dobrota, decimalno.dobrota);

  Jedinka duboko(lanac("cos", 100));
  double ocekivano = 0;
  for (const Tocka& t : uzorak) {
    double v = t.x;
    for (int i = 0; i < 100; ++i) v = std::cos(v);
    // One point costs at most 1e4, so a sample of 100 refused points below totals 1e6.
    ocekivano += std::min((t.y - v) * (t.y - v), 1e4);
  }
  EXPECT_DOUBLE_EQ(duboko.dobrota, ocekivano);

  Jedinka odbijeno(lanac("sin", 2500));
  EXPECT_EQ(odbijeno.dobrota, 1e4 * 100) << "the translator refuses a text nested this deep";
}

}  // namespace
