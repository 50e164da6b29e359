#include "ocjena/vrednovanje.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/krizanje.h"
#include "evolution/populacija.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/pozivi_stabla.h"
#include "ocjena/vrednovanje.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

std::uint64_t bitovi(double v) { return std::bit_cast<std::uint64_t>(v); }

// What the evaluator gives for a tree on its call text, and the fitness the
// scoring rule makes of it: the reference for the node-by-node evaluation.
struct Referenca {
  std::vector<double> v;
  std::vector<int> greske;
  double dobrota = 0;
};

Referenca poPozivima(const Cvor* korijen) {
  static Evaluator evaluator;
  std::string pozivi;
  if (PoziviStabla(korijen, pozivi))
    evaluator.ParsePozive(pozivi);
  else
    evaluator.Parse(korijen->ToStr());
  Referenca r;
  for (const Tocka& t : uzorak) {
    r.v.push_back(evaluator.Eval(t.x));
    r.greske.push_back(evaluator.EvalError());
    double v = r.v.back();
    if (std::isnan(v)) v = 1e9;
    if (v < -1e9) v = -1e9;
    if (v > 1e9) v = 1e9;
    if (t.greska != 0) continue;
    if (r.greske.back() != 0) {
      r.dobrota += 1e4;
      continue;
    }
    const double e = (t.y - v) * (t.y - v);
    r.dobrota += e > 1e4 ? 1e4 : e;
  }
  return r;
}

// What the comparisons met, so that a test can show it reached the cases
// that matter.
struct Pokrivenost {
  long jedinki = 0;
  long dijeljenjaNulom = 0, logaritamaNepozitivnog = 0;
  long nan = 0, beskonacnih = 0;
  long nanDobrota = 0;
};

class VrednovanjeTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
    // Every candidate is evaluated, none answered by the memo.
    UkljuciPamcenjeDobrota(false);
  }
  void TearDown() override {
    PosmatracDobrote = nullptr;
    UkljuciPamcenjeDobrota(true);
    vrednovanjeStabla().granica = VrednovanjeStabla::GRANICA;
    vrednovanjeStabla().postaviZalihu(VrednovanjeStabla::GRANICA_ZALIHE);
    NagibarTest::TearDown();
  }

  // The individual's fitness and its tree's values at every point, bit for
  // bit against the evaluator on the call text; an error mark wherever the
  // evaluator reports an error, and only there.
  void usporedi(const Jedinka* j) {
    const Referenca r = poPozivima(j->korijen);
    ++pokrivenost.jedinki;
    if (std::isnan(r.dobrota)) ++pokrivenost.nanDobrota;
    ASSERT_EQ(bitovi(j->dobrota), bitovi(r.dobrota)) << j->ToStr();
    VrednovanjeStabla& vs = vrednovanjeStabla();
    ASSERT_TRUE(vs.vrednuj(j->korijen, uzorak)) << j->ToStr();
    for (std::size_t i = 0; i < uzorak.size(); ++i) {
      ASSERT_EQ(vs.greske()[i] != 0, r.greske[i] != 0) << j->ToStr() << " at x = " << uzorak[i].x;
      if (r.greske[i] == GRESKA_DIJELJENJE) ++pokrivenost.dijeljenjaNulom;
      if (r.greske[i] == GRESKA_LOGARITAM) ++pokrivenost.logaritamaNepozitivnog;
      if (r.greske[i] != 0) continue;
      ASSERT_EQ(bitovi(vs.vrijednosti()[i]), bitovi(r.v[i]))
          << j->ToStr() << " at x = " << uzorak[i].x;
      if (std::isnan(r.v[i])) ++pokrivenost.nan;
      if (std::isinf(r.v[i])) ++pokrivenost.beskonacnih;
    }
  }

  // A seeded search of `koraka` steps; every candidate it scores is compared
  // right after the step that made it.
  void usporediPretragu(unsigned long long sjeme, int koraka) {
    generator.stanje = sjeme;
    static std::vector<const Jedinka*> ocijenjene;
    ocijenjene.clear();
    PosmatracDobrote = [](const Jedinka* j) { ocijenjene.push_back(j); };
    auto provjeriOcijenjene = [&] {
      for (const Jedinka* j : ocijenjene) usporedi(j);
      ocijenjene.clear();
    };
    Populacija populacija;
    provjeriOcijenjene();
    for (int i = 0; i < koraka && !HasFatalFailure(); ++i) {
      Korak(populacija);
      // The child is the one candidate of a step, and alive after it.
      ASSERT_EQ(ocijenjene.size(), 1u);
      provjeriOcijenjene();
    }
    PosmatracDobrote = nullptr;
  }

 public:
  // 100 abscissae: multiples of 1/16 from -3 upwards, with 0 among them, so
  // that divisions by x - x or x and logarithms of negative numbers occur.
  void uzorakOkoNule() {
    std::vector<double> xs;
    for (int i = 0; i < 100; ++i) xs.push_back(-3.0 + i / 16.0);
    postaviUzorak(xs, [](double v) { return std::sin(v) + v * std::cos(v); });
  }
  // 100 abscissae up to about 1900, where exp and ^ overflow.
  void uzorakDoVelikih() {
    std::vector<double> xs;
    for (int i = 0; i < 100; ++i) xs.push_back(std::pow(1.08, i) - 1.0);
    postaviUzorak(xs, [](double v) { return std::exp(v / 200) * std::sin(v); });
  }

  // Every fitness of every member after every step, as bits, the members'
  // texts at the end and the draws made.
  struct Trag {
    std::vector<std::uint64_t> dobrote;
    std::vector<std::string> tekstovi;
    long vucenja;
  };
  Trag koraci(bool spamcenjem, unsigned long long sjeme, int broj) {
    UkljuciPamcenjeDobrota(spamcenjem);
    generator.stanje = sjeme;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1, konstante.end());
    Trag t;
    Populacija populacija;
    for (int i = 0; i < broj; ++i) {
      Korak(populacija);
      for (const Jedinka* j : populacija.jedinke) t.dobrote.push_back(bitovi(j->dobrota));
    }
    for (const Jedinka* j : populacija.jedinke) t.tekstovi.push_back(j->ToStr());
    t.vucenja = generator.brojVucenja;
    return t;
  }

  // `broj` random trees, and the crossover child of every two neighbours
  // mutated `mutacija` times, each shown to `usporedi` as it is scored; all
  // as a search of kind `vrsta` makes and scores them.
  template <typename F>
  void stablaIPotomci(int broj, int mutacija, F usporedi, const VrstaPretrage& vrsta = {}) {
    std::vector<Jedinka*> jedinke;
    for (int i = 0; i < broj; ++i) {
      jedinke.push_back(new Jedinka(vrsta));
      usporedi(jedinke.back());
    }
    for (std::size_t i = 0; i + 1 < jedinke.size() && !HasFatalFailure(); ++i) {
      Jedinka* dijete = Krizaj(jedinke[i], jedinke[i + 1], vrsta);
      usporedi(dijete);
      for (int m = 0; m < mutacija && !HasFatalFailure(); ++m) {
        dijete->Mutiraj(vrsta);
        usporedi(dijete);
      }
      delete dijete;
    }
    for (Jedinka* j : jedinke) delete j;
  }

  Pokrivenost pokrivenost;
};

long ocijenjenih = 0;
void broji(const Jedinka*) { ++ocijenjenih; }

