#include "ocjena/koeficijenti.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/vrednovanje.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"
#include "tree/gradivo_funkcije.h"
#include "tree/konstante_funkcije.h"
#include "tree/prijenos.h"
#include "tree/vrsta_cvora.h"

namespace {

std::uint64_t bitovi(double d) { return std::bit_cast<std::uint64_t>(d); }

class KoeficijentiTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    vrsta.poSrednjima = true;
    vrsta.linearni = true;
  }
  void TearDown() override {
    aktivnaFronta = nullptr;
    NagibarTest::TearDown();
  }
  // The kind of search that fits: by interval means, its terms' coefficients.
  VrstaPretrage vrsta;
  Cvor* kv(Cvor* c) { return op("^", {c, k("2.000000")}); }
  // The tree fitted to the rounding level, its formula scoring as its text
  // does, to the bit, and its coefficients the given ones to rounding.
  void naRaziniSKoeficijentima(Cvor* t, const std::vector<double>& tocni) {
    EXPECT_LE(DobrotaLinearnog(t, vrsta), PragSrednjih);
    Cvor* formula = LinearnoStablo(t, vrsta);
    EXPECT_EQ(bitovi(SrednjePrekoEvaluatora(formula->ToStr())), bitovi(DobrotaLinearnog(t, vrsta)))
        << formula->ToStr();
    Pusti(formula);
    std::vector<double> koef;
    ASSERT_TRUE(Koeficijenti(t, vrsta, koef));
    ASSERT_EQ(koef.size(), tocni.size());
    for (std::size_t i = 0; i < koef.size(); ++i) EXPECT_NEAR(koef[i], tocni[i], 1e-9) << i;
  }
};

// The score a search gives a tree is the score of the formula it hands on,
// to the bit, through the evaluator on the formula's text: random trees over
// samples where candidates fail at some steps (ln left of 0, division), terms under one or two
// differences, constant terms that c0 already covers, and a tree of more
// terms than are fitted one by one.
TEST_F(KoeficijentiTest, TheScoreIsThatOfTheFormulaWithItsCoefficientsWrittenIn) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  const struct {
    const char* f;
    double a, b;
  } uzorci[] = {{"x^3+x^2+x", -1, 1}, {"exp(x)*sin(x)", 0, 3}, {"x*log(x)", 0.5, 3}};
  vrsta.dubina = 5;
  int kostura = 0, kvocijenata = 0, kvadrata = 0;
  PrimljeneKonstante primljene;
  // Trees built here take their operators from the table of all of them,
  // which another process does not index: only drawn trees are sent.
  auto provjeri = [&](Jedinka& j, bool posalji) {
    Cvor* formula = LinearnoStablo(j.korijen, vrsta);
    OblikStabla(j.korijen);
    OblikStabla(formula);
    EXPECT_EQ(CvorovaLinearnog(j.korijen, vrsta), formula->velicina);
    std::size_t dodanih = 0;
    const double d = DobrotaLinearnog(j.korijen, vrsta, &dodanih);
    EXPECT_EQ(j.korijen->velicina + dodanih, formula->velicina);
    // Fitted over the square, the formula c0 + (c' + ...) / D' has D ^ 2 for D'.
    const Cvor* d2 = formula->djeca.size() == 2 && formula->djeca[1]->djeca.size() == 2
                         ? formula->djeca[1]->djeca[1]
                         : nullptr;
    const ClanoviStabla c = Clanovi(j.korijen, vrsta);
    kvadrata += c.nazivnik && d2 && d2->djeca.size() == 2 &&
                d2->djeca[0]->ToStr() == c.nazivnik->ToStr() && d2->ToStr() != c.nazivnik->ToStr();
    EXPECT_EQ(bitovi(j.dobrota), bitovi(d)) << j.ToStr();
    EXPECT_EQ(bitovi(DobrotaSrednjihStabla(formula)), bitovi(d)) << formula->ToStr();
    // As another process of the program reads it.
    Cvor* procitana = posalji ? ProcitajStablo(ZapisiStablo(formula), primljene) : formula;
    EXPECT_NE(procitana, nullptr) << ZapisiStablo(formula);
    if (procitana) {
      EXPECT_EQ(bitovi(DobrotaSrednjihStabla(procitana)), bitovi(d)) << ZapisiStablo(formula);
      if (posalji) Pusti(procitana);
    }
    Pusti(formula);
  };
  for (const auto& u : uzorci) {
    SCOPED_TRACE(u.f);
    uzorakOd(u.f, u.a, u.b);
    // Both ways of fitting: over the root's sums, and a quotient at the
    // root over its denominator.
    for (bool nazivnik : {false, true}) {
      vrsta.nazivnik = nazivnik;
      for (int i = 0; i < 300; ++i) {
        Jedinka j(vrsta);
        const ClanoviStabla c = Clanovi(j.korijen, vrsta);
        kostura += c.clanovi.size() > 2;
        kvocijenata += c.nazivnik != nullptr;
        provjeri(j, true);
      }
    }
    vrsta.nazivnik = false;
    // Nine terms, one more than are fitted one by one: c0 + c1 * the sum.
    // The random trees filled the pool of constants: emptied, with no tree
    // left that points into it, so that the constants below fit.
    konstante.erase(konstante.begin() + 1, konstante.end());
    Cvor* zbroj = x();
    for (int i = 0; i < 8; ++i)
      zbroj = op(i % 2 ? "+" : "-", {zbroj, op("sin", {op("*", {k("2.000000"), x()})})});
    const ClanoviStabla c = Clanovi(zbroj, vrsta);
    EXPECT_TRUE(c.cijeloStablo);
    ASSERT_EQ(c.clanovi.size(), 1u);
    EXPECT_EQ(c.clanovi[0], zbroj);
    Jedinka j(zbroj, vrsta);
    provjeri(j, false);
  }
  EXPECT_GT(kostura, 0) << "no tree of several terms";
  EXPECT_GT(kvocijenata, 0) << "no quotient at a root";
  EXPECT_GT(kvadrata, 0) << "no quotient over the square of its denominator";
}

