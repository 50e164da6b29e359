#include "evolution/evolucija.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "evolution/prikaz.h"
#include "input/ulaz.h"
#include "nagibar/program.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/koeficijenti.h"
#include "ocjena/vrednovanje.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "report/ispis.h"
#include "stanje/stanje.h"

namespace {

constexpr int DRAW_HIGH = 2000000000;  // rnd01 about 0.93: no mutation
constexpr double SEKUNDA = TIKOVA_U_SEKUNDI;

int brojIspisa(const std::string& zapis) {
  int n = 0;
  for (std::size_t p = zapis.find("Kazna:"); p != std::string::npos; p = zapis.find("Kazna:", p + 1)) ++n;
  return n;
}

class EvolucijaTest : public NagibarTest {
 protected:
  // The runs show their progress on the screen, as the program's do.
  void SetUp() override {
    NagibarTest::SetUp();
    postaviPrikaz(&zaslon);
  }
  void TearDown() override {
    delete najbolja;
    NagibarTest::TearDown();
  }
  // One sample point that no tree of "+" over constants in [-100, 100) gets
  // within 100 of: every candidate scores exactly 1e4.
  void bezPoboljsanja() {
    omoguci({"+"});
    uzorak = {Tocka(0, 1e6, 0)};
    najbolja = new Jedinka(x());
    ASSERT_EQ(najbolja->dobrota, 1e4);
  }

  Jedinka* najbolja = nullptr;
  PrikazNaZaslonu zaslon;
};

// What a run hands to its display, call by call.
class ZapisPrikaza final : public Prikaz {
 public:
  struct Poziv {
    char vrsta;  // 'B' an improvement, 'P' a redraw
    const Jedinka* jedinka;
    std::size_t zadrzanih;  // MeduRezultati's size at the call
    double dobrota;         // the individual's, which may be gone after the call
  };
  void poboljsanje(const Jedinka* j) override {
    pozivi.push_back({'B', j, MeduRezultati.size(), j->dobrota});
  }
  void osvjezi(const Jedinka* j) override {
    pozivi.push_back({'P', j, MeduRezultati.size(), j->dobrota});
  }
  std::vector<Poziv> pozivi;
};

TEST_F(EvolucijaTest, OverallBestBelowTargetEndsTheRunBeforeAnyStep) {
  omoguci({"+"});
  najbolja = new Jedinka(x());  // empty sample: dobrota 0
  Jedinka* prije = najbolja;
  lazniSat.skripta = {5, 6, 7};
  Evolucija(najbolja);
  EXPECT_EQ(najbolja, prije);
  EXPECT_EQ(PocetnoVrijeme, 5);
  EXPECT_EQ(lazniSat.brojCitanja, 3);
  EXPECT_TRUE(konzola.zapis.empty());
  EXPECT_TRUE(MeduRezultati.empty());
}

// In a search that scores by interval means the target is the rounding
// level: the true derivative of a polynomial, of exp*sin and of a quotient
// reaches it and ends the run before any step, where the described fitness
// of exp*sin's would not, and a formula off by 1e-7 does not reach it.
TEST_F(EvolucijaTest, ByIntervalMeansTheTrueDerivativeIsTheTarget) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "exp"});
  VrstaPretrage vrsta;
  vrsta.poSrednjima = true;
  auto kv = [&](Cvor* c) { return op("^", {c, k("2.000000")}); };
  const struct {
    double donja, gornja;
    const char* f;
    std::function<Cvor*()> derivacija;
  } slucajevi[] = {
      {-1, 1, "x^3+x^2+x",
       [&] {
         return op("+", {op("+", {op("*", {k("3.000000"), kv(x())}), op("*", {k("2.000000"), x()})}),
                         k("1.000000")});
       }},
      {0, 2, "exp(x)*sin(x)",
       [&] { return op("*", {op("exp", {x()}), op("+", {op("sin", {x()}), op("cos", {x()})})}); }},
      {0, 3, "x/(1+x^2)",
       [&] {
         return op("/", {op("-", {k("1.000000"), kv(x())}), kv(op("+", {k("1.000000"), kv(x())}))});
       }},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.f);
    DonjaGranica = c.donja;
    GornjaGranica = c.gornja;
    ASSERT_EQ(parsiraj(c.f), PARSIRAJ_USPJEH);
    // The run before filled the pool of constants: emptied, with no tree
    // left that points into it, so that the constants below fit.
    delete najbolja;
    najbolja = nullptr;
    konstante.erase(konstante.begin() + 1, konstante.end());
    Jedinka blizu(op("+", {c.derivacija(), k("0.0000001")}), vrsta);
    EXPECT_FALSE(DosegnutCilj(blizu.dobrota, vrsta))
        << blizu.dobrota << " against " << PragSrednjih;

    najbolja = new Jedinka(c.derivacija(), vrsta);
    EXPECT_LE(najbolja->dobrota, PragSrednjih);
    EXPECT_EQ(najbolja->dobrota, DobrotaSrednjihStabla(najbolja->korijen));
    ASSERT_TRUE(DosegnutCilj(najbolja->dobrota, vrsta));
    Jedinka* prije = najbolja;
    const long citanja = lazniSat.brojCitanja;
    Evolucija(najbolja, vrsta);
    EXPECT_EQ(najbolja, prije);
    EXPECT_EQ(lazniSat.brojCitanja - citanja, 3) << "the run made a step";
    EXPECT_TRUE(MeduRezultati.empty());
  }
  DonjaGranica = 0;
  GornjaGranica = 2;
  ASSERT_EQ(parsiraj("exp(x)*sin(x)"), PARSIRAJ_USPJEH);
  Jedinka opisana(slucajevi[1].derivacija());
  EXPECT_FALSE(DosegnutCilj(opisana.dobrota)) << "exp*sin's derivative by the described fitness";
}