TEST_F(VrednovanjeTest, SeededSearchesScoreEveryCandidateAsTheEvaluatorDoes) {
  struct Pretraga {
    const char* opis;
    unsigned long long sjeme;
    void (*uzorak)(VrednovanjeTest&);
  } pretrage[] = {
      {"around 0", 12345, [](VrednovanjeTest& t) { t.uzorakOkoNule(); }},
      {"up to large abscissae", 987654321, [](VrednovanjeTest& t) { t.uzorakDoVelikih(); }},
      {"a sample with NaN, infinite and failed points", 4242,
       [](VrednovanjeTest& t) {
         t.uzorakOkoNule();
         ::uzorak[3].y = std::numeric_limits<double>::quiet_NaN();
         ::uzorak[10].y = std::numeric_limits<double>::infinity();
         ::uzorak[20].y = -std::numeric_limits<double>::infinity();
         ::uzorak[30].greska = 1;
       }},
  };
  for (const Pretraga& p : pretrage) {
    SCOPED_TRACE(p.opis);
    p.uzorak(*this);
    usporediPretragu(p.sjeme, 3000);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(pokrivenost.jedinki, 4000);
  EXPECT_GT(pokrivenost.dijeljenjaNulom, 0);
  EXPECT_GT(pokrivenost.logaritamaNepozitivnog, 0);
  EXPECT_GT(pokrivenost.nan, 0);
  EXPECT_GT(pokrivenost.beskonacnih, 0);
  EXPECT_GT(pokrivenost.nanDobrota, 0) << "the NaN sample value makes some fitness NaN";
}

// The memo answers trees scored before from the store; with it on, a seeded
// search makes the same steps with the same fitness bits as with it off, also
// with a store so small that it lets go of values all the time.
// Each edge of the arithmetic in a small tree, over a sample with 0, negative
// and large abscissae.
TEST_F(VrednovanjeTest, EveryEdgeOfTheArithmeticIsTheEvaluatorsBitForBit) {
  std::vector<double> xs = {-1e3, -2.5, -1.0, -0.0, 0.0, 0.5, 1.0, 2.0, 709.0, 710.0, 1e3};
  postaviUzorak(xs, [](double v) { return v; });
  struct Slucaj {
    const char* opis;
    Cvor* stablo;
  } slucajevi[] = {
      {"x / (x - x): division by zero", op("/", {x(), op("-", {x(), x()})})},
      {"1 / -0: division by a negative zero", op("/", {k("1.000000"), k("-0.000000")})},
      {"x / x: 0 / 0 at 0, 1 elsewhere", op("/", {x(), x()})},
      {"log(x): of negative numbers and 0", op("ln", {x()})},
      {"log(x - x)", op("ln", {op("-", {x(), x()})})},
      {"x ^ x: pow overflow and a negative base", op("^", {x(), x()})},
      {"x ^ 0.5: NaN below 0", op("^", {x(), k("0.500000")})},
      {"exp(x): overflow to infinity", op("exp", {x()})},
      {"exp(x) - exp(x): infinity minus infinity", op("-", {op("exp", {x()}), op("exp", {x()})})},
      {"0 * exp(x): 0 times infinity", op("*", {k("0.000000"), op("exp", {x()})})},
      {"log(exp(x) - exp(x)): the log of NaN is no error",
       op("ln", {op("-", {op("exp", {x()}), op("exp", {x()})})})},
      {"sin, cos of large and infinite values", op("sin", {op("cos", {op("exp", {x()})})})},
      {"an error below, a value above", op("+", {op("/", {x(), x()}), k("-99.999999")})},
      {"a constant alone", k("-12.160611")},
      {"constants as strtod reads them", op("+", {op("*", {k(".5"), k("5.")}), k("-.5")})},
      {"digits beyond a double's", op("*", {x(), k("0.100000000000000000000000001")})},
      {"x alone", x()},
      // A point with its predecessor's operands takes its result: runs of
      // equal operands, of -0 against 0, of NaN and of errors.
      {"sin(x * 0): a run of -0, then of 0", op("sin", {op("*", {x(), k("0.000000")})})},
      {"(x * 0) ^ -1: -infinity, then infinity",
       op("^", {op("*", {x(), k("0.000000")}), k("-1.000000")})},
      {"(-2.5) ^ 0.5: NaN everywhere", op("^", {k("-2.500000"), k("0.500000")})},
      {"ln(-1): an error everywhere", op("ln", {k("-1.000000")})},
      {"ln(x / x): an error between runs of 1", op("ln", {op("/", {x(), x()})})},
      {"cos(0 * exp(x)): runs of 0, then of NaN",
       op("cos", {op("*", {k("0.000000"), op("exp", {x()})})})},
  };
  for (const Slucaj& c : slucajevi) {
    SCOPED_TRACE(c.opis);
    Jedinka j(c.stablo);
    usporedi(&j);
  }
  EXPECT_GT(pokrivenost.dijeljenjaNulom, 0);
  EXPECT_GT(pokrivenost.logaritamaNepozitivnog, 0);
  EXPECT_GT(pokrivenost.nan, 0);
  EXPECT_GT(pokrivenost.beskonacnih, 0);
}

TEST_F(VrednovanjeTest, TheMemoGivesTheSameStepsAsComputingEveryFitness) {
  struct Slucaj {
    const char* opis;
    unsigned long long sjeme;
    std::size_t zaliha;
    void (*uzorak)(VrednovanjeTest&);
  } slucajevi[] = {
      {"around 0", 12345, VrednovanjeStabla::GRANICA_ZALIHE,
       [](VrednovanjeTest& t) { t.uzorakOkoNule(); }},
      {"around 0, a store of 40 values", 12345, 40 * Vrijednosti::velicina(100),
       [](VrednovanjeTest& t) { t.uzorakOkoNule(); }},
      {"large abscissae, a store of 300 values", 987654321, 300 * Vrijednosti::velicina(100),
       [](VrednovanjeTest& t) { t.uzorakDoVelikih(); }},
  };
  VrednovanjeStabla& vs = vrednovanjeStabla();
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    s.uzorak(*this);
    vs.postaviZalihu(s.zaliha);
    const Trag bez = koraci(false, s.sjeme, 2000);
    const long pogodaka = vs.pogodaka, izbacenih = vs.izbacenih;
    const Trag sa = koraci(true, s.sjeme, 2000);
    EXPECT_GT(vs.pogodaka, pogodaka) << "the memo answered nothing";
    if (s.zaliha < VrednovanjeStabla::GRANICA_ZALIHE) {
      EXPECT_GT(vs.izbacenih, izbacenih);
    }
    ASSERT_EQ(sa.dobrote.size(), bez.dobrote.size());
    for (std::size_t i = 0; i < bez.dobrote.size(); ++i)
      ASSERT_EQ(sa.dobrote[i], bez.dobrote[i])
          << "step " << i / VELICINA_POPULACIJE << ", slot " << i % VELICINA_POPULACIJE;
    EXPECT_EQ(sa.tekstovi, bez.tekstovi);
    EXPECT_EQ(sa.vucenja, bez.vucenja);
  }
}