// Trees that hold f's own subexpressions, as a fitting search draws them,
// score as the formula they hand on does through the evaluator, to the bit,
// here and as another process reads it; x times exp(-x^2/2) is the
// derivative of that f, its factor -1.
TEST_F(KoeficijentiTest, TreesWithFsSubexpressionsScoreAsTheirTexts) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  const struct {
    const char* f;
    double a, b;
  } uzorci[] = {{"exp(-x^2/2)", -1, 1}, {"exp(x)/(2+cos(x))", 0, 1}, {"sin(x)+sin(x+x^2)", -1, 1}};
  vrsta.dubina = 5;
  PrimljeneKonstante primljene;
  for (const auto& u : uzorci) {
    SCOPED_TRACE(u.f);
    uzorakOd(u.f, u.a, u.b);
    vrsta.gradivo = GradivoFunkcije(u.f);
    ASSERT_FALSE(vrsta.gradivo.stabla.empty());
    const std::string cijela = vrsta.gradivo.stabla.back()->ToStr();
    int sGradivom = 0;
    for (int i = 0; i < 300; ++i) {
      Jedinka j(vrsta);
      Cvor* formula = LinearnoStablo(j.korijen, vrsta);
      sGradivom += j.korijen->ToStr().find(cijela) != std::string::npos;
      EXPECT_EQ(bitovi(j.dobrota), bitovi(DobrotaSrednjihStabla(formula))) << formula->ToStr();
      Cvor* procitana = ProcitajStablo(ZapisiStablo(formula), primljene);
      ASSERT_NE(procitana, nullptr) << ZapisiStablo(formula);
      EXPECT_EQ(bitovi(DobrotaSrednjihStabla(procitana)), bitovi(j.dobrota)) << formula->ToStr();
      Pusti(procitana);
      Pusti(formula);
    }
    EXPECT_GT(sGradivom, 0) << "no random tree holds f whole";
    konstante.erase(konstante.begin() + 1, konstante.end());
  }
  uzorakOd("exp(-x^2/2)", -1, 1);
  vrsta.gradivo = GradivoFunkcije("exp(-x^2/2)");
  Cvor* t = op("*", {x(), new Cvor(vrsta.gradivo.stabla.back())});
  naRaziniSKoeficijentima(t, {0, -1});
  Pusti(t);
}