long ocjena = 0;
void brojiOcjenu(const Jedinka*) { ++ocjena; }

// An earlier run left the overall best at the target, as an approximation
// does at 1e-4 of the level. A search scoring by interval means has its
// next run end before any step; one that fits coefficients starts afresh:
// it takes steps and ends on its own best, here at the target (the polynomial
// is fitted) long before the run's time limits, keeping nothing that does not
// beat the overall best, and shows its best at the target, kept or not.
TEST_F(EvolucijaTest, AFittingSearchRunsAfreshWhereTheOverallBestIsAtTheTarget) {
  omoguci({"+", "-", "*", "sin"});
  DonjaGranica = -1;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^3+x^2+x"), PARSIRAJ_USPJEH);
  VrstaPretrage poSrednjima;
  poSrednjima.poSrednjima = true;
  VrstaPretrage linearna = poSrednjima;
  linearna.dubina = 5;
  linearna.cijeleKonstante = 5;
  linearna.linearni = true;
  // The constant's kind is made before any search: a search fills konstante
  // to its bound, and a kind added after that would move the others.
  Cvor* const nula = k("0.000000");
  for (const VrstaPretrage& vrsta : {poSrednjima, linearna}) {
    SCOPED_TRACE(vrsta.linearno() ? "fitting" : "by interval means");
    generator.stanje = 12345;
    lazniSat.vrijeme = 0;
    lazniSat.korakPoCitanju = 0.001 * SEKUNDA;
    delete najbolja;
    najbolja = new Jedinka(op("*", {Dijeli(nula), x()}), vrsta);
    najbolja->dobrota = OMJER_CILJA_LINEARNIH * PragSrednjih;
    ASSERT_TRUE(DosegnutCilj(najbolja->dobrota, vrsta));
    Jedinka* prije = najbolja;
    const long citanja = lazniSat.brojCitanja;
    // Every child scored afresh, so that the count of scores counts steps.
    UkljuciPamcenjeDobrota(false);
    ocjena = 0;
    PosmatracDobrote = brojiOcjenu;
    ZapisPrikaza zapis;
    postaviPrikaz(&zapis);
    Evolucija(najbolja, vrsta);
    postaviPrikaz(&zaslon);
    PosmatracDobrote = nullptr;
    UkljuciPamcenjeDobrota(true);
    const long koraka = ocjena - VELICINA_POPULACIJE;
    if (!vrsta.linearno()) {
      EXPECT_EQ(koraka, 0);
      EXPECT_EQ(lazniSat.brojCitanja - citanja, 3);
      EXPECT_EQ(najbolja, prije);
      EXPECT_TRUE(zapis.pozivi.empty());
      continue;
    }
    EXPECT_GT(koraka, 0);
    EXPECT_LT(lazniSat.vrijeme / SEKUNDA, 1) << "ended by a time limit, not by its own best";
    ASSERT_FALSE(zapis.pozivi.empty());
    EXPECT_EQ(zapis.pozivi.back().vrsta, 'B');
    EXPECT_TRUE(DosegnutCilj(zapis.pozivi.back().dobrota, vrsta));
    for (const Jedinka* j : MeduRezultati)
      EXPECT_LT(j->dobrota, OMJER_POBOLJSANJA * OMJER_CILJA_LINEARNIH * PragSrednjih);
    if (najbolja != prije) {
      EXPECT_EQ(najbolja->dobrota, MeduRezultati.back()->dobrota);
    }
  }
  Pusti(nula);
}