TEST_F(VrednovanjeTest, ATreeBuiltAgainIsAnsweredAndWithTheMemoOffComputedAgain) {
  uzorakOkoNule();
  UkljuciPamcenjeDobrota(true);
  PosmatracDobrote = broji;
  ocijenjenih = 0;
  Jedinka a(op("*", {x(), op("sin", {x()})}));
  const long izracunatih = vrednovanjeStabla().izracunatihCvorova;
  Jedinka b(op("*", {x(), op("sin", {x()})}));
  EXPECT_EQ(ocijenjenih, 1) << "the second, equal tree is answered by the memo";
  EXPECT_EQ(vrednovanjeStabla().izracunatihCvorova, izracunatih) << "and its nodes are stored";
  EXPECT_EQ(bitovi(a.dobrota), bitovi(b.dobrota));
  EXPECT_EQ(a.korijen->vrijednosti, b.korijen->vrijednosti);
  Jedinka c(op("*", {op("sin", {x()}), x()}));
  EXPECT_EQ(ocijenjenih, 2) << "operands in the other order are another tree";

  UkljuciPamcenjeDobrota(false);
  b.nadiDobrotu();
  EXPECT_EQ(ocijenjenih, 3);
  EXPECT_EQ(bitovi(b.dobrota), bitovi(a.dobrota));
}