// Right terms with wrong factors become the derivative to rounding: a sum of
// powers, exp*sin's two products, a quotient's two parts under a difference,
// and a single term (c0 + c1*t). Each factor written in is the true one to
// rounding; the term that c0 covers gets 0, and so do terms beside the right
// ones that would only fit the quotients' noise (2^x and cos(x) next to
// powers, which they otherwise pull 1e-8 off).
TEST_F(KoeficijentiTest, TheRightTermsWithWrongFactorsScoreAtTheRoundingLevel) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "exp"});
  auto pot = [&](const char* n) { return op("^", {x(), k(n)}); };
  auto nazivnik = [&] { return op("^", {op("+", {k("1.000000"), kv(x())}), k("-2.000000")}); };
  const struct {
    const char* f;
    double a, b;
    std::function<Cvor*()> stablo;
    std::vector<double> koeficijenti;  // c0, then each term's factor as written
  } slucajevi[] = {
      {"x^6+x^5+x^4+x^3+x^2+x",
       -1,
       1,
       [&] {
         return op("+", {op("+", {op("+", {pot("5.000000"), pot("4.000000")}),
                                  op("+", {pot("3.000000"), kv(x())})}),
                         op("+", {x(), k("1.000000")})});
       },
       {1, 6, 5, 4, 3, 2, 0}},
      {"x^6+x^5+x^4+x^3+x^2+x",
       -1,
       1,
       [&] {
         return op("+",
                   {op("+", {op("+", {pot("5.000000"), pot("4.000000")}),
                             op("+", {pot("3.000000"), op("*", {x(), x()})})}),
                    op("+", {x(), op("+", {op("^", {k("2.000000"), x()}), op("cos", {x()})})})});
       },
       {1, 6, 5, 4, 3, 2, 0, 0}},
      {"exp(x)*sin(x)",
       0,
       2,
       [&] {
         return op("-", {op("*", {op("exp", {x()}), op("sin", {x()})}),
                         op("*", {op("cos", {x()}), op("exp", {x()})})});
       },
       {0, 1, -1}},
      {"x/(1+x^2)",
       0,
       3,
       [&] {
         return op("+", {nazivnik(), op("*", {kv(x()), nazivnik()})});
       },
       {0, 1, -1}},
      {"3*sin(x)^2+x",
       0,
       3,
       [&] {
         return op("sin", {op("*", {k("2.000000"), x()})});
       },
       {1, 3}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.f);
    uzorakOd(c.f, c.a, c.b);
    Cvor* t = c.stablo();
    EXPECT_GT(DobrotaSrednjihStabla(t), 1e-3) << "the factors are wrong as written";
    naRaziniSKoeficijentima(t, c.koeficijenti);
    Jedinka j(t, vrsta);
    EXPECT_TRUE(DosegnutCilj(j.dobrota, vrsta));
  }
  // A fit at the level but not far below it ends no run of such a search.
  EXPECT_FALSE(DosegnutCilj(PragSrednjih, vrsta));
  EXPECT_TRUE(DosegnutCilj(OMJER_CILJA_LINEARNIH * PragSrednjih, vrsta));
  vrsta.linearni = false;
  EXPECT_TRUE(DosegnutCilj(PragSrednjih, vrsta));
}

// Drawn among the constants, f's own hold its derivative's terms: the fit
// then finds the outer factors (0.3 and 0.6*pi for 0.3*x*sin(2*pi*x), -0.6
// for exp(-0.3*x^2), 0.4 for x^0.4), and the formula with f's constants and
// the fitted factors written in scores as its text, to the bit.
TEST_F(KoeficijentiTest, FsOwnConstantsHoldTheTermsOfItsDerivative) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "exp"});
  const double pi = std::acos(-1.0);
  const struct {
    const char* f;
    double a, b;
    std::function<Cvor*(const std::vector<std::string>&)> stablo;
    std::vector<double> koeficijenti;
  } slucajevi[] = {
      {"0.3*x*sin(6.283185307179586*x)",
       -1,
       1,
       [&](const std::vector<std::string>& c) {
         return op("+", {op("sin", {op("*", {k(c[4].c_str()), x()})}),
                         op("*", {x(), op("cos", {op("*", {x(), k(c[4].c_str())})})})});
       },
       {0, 0.3, 0.6 * pi}},
      {"exp(-0.3*x^2)",
       -2,
       2,
       [&](const std::vector<std::string>& c) {
         return op("*", {x(), op("exp", {op("*", {k(c[1].c_str()), op("*", {x(), x()})})})});
       },
       {0, -0.6}},
      {"x^0.4",
       1,
       4,
       [&](const std::vector<std::string>& c) {
         return op("^", {x(), k(c[2].c_str())});
       },
       {0, 0.4}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.f);
    uzorakOd(c.f, c.a, c.b);
    Cvor* t = c.stablo(KonstanteFunkcije(c.f));
    naRaziniSKoeficijentima(t, c.koeficijenti);
    Pusti(t);
  }
}