TEST_F(EvolucijaTest, ImprovementReachingTheTargetEndsTheRunAndLaterRuns) {
  omoguci({"*"});
  uzorak = {Tocka(0, 0, 0)};  // any product with an x in it scores 0
  najbolja = new Jedinka(k("5.000000"));
  lazniSat.korakPoCitanju = 0.01 * SEKUNDA;
  Evolucija(najbolja);
  ASSERT_EQ(MeduRezultati.size(), 1u);
  EXPECT_EQ(najbolja->dobrota, 0.0);
  EXPECT_NE(MeduRezultati[0], najbolja);
  EXPECT_EQ(MeduRezultati[0]->ToStr(), najbolja->ToStr());
  EXPECT_EQ(brojIspisa(konzola.zapis), 1);

  konzola.zapis.clear();
  long citanja = lazniSat.brojCitanja;
  Evolucija(najbolja);
  EXPECT_EQ(MeduRezultati.size(), 1u);
  EXPECT_TRUE(konzola.zapis.empty());
  EXPECT_EQ(lazniSat.brojCitanja, citanja + 3);
}

TEST_F(EvolucijaTest, RunWithoutImprovementEndsAfterTheStagnationLimit) {
  bezPoboljsanja();
  Jedinka* prije = najbolja;
  lazniSat.korakPoCitanju = 0.05 * SEKUNDA;
  Evolucija(najbolja);
  EXPECT_EQ(najbolja, prije);
  EXPECT_TRUE(MeduRezultati.empty());
  double sekunde = lazniSat.vrijeme / SEKUNDA;
  EXPECT_GE(sekunde, 9.6);
  EXPECT_LT(sekunde, 9.9);
  // Redrawn only when more than a second has passed since the last redraw.
  EXPECT_GE(brojIspisa(konzola.zapis), 8);
  EXPECT_LE(brojIspisa(konzola.zapis), 9);
}

// The run tells the display it is given of the improvement, with the new
// overall best, before the improvement is kept, and draws nothing itself.
TEST_F(EvolucijaTest, AnImprovementGoesToTheDisplayBeforeItIsKept) {
  ZapisPrikaza zapis;
  postaviPrikaz(&zapis);
  omoguci({"*"});
  uzorak = {Tocka(0, 0, 0)};
  najbolja = new Jedinka(k("5.000000"));
  lazniSat.korakPoCitanju = 0.01 * SEKUNDA;
  Evolucija(najbolja);
  ASSERT_EQ(zapis.pozivi.size(), 1u);
  EXPECT_EQ(zapis.pozivi[0].vrsta, 'B');
  EXPECT_EQ(zapis.pozivi[0].jedinka, najbolja);
  EXPECT_EQ(zapis.pozivi[0].zadrzanih, 0u);
  EXPECT_EQ(MeduRezultati.size(), 1u);
  EXPECT_TRUE(konzola.zapis.empty());
}

// Without an improvement the display is redrawn with the overall best, as
// often as the screen would be.
TEST_F(EvolucijaTest, RedrawsGoToTheDisplayWithTheOverallBest) {
  bezPoboljsanja();
  ZapisPrikaza zapis;
  postaviPrikaz(&zapis);
  lazniSat.korakPoCitanju = 0.05 * SEKUNDA;
  Evolucija(najbolja);
  EXPECT_GE(zapis.pozivi.size(), 8u);
  EXPECT_LE(zapis.pozivi.size(), 10u);
  for (const ZapisPrikaza::Poziv& p : zapis.pozivi) {
    EXPECT_EQ(p.vrsta, 'P');
    EXPECT_EQ(p.jedinka, najbolja);
  }
  EXPECT_TRUE(konzola.zapis.empty());
}