TEST_F(VrednovanjeTest, ANewSampleSeesNoValueOrFitnessOfTheOldOne) {
  struct Uzorak {
    const char* opis;
    std::vector<Tocka> tocke;
  } uzorci[] = {
      {"first", {Tocka(1, 2, 0), Tocka(2, 4, 0)}},
      {"another value", {Tocka(1, 2, 0), Tocka(2, 5, 0)}},
      {"another abscissa", {Tocka(1, 2, 0), Tocka(3, 4, 0)}},
      {"a point fewer", {Tocka(1, 2, 0)}},
      {"a point skipped", {Tocka(1, 2, 0), Tocka(2, 4, 1)}},
      {"-0 is not 0", {Tocka(1, -0.0, 0), Tocka(2, 4, 0)}},
      {"empty", {}},
      {"first again", {Tocka(1, 2, 0), Tocka(2, 4, 0)}},
  };
  Jedinka j(op("*", {x(), op("+", {x(), k("0.500000")})}));
  for (const Uzorak& u : uzorci) {
    SCOPED_TRACE(u.opis);
    uzorak = u.tocke;
    j.nadiDobrotu();
    usporedi(&j);
    j.nadiDobrotu();  // now answered by the memo
    usporedi(&j);
  }
}

// A search holds the sample (StalniUzorak): it is compared at the first score
// under the hold, so a sample changed before it is seen, and again after it.
TEST_F(VrednovanjeTest, AHeldSampleIsComparedAtTheFirstScoreAndAgainOnceLetGo) {
  const std::vector<Tocka> prvi = {Tocka(1, 2, 0), Tocka(2, 4, 0)};
  const std::vector<Tocka> drugi = {Tocka(1, 2, 0), Tocka(2, 5, 0)};
  Jedinka j(op("+", {x(), x()}));
  uzorak = prvi;
  j.nadiDobrotu();
  EXPECT_EQ(j.dobrota, 0.0);
  uzorak = drugi;
  {
    StalniUzorak drzi;
    StalniUzorak iOvaj;
    j.nadiDobrotu();
    EXPECT_EQ(j.dobrota, 1.0) << "changed before the hold";
    usporedi(&j);
  }
  uzorak = prvi;
  j.nadiDobrotu();
  EXPECT_EQ(j.dobrota, 0.0) << "changed after the hold";
  usporedi(&j);
}

TEST_F(VrednovanjeTest, RandomTreesUpToDepth12AndTheirOffspringScoreAsTheEvaluatorDoes) {
  uzorakOkoNule();
  generator.stanje = 777;
  stablaIPotomci(100, 20, [&](const Jedinka* j) { usporedi(j); });
  EXPECT_GT(pokrivenost.dijeljenjaNulom, 0);
  EXPECT_GT(pokrivenost.nan + pokrivenost.beskonacnih, 0);
}

TEST_F(VrednovanjeTest, OnlyTheNodesAboveAChangeAreComputedAgain) {
  uzorakOkoNule();
  // sin((x)*((x)+(2.5)))+(cos(x)): five operators.
  Cvor* list = k("2.500000");
  Cvor* zbroj = op("+", {x(), list});
  Jedinka a(op("+", {op("sin", {op("*", {x(), zbroj})}), op("cos", {x()})}));
  VrednovanjeStabla& vs = vrednovanjeStabla();

  long prije = vs.izracunatihCvorova;
  Jedinka kopija(&a, true);
  kopija.nadiDobrotu();
  EXPECT_EQ(vs.izracunatihCvorova - prije, 0) << "a copy that shares the values computes nothing";

  // The constant at depth 4 becomes x in the copy, as told: its four
  // ancestors, no more.
  Cvor* mjesto = kopija.korijen->djeca[0]->djeca[0]->djeca[1]->djeca[1];
  mjesto->vrsta = &konstante[0];
  EXPECT_TRUE(OznaciPromjenu(kopija.korijen, mjesto));
  prije = vs.izracunatihCvorova;
  kopija.nadiDobrotu();
  EXPECT_EQ(vs.izracunatihCvorova - prije, 4);
  usporedi(&kopija);
  usporedi(&a);

  // Children replaced in place, as told.
  a.korijen->djeca[1]->obrisiDjecu();
  a.korijen->djeca[1]->djeca.push_back(k("-1.250000"));
  EXPECT_TRUE(OznaciPromjenu(a.korijen, a.korijen->djeca[1]));
  a.nadiDobrotu();
  usporedi(&a);
  EXPECT_NE(bitovi(a.dobrota), bitovi(kopija.dobrota));
  EXPECT_FALSE(OznaciPromjenu(a.korijen, kopija.korijen)) << "a node of another tree";

  Jedinka arhivirana(&a);
  EXPECT_EQ(arhivirana.korijen->vrijednosti, nullptr) << "an archived copy holds no values";
}