// Without + or * the coefficients cannot be written in: the tree is scored
// and handed on as it stands.
// A quotient at the root, in a search that fits so: its numerator's terms
// over its denominator, (1 - x^2) / (1 + x^2)^2 from (x^2 + 1) / ((1 + x^2)
// (1 + x^2)), c' the term 1's again and 0. Fitted over the root's sums
// instead, the same tree is c0 + c1 / (1 + x^2), far from the derivative.
TEST_F(KoeficijentiTest, AQuotientAtTheRootIsFittedOverItsDenominatorWhereTheSearchDoesSo) {
  omoguci({"+", "-", "*", "/", "^"});
  uzorakOd("x/(1+x^2)", 0, 3);
  Cvor* d = op("+", {k("1.000000"), op("*", {x(), x()})});
  Cvor* t = op("/", {op("+", {op("*", {x(), x()}), k("1.000000")}), op("*", {d, new Cvor(d)})});
  EXPECT_GT(DobrotaLinearnog(t, vrsta), 1e-3);
  vrsta.nazivnik = true;
  naRaziniSKoeficijentima(t, {0, -1, 1, 0});
  Pusti(t);
}

// The quotient rule puts a quotient's derivative over the square of its
// denominator: (x^2 + 1) / (1 + x^2), the denominator f's own, is fitted over
// (1 + x^2)^2 and is the derivative, its formula as long as the count says.
// Without ^ the square cannot be written, and the fit is over the
// denominator as it stands.
TEST_F(KoeficijentiTest, AQuotientIsFittedOverTheSquareOfItsDenominatorWhereThatFitsBetter) {
  vrsta.nazivnik = true;
  omoguci({"+", "-", "*", "/"});
  for (bool potencija : {false, true}) {
    SCOPED_TRACE(potencija);
    if (potencija) omoguci({"^"});
    uzorakOd("x/(1+x^2)", 0, 3);
    Cvor* t = op("/", {op("+", {op("*", {x(), x()}), k("1.000000")}),
                       op("+", {k("1.000000"), op("*", {x(), x()})})});
    Cvor* formula = LinearnoStablo(t, vrsta);
    OblikStabla(t);
    OblikStabla(formula);
    EXPECT_EQ(CvorovaLinearnog(t, vrsta), formula->velicina);
    Pusti(formula);
    if (potencija)
      naRaziniSKoeficijentima(t, {0, -1, 1, 0});
    else
      EXPECT_GT(DobrotaLinearnog(t, vrsta), 1e-3);
    Pusti(t);
  }
}

TEST_F(KoeficijentiTest, WithoutSumOrProductTheTreeStandsAsItIs) {
  omoguci({"-", "sin", "cos"});
  uzorakOd("sin(x)", 0, 3);
  Cvor* t = op("cos", {x()});
  std::vector<double> koef;
  EXPECT_FALSE(Koeficijenti(t, vrsta, koef));
  EXPECT_EQ(bitovi(DobrotaLinearnog(t, vrsta)), bitovi(DobrotaSrednjihStabla(t)));
  Cvor* f = LinearnoStablo(t, vrsta);
  EXPECT_EQ(f->ToStr(), t->ToStr());
  Pusti(f);
  Pusti(t);
}