// Unless the program gives it a display, a run shows nothing.
TEST_F(EvolucijaTest, WithoutADisplayARunDrawsNothing) {
  postaviPrikaz(nullptr);
  omoguci({"*"});
  uzorak = {Tocka(0, 0, 0)};
  najbolja = new Jedinka(k("5.000000"));
  lazniSat.korakPoCitanju = 0.01 * SEKUNDA;
  Evolucija(najbolja);
  EXPECT_EQ(MeduRezultati.size(), 1u);
  EXPECT_TRUE(konzola.zapis.empty());
}

TEST_F(EvolucijaTest, RunEndsAtTheRunTimeLimit) {
  bezPoboljsanja();
  // The stagnation timer reads 35 s, so only the run-time limit can end the run.
  lazniSat.skripta = {0, 35 * SEKUNDA, 0};
  lazniSat.korakPoCitanju = 0.05 * SEKUNDA;
  Evolucija(najbolja);
  double sekunde = lazniSat.vrijeme / SEKUNDA;
  EXPECT_GE(sekunde, 39.6);
  EXPECT_LT(sekunde, 39.9);
}

// A budget of S seconds for the whole search (--vrijeme S): a run ends at S/8
// seconds of its clock, or at S/32 without an improvement.
TEST_F(EvolucijaTest, ABudgetEndsTheRunAtAnEighthOfItAndStagnationAtAQuarterOfThat) {
  bezPoboljsanja();
  for (int s : {10, 30, 320, 86400}) {
    SCOPED_TRACE(s);
    rokovi = RokoviVremena(s);
    const double dio = s / 8.0;
    const double stagnacija = dio / 4;
    // A thousand readings a run: an iteration of the loop reads the clock up
    // to four times, so the run ends within five readings of its limit.
    lazniSat.korakPoCitanju = dio / 1000 * SEKUNDA;

    lazniSat.vrijeme = 0;
    Evolucija(najbolja);
    double sekunde = lazniSat.vrijeme / SEKUNDA;
    EXPECT_GE(sekunde, stagnacija);
    EXPECT_LT(sekunde, stagnacija + dio / 200);

    // The stagnation timer starts late enough for the run-time limit to come first.
    lazniSat.vrijeme = 0;
    lazniSat.skripta = {0, (dio - stagnacija / 2) * SEKUNDA, 0};
    Evolucija(najbolja);
    sekunde = lazniSat.vrijeme / SEKUNDA;
    EXPECT_GE(sekunde, dio);
    EXPECT_LT(sekunde, dio + dio / 200);
  }
  EXPECT_TRUE(MeduRezultati.empty());
}

TEST_F(EvolucijaTest, RatioOfExactlyPointNineNineIsNoImprovement) {
  bezPoboljsanja();
  double d = 1e4 / 0.99;
  while (1e4 / d < 0.99) d = std::nextafter(d, 0.0);
  while (1e4 / d > 0.99) d = std::nextafter(d, 1e300);
  ASSERT_EQ(1e4 / d, 0.99);
  najbolja->dobrota = d;
  lazniSat.korakPoCitanju = 0.05 * SEKUNDA;
  Evolucija(najbolja);
  EXPECT_TRUE(MeduRezultati.empty());
  EXPECT_EQ(najbolja->dobrota, d);
  EXPECT_LT(lazniSat.vrijeme / SEKUNDA, 9.9) << "the stagnation timer was not reset";

  double vece = std::nextafter(d, 1e300);
  while (!(1e4 / vece < 0.99)) vece = std::nextafter(vece, 1e300);
  najbolja->dobrota = vece;
  lazniSat.vrijeme = 0;
  Evolucija(najbolja);
  ASSERT_EQ(MeduRezultati.size(), 1u);
  EXPECT_EQ(najbolja->dobrota, 1e4);
  EXPECT_EQ(MeduRezultati[0]->dobrota, 1e4);
}

// The interrupt comes during the population's building: the run ends before
// it reads its clock, draws anything or keeps anything.
TEST_F(EvolucijaTest, AnInterruptWhileThePopulationIsBuiltEndsTheRunAtOnce) {
  bezPoboljsanja();
  Jedinka* prije = najbolja;
  PrekidNaVucenju prekid(generator, 5);
  postaviGenerator(&prekid);
  Evolucija(najbolja);
  postaviGenerator(&generator);
  EXPECT_EQ(prekidZatrazen, 1);
  EXPECT_EQ(najbolja, prije);
  EXPECT_EQ(lazniSat.brojCitanja, 0);
  EXPECT_TRUE(MeduRezultati.empty());
  EXPECT_TRUE(konzola.zapis.empty());
}