// A subtree found unchanged is taken over without looking below, so a change
// in place must be told (OznaciPromjenu). With the check on, one that was not
// told stops the program instead of giving a wrong score.
TEST_F(VrednovanjeTest, AChangeInPlaceNobodyWasToldOfIsCaughtByTheCheck) {
  uzorakOkoNule();
  VrednovanjeStabla& vs = vrednovanjeStabla();
  const bool provjeravaj = vs.provjeravaj;
  vs.provjeravaj = true;
  struct Promjena {
    const char* opis;
    void (*promijeni)(Cvor* korijen);
  } promjene[] = {
      {"a kind", [](Cvor* c) { c->djeca[0]->djeca[0]->vrsta = &konstante[0]; }},
      {"children",
       [](Cvor* c) {
         c->djeca[1]->obrisiDjecu();
         c->djeca[1]->djeca.push_back(new Cvor());
         c->djeca[1]->djeca[0]->vrsta = &konstante[0];
       }},
  };
  for (const Promjena& p : promjene) {
    SCOPED_TRACE(p.opis);
    Jedinka a(op("+", {op("sin", {op("*", {x(), k("2.500000")})}), op("cos", {x()})}));
    usporedi(&a);
    p.promijeni(a.korijen);
    EXPECT_DEATH(a.nadiDobrotu(), "changed in place without OznaciPromjenu");
  }
  vs.provjeravaj = provjeravaj;
}

// Seeded searches and crossover with mutation, with the check on: every
// change the program makes to a tree is told.
TEST_F(VrednovanjeTest, TheSearchTellsEveryChangeItMakes) {
  VrednovanjeStabla& vs = vrednovanjeStabla();
  const bool provjeravaj = vs.provjeravaj;
  vs.provjeravaj = true;
  uzorakOkoNule();
  usporediPretragu(2024, 3000);
  generator.stanje = 99;
  Jedinka a, b;
  for (int i = 0; i < 200 && !HasFatalFailure(); ++i) {
    Jedinka* dijete = Krizaj(i % 2 ? &a : &b, i % 2 ? &b : &a);
    for (int m = 0; m < 20; ++m) dijete->Mutiraj();
    usporedi(dijete);
    delete dijete;
  }
  vs.provjeravaj = provjeravaj;
}

TEST_F(VrednovanjeTest, ANewSampleOrAFullBudgetStillGivesTheEvaluatorsValues) {
  uzorakOkoNule();
  generator.stanje = 99;
  Jedinka a;
  usporedi(&a);
  std::vector<double> xs;
  for (int i = 0; i < 37; ++i) xs.push_back(0.25 * i);
  postaviUzorak(xs, [](double v) { return v; });
  a.nadiDobrotu();
  usporedi(&a);

  // With no room for values kept with nodes, every node is computed each time
  // and none keeps what it computed.
  vrednovanjeStabla().granica = 0;
  Jedinka b;
  usporedi(&b);
  EXPECT_EQ(b.korijen->djeca.empty() ? nullptr : b.korijen->vrijednosti, nullptr);
  Jedinka* dijete = Krizaj(&b, &a);
  usporedi(dijete);
  delete dijete;
}

TEST_F(VrednovanjeTest, KindsTheTranslatorMustHandleAreRefused) {
  uzorakOkoNule();
  Cvor* eksponent = op("*", {k("1e1"), x()});
  EXPECT_FALSE(vrednovanjeStabla().vrednuj(eksponent, uzorak));
  Cvor* duboko = x();
  for (int i = 0; i <= NAJVECA_IZRAVNA_DUBINA; ++i) duboko = op("sin", {duboko});
  EXPECT_FALSE(vrednovanjeStabla().vrednuj(duboko, uzorak));
  delete eksponent;
  delete duboko;
}