// A search that fits coefficients keeps in its front the formulas it scored,
// each with its own score, and its run ends once one is the derivative.
TEST_F(KoeficijentiTest, ASearchKeepsItsFormulasInTheFrontAndStopsAtTheDerivative) {
  omoguci({"+", "-", "*", "/", "sin", "cos"});
  uzorakOd("3*sin(x)+x^2/2", 0, 3);
  vrsta.cijeleKonstante = 5;
  vrsta.dubina = 5;
  Fronta fronta;
  aktivnaFronta = &fronta;
  lazniSat.korakPoCitanju = 1e-3 * TIKOVA_U_SEKUNDI;
  Jedinka* najbolja = new Jedinka(vrsta);
  for (pokretanje = 0; pokretanje < 8 && !DosegnutCilj(najbolja->dobrota, vrsta); ++pokretanje)
    Evolucija(najbolja, vrsta);
  aktivnaFronta = nullptr;
  vrsta.cijeleKonstante = 0;
  EXPECT_TRUE(DosegnutCilj(najbolja->dobrota, vrsta)) << najbolja->ToStr();
  ASSERT_GT(fronta.velicina(), 0u);
  bool nasla = false;
  for (const Fronta::Clan& c : fronta.clanovi()) {
    EXPECT_EQ(bitovi(DobrotaSrednjihStabla(c.stablo)), bitovi(c.dobrota)) << c.stablo->ToStr();
    nasla = nasla || c.dobrota <= PragSrednjih;
  }
  EXPECT_TRUE(nasla);
  delete najbolja;
}

// A fit depends on its tree alone: a child that shares all but one term with
// its parent, fitted right after the parent (whose values, columns and
// solves the fit keeps buffers of), gets the coefficients and the score, to
// the bit, that it gets after an unrelated tree of more terms. The pairs fit
// at the rounding level (where terms are dropped one by one), over a
// quotient's denominator and its square, or with a term that fails at some
// points.
TEST_F(KoeficijentiTest, AChildsFitIsItsOwnWhateverWasFittedBefore) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  vrsta.nazivnik = true;
  auto kvx = [&] { return op("*", {x(), x()}); };
  auto d = [&] { return op("+", {k("1.000000"), kvx()}); };
  const struct {
    const char* f;
    double a, b;
    std::function<Cvor*()> roditelj, dijete;
  } slucajevi[] = {
      {"x^3+x^2+x", -1, 1,
       [&] {
         return op("+", {op("+", {kvx(), x()}), k("1.000000")});
       },
       [&] {
         return op("+", {op("+", {kvx(), x()}), op("*", {kvx(), x()})});
       }},
      {"x^3+x^2+x", -1, 1,
       [&] {
         return op("+", {op("+", {kvx(), x()}), k("1.000000")});
       },
       [&] {
         return op("-", {op("+", {kvx(), op("cos", {x()})}), k("1.000000")});
       }},
      {"x/(1+x^2)", 0, 3,
       [&] {
         return op("/", {op("+", {kvx(), k("1.000000")}), d()});
       },
       [&] {
         return op("/", {op("+", {kvx(), x()}), d()});
       }},
      {"x*log(x)", 0.5, 3,
       [&] {
         return op("+", {op("ln", {x()}), x()});
       },
       [&] {
         return op("+", {op("ln", {op("-", {x(), k("1.000000")})}), x()});
       }},
  };
  auto drugo = [&] {
    return op("+", {op("+", {op("sin", {x()}), op("exp", {x()})}),
                    op("-", {op("cos", {x()}), op("+", {kvx(), op("ln", {d()})})})});
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.f);
    uzorakOd(c.f, c.a, c.b);
    Cvor* r = c.roditelj();
    Cvor* t = c.dijete();
    Cvor* o = drugo();
    std::vector<double> prije, poslijeDrugog, poslijeRoditelja;
    ASSERT_TRUE(Koeficijenti(o, vrsta, prije));
    ASSERT_TRUE(Koeficijenti(t, vrsta, poslijeDrugog));
    DobrotaLinearnog(o, vrsta);
    const double dobrotaPoslijeDrugog = DobrotaLinearnog(t, vrsta);
    ASSERT_TRUE(Koeficijenti(r, vrsta, prije));
    ASSERT_TRUE(Koeficijenti(t, vrsta, poslijeRoditelja));
    DobrotaLinearnog(r, vrsta);
    EXPECT_EQ(bitovi(DobrotaLinearnog(t, vrsta)), bitovi(dobrotaPoslijeDrugog));
    ASSERT_EQ(poslijeRoditelja.size(), poslijeDrugog.size());
    for (std::size_t i = 0; i < poslijeDrugog.size(); ++i)
      EXPECT_EQ(bitovi(poslijeRoditelja[i]), bitovi(poslijeDrugog[i])) << i;
    Pusti(o);
    Pusti(t);
    Pusti(r);
  }
}