// The interrupt comes at a clock reading during the search: the step under
// way is completed and no other is begun, so the improvements kept are those
// an uninterrupted run keeps first, and the overall best is the latest.
TEST_F(EvolucijaTest, AnInterruptDuringTheSearchEndsTheRunAfterTheStepUnderWay) {
  omoguci({"+", "*"});
  postaviUzorak({0.1, 0.3, 0.5, 0.7, 0.9}, [](double v) { return 3 * v * v + 1; });
  auto iznova = [this] {
    generator.stanje = 12345;
    konstante.erase(konstante.begin() + 1, konstante.end());
    for (Jedinka* j : MeduRezultati) delete j;
    MeduRezultati.clear();
    delete najbolja;
    najbolja = new Jedinka(k("50.000000"));
    lazniSat.vrijeme = 0;
    lazniSat.brojCitanja = 0;
    lazniSat.korakPoCitanju = 0.001 * SEKUNDA;
    prekidZatrazen = 0;
  };
  iznova();
  Evolucija(najbolja);
  std::vector<std::string> sva;
  for (Jedinka* j : MeduRezultati) sva.push_back(j->ToStr());
  const long citanjaCijelog = lazniSat.brojCitanja;
  ASSERT_GE(sva.size(), 3u);

  for (long n : {4L, 5L, 6L, 50L, 51L, 52L, 53L, citanjaCijelog / 2, citanjaCijelog - 2}) {
    iznova();
    const std::string pocetna = najbolja->ToStr();
    PrekidNaCitanju prekid(lazniSat, n);
    postaviSat(&prekid);
    Evolucija(najbolja);
    postaviSat(&lazniSat);
    EXPECT_EQ(prekidZatrazen, 1) << n;
    // The rest of one step: the second test at the loop head, a redraw with
    // its reading, and the reading after an improvement.
    EXPECT_LE(lazniSat.brojCitanja, n + 3) << n;
    ASSERT_LE(MeduRezultati.size(), sva.size()) << n;
    for (std::size_t i = 0; i < MeduRezultati.size(); ++i)
      EXPECT_EQ(MeduRezultati[i]->ToStr(), sva[i]) << n;
    EXPECT_EQ(najbolja->ToStr(), MeduRezultati.empty() ? pocetna : MeduRezultati.back()->ToStr())
        << n;
  }
}

class KorakTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"sin", "cos"});
    populacija = new Populacija();
  }
  void TearDown() override {
    delete populacija;
    NagibarTest::TearDown();
  }
  // Puts a one-operator tree with a chosen fitness into a slot.
  void postavi(int slot, const char* ime, double dobrota) {
    delete populacija->jedinke[slot];
    Jedinka* j = new Jedinka(op(ime, {x()}));
    j->dobrota = dobrota;
    populacija->jedinke[slot] = j;
  }
  std::set<Jedinka*> osim(int slot) {
    std::set<Jedinka*> s(populacija->jedinke.begin(), populacija->jedinke.end());
    s.erase(populacija->jedinke[slot]);
    return s;
  }
  // Slots 0, 1, 2 drawn; parent order; child copies its first parent
  // unchanged (an x replaced by an x); no mutation.
  void skriptiraj(int redoslijed) { generator.dodaj({0, 1, 2, redoslijed, 0, 0, DRAW_HIGH}); }
  std::set<Jedinka*> nakon() { return {populacija->jedinke.begin(), populacija->jedinke.end()}; }
  bool sadrzi(const std::set<Jedinka*>& a, const std::set<Jedinka*>& b) {
    for (Jedinka* j : a)
      if (!b.count(j)) return false;
    return true;
  }
  bool imaDijete(const char* tekst) {
    for (Jedinka* j : populacija->jedinke)
      if (j->ToStr() == tekst) return true;
    return false;
  }

  Populacija* populacija;
};

TEST_F(KorakTest, ThreeEqualMembersLoseTheThirdDrawn) {
  for (int i = 0; i < 70; ++i) populacija->jedinke[i]->dobrota = 100 + i;
  postavi(0, "sin", 1);
  postavi(1, "cos", 1);
  postavi(2, "sin", 1);
  std::set<Jedinka*> ostali = osim(2);
  skriptiraj(1);  // odd: the first ranked is the first parent
  Korak(*populacija);
  EXPECT_TRUE(sadrzi(ostali, nakon()));
  EXPECT_EQ(populacija->jedinke.size(), 70u);
  EXPECT_TRUE(generator.skripta.empty());
}