// The nodes of the score by interval means about each point of uzorak, a
// sixteenth of a step apart: 0 stays among the midpoints.
void postaviSrednje(double r) {
  const std::size_t n = uzorak.size();
  uzorakSrednjih.assign(3 * n, Tocka(0, 0, 0));
  for (std::size_t i = 0; i < n; ++i) {
    const Tocka& t = uzorak[i];
    uzorakSrednjih[i] = Tocka(t.x - r, t.y, t.greska);
    uzorakSrednjih[n + i] = t;
    uzorakSrednjih[2 * n + i] = Tocka(t.x + r, t.y, t.greska);
  }
}

// A search that scores by interval means: every score node by node, random
// trees, crossover children, mutants and the members of seeded searches (with
// the memo on and off), against the evaluator at the 3n points, bit for bit.
TEST_F(VrednovanjeTest, TheScoreByIntervalMeansNodeByNodeIsTheEvaluatorsBitForBit) {
  VrstaPretrage vrsta;
  vrsta.poSrednjima = true;
  long jedinki = 0, sGreskom = 0, nan = 0;
  auto usporediSrednje = [&](const Jedinka* j) {
    const double r = DobrotaSrednjihStabla(j->korijen);
    ++jedinki;
    sGreskom += r >= 1e4;
    nan += std::isnan(r);
    ASSERT_EQ(bitovi(j->dobrota), bitovi(r)) << j->ToStr();
  };
  const struct {
    const char* opis;
    void (*uzorak)(VrednovanjeTest&);
    bool pamcenje;
  } slucajevi[] = {
      {"around 0", [](VrednovanjeTest& t) { t.uzorakOkoNule(); }, false},
      {"around 0, the memo on", [](VrednovanjeTest& t) { t.uzorakOkoNule(); }, true},
      {"up to large abscissae", [](VrednovanjeTest& t) { t.uzorakDoVelikih(); }, false},
      {"a sample with NaN and failed points",
       [](VrednovanjeTest& t) {
         t.uzorakOkoNule();
         ::uzorak[3].y = std::numeric_limits<double>::quiet_NaN();
         ::uzorak[30].greska = 1;
       },
       false},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.opis);
    c.uzorak(*this);
    postaviSrednje(1.0 / 64);
    UkljuciPamcenjeDobrota(c.pamcenje);
    generator.stanje = 777;
    stablaIPotomci(40, 10, usporediSrednje, vrsta);
    // Each step's child right after the step, and the members the memo
    // answered for among them at the end.
    static std::vector<const Jedinka*> ocijenjene;
    ocijenjene.clear();
    PosmatracDobrote = [](const Jedinka* j) { ocijenjene.push_back(j); };
    Populacija populacija(vrsta);
    for (int i = 0; i < 1500 && !HasFatalFailure(); ++i) {
      ocijenjene.clear();
      Korak(populacija);
      for (const Jedinka* j : ocijenjene) usporediSrednje(j);
    }
    PosmatracDobrote = nullptr;
    for (const Jedinka* j : populacija.jedinke) usporediSrednje(j);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(jedinki, 6000);
  EXPECT_GT(sGreskom, 0) << "no tree failed at a node";
  EXPECT_GT(nan, 0) << "the NaN sample value makes some score NaN";
}

// The score by interval means of trees that fail at some of a step's nodes
// only: a logarithm of a difference that is negative left of 0, a quotient
// by x, whose midpoint 0 lies at no step's outer nodes.
TEST_F(VrednovanjeTest, AnErrorAtAnyOfAStepsNodesCostsTheCap) {
  uzorakOkoNule();
  postaviSrednje(1.0 / 64);
  VrstaPretrage vrsta;
  vrsta.poSrednjima = true;
  for (Cvor* c :
       {op("ln", {x()}), op("/", {k("1.000000"), x()}), op("ln", {op("-", {x(), k("-1.010000")})}),
        op("/", {x(), op("-", {x(), x()})})}) {
    Jedinka j(c, vrsta);
    EXPECT_EQ(bitovi(j.dobrota), bitovi(DobrotaSrednjihStabla(j.korijen))) << j.ToStr();
    EXPECT_GE(j.dobrota, 1e4) << j.ToStr();
  }
}

}  // namespace