// The fit keeps each column's reflection, and the solves that drop terms at
// the rounding level start from it; in place, each solve starts from the
// beginning or from a state it kept itself, as before. The two give the same
// coefficients and scores to the bit: over random trees, each followed by a
// child with one term replaced (as a search fits them), and over the right
// terms of a derivative with random terms beside them, before, between or
// after, which the drops then take out from wherever they stand.
TEST_F(KoeficijentiTest, TheFitKeptColumnByColumnGivesTheBitsOfTheFitInPlace) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  vrsta.dubina = 4;
  int naRazini = 0, djece = 0;
  auto isto = [&](Cvor* t) {
    std::vector<double> uMjestu, poRazinama;
    PrilagodbaUMjestu(true);
    const bool a = Koeficijenti(t, vrsta, uMjestu);
    const double d = DobrotaLinearnog(t, vrsta);
    PrilagodbaUMjestu(false);
    EXPECT_EQ(Koeficijenti(t, vrsta, poRazinama), a) << t->ToStr();
    EXPECT_EQ(bitovi(DobrotaLinearnog(t, vrsta)), bitovi(d)) << t->ToStr();
    ASSERT_EQ(poRazinama.size(), uMjestu.size()) << t->ToStr();
    for (std::size_t i = 0; i < uMjestu.size(); ++i)
      EXPECT_EQ(bitovi(poRazinama[i]), bitovi(uMjestu[i])) << t->ToStr() << " " << i;
    naRazini += d <= PragSrednjih;
  };
  auto kvx = [&] { return op("*", {x(), x()}); };
  const struct {
    const char* f;
    double a, b;
    // The derivative's terms but a constant (c0 fits it), with wrong
    // factors: no constant is made here, where the random trees' constants
    // are drawn into the pool it would be.
    std::function<Cvor*()> prava;
  } uzorci[] = {
      {"x^3+x^2+x", -1, 1,
       [&] {
         return op("+", {kvx(), x()});
       }},
      {"exp(x)*sin(x)", 0, 2,
       [&] {
         return op("-", {op("*", {op("exp", {x()}), op("sin", {x()})}),
                         op("*", {op("cos", {x()}), op("exp", {x()})})});
       }},
  };
  for (const auto& u : uzorci) {
    SCOPED_TRACE(u.f);
    uzorakOd(u.f, u.a, u.b);
    for (bool nazivnik : {false, true}) {
      vrsta.nazivnik = nazivnik;
      for (int i = 0; i < 150; ++i) {
        Jedinka roditelj(vrsta), drugi(vrsta);
        isto(roditelj.korijen);
        const ClanoviStabla c = Clanovi(roditelj.korijen, vrsta);
        if (c.clanovi.size() >= 2) {
          Cvor* dijete =
              KopijaSCijepom(roditelj.korijen, c.clanovi[i % c.clanovi.size()], drugi.korijen);
          isto(dijete);
          Pusti(dijete);
          ++djece;
        }
        Cvor* prava = u.prava();
        Cvor* d = drugi.korijen;
        Cvor* sa[] = {
            op("+", {prava, Dijeli(d)}), op("-", {Dijeli(d), Dijeli(prava)}),
            op("+", {op("+", {Dijeli(prava->djeca[0]), Dijeli(d)}), Dijeli(prava->djeca[1])})};
        for (Cvor* t : sa) {
          isto(t);
          Pusti(t);
        }
      }
    }
  }
  vrsta.nazivnik = false;
  EXPECT_GT(djece, 100);
  EXPECT_GT(naRazini, 100) << "too few fits at the rounding level, where terms are dropped";
}

}  // namespace