TEST_F(KorakTest, ParentOrderFollowsTheParityOfOneDraw) {
  for (int redoslijed : {1, 2}) {
    for (int i = 0; i < 70; ++i) populacija->jedinke[i]->dobrota = 100 + i;
    postavi(0, "sin", 7);
    postavi(1, "cos", 7);
    postavi(2, "cos", 9);
    skriptiraj(redoslijed);
    Korak(*populacija);
    // The child is scored against an empty sample: 0, the best of all.
    EXPECT_EQ(populacija->jedinke[0]->ToStr(), redoslijed % 2 ? "sin(x)" : "cos(x)");
    EXPECT_EQ(populacija->jedinke[0]->dobrota, 0.0);
    // Slots are sorted now; put fresh members back for the next round.
    delete populacija;
    populacija = new Populacija();
  }
}

TEST_F(KorakTest, OfTwoEqualWorstTheLaterDrawnIsReplaced) {
  for (int i = 0; i < 70; ++i) populacija->jedinke[i]->dobrota = 100 + i;
  postavi(0, "sin", 5);
  postavi(1, "cos", 5);
  postavi(2, "sin", 1);
  std::set<Jedinka*> ostali = osim(1);
  skriptiraj(1);
  Korak(*populacija);
  EXPECT_TRUE(sadrzi(ostali, nakon()));
  EXPECT_TRUE(imaDijete("sin(x)"));
}

long evaluacijaKoraka = 0;
const Jedinka* ocijenjena = nullptr;
void brojiEvaluaciju(const Jedinka* j) {
  ++evaluacijaKoraka;
  ocijenjena = j;
}

TEST_F(EvolucijaTest, AStepScoresItsChildOnceMutatedOrNot) {
  omoguci({"+", "*", "sin"});
  postaviUzorak({0.1, 0.2, 0.3}, [](double v) { return 2 * v; });
  struct Slucaj {
    const char* opis;
    int drawMutacije;
  } slucajevi[] = {{"not mutated", DRAW_HIGH}, {"mutated", 0}};
  for (const Slucaj& s : slucajevi) {
    Populacija populacija;
    // Slots 0, 1, 2; parent order; the two nodes of the crossover; the mutation draw.
    generator.dodaj({0, 1, 2, 1, 0, 0, s.drawMutacije});
    UkljuciPamcenjeDobrota(false);
    PosmatracDobrote = brojiEvaluaciju;
    evaluacijaKoraka = 0;
    Korak(populacija);
    PosmatracDobrote = nullptr;
    EXPECT_EQ(evaluacijaKoraka, 1) << s.opis;
    const Jedinka* dijete = ocijenjena;
    ASSERT_EQ(std::count(populacija.jedinke.begin(), populacija.jedinke.end(), dijete), 1);
    Jedinka ponovo(new Cvor(dijete->korijen));
    UkljuciPamcenjeDobrota(true);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(dijete->dobrota),
              std::bit_cast<std::uint64_t>(ponovo.dobrota))
        << s.opis << ": the score is that of the final tree";
  }
}

// Keeps improvements as Evolucija does, from a frame that is gone afterwards.
[[gnu::noinline]] void zadrziPoboljsanja() {
  for (int i = 0; i < 3; ++i) {
    Cvor* c = new Cvor();
    c->vrsta = &konstante[0];
    MeduRezultati.push_back(new Jedinka(c));
  }
}

// Overwrites the stack below the caller, so that no stale copy of a pointer
// keeps an entry reachable for the leak checker.
[[gnu::noinline]] void izbrisiStog() {
  volatile char stog[1 << 16];
  for (std::size_t i = 0; i < sizeof stog; ++i) stog[i] = 0;
}

class MeduRezultatiTest : public NagibarTest {};

// The program ends with improvements still kept (by exit, normal or after an
// interrupt). Under the sanitized suite's leak checker this ends with a
// nonzero status unless the entries are released when the program ends.
TEST_F(MeduRezultatiTest, KeptImprovementsAreReleasedWhenTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  postaviUzorak({0.5}, [](double m) { return m; });
  EXPECT_EXIT(
      {
        zadrziPoboljsanja();
        izbrisiStog();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
