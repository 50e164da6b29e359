/*
 * Checks that remembering a fitness by its tree's text saves evaluations without changing a single
 * result bit. The fixture tests go through the shared memo that scoring consults: they score the
 * same trees with it on and off and compare fitnesses as bit patterns, so that NaN and signed zero
 * count too. Because the memo, the sample, the generator and the pool of constants are global,
 * they are put into a known state before each comparison. The last two tests drive small memos of
 * their own directly, asking with nadi before storing with zapamti, to check the bound, the
 * eviction order and the telling apart of texts.
 */
#include "evolution/pamcenje_dobrota.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "nagibar/stanje.h"
#include "podrska/podrska.h"
#include "tree/vrsta_cvora.h"

namespace {

// Puts the memo back on, whatever the test did.
struct PamcenjeNaKraju {
  ~PamcenjeNaKraju() {
    UkljuciPamcenjeDobrota(true);
    PosmatracDobrote = nullptr;
  }
};

// Outlives a single test, so SetUp sets it back to 0.
long evaluacija = 0;
void broji(const Jedinka*) { ++evaluacija; }

class Pamcenje : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
    // Entries left by an earlier test could answer a tree here and throw off the counts of
    // evaluations.
    pamcenjeDobrota().isprazni();
    evaluacija = 0;
  }

  // Every fitness of every member after every step, as bits, and the members' texts at the end.
  struct Trag {
    std::vector<std::uint64_t> dobrote;
    std::vector<std::string> tekstovi;
    long vucenja;
  };

  // Two calls with the same seed must start alike, so the generator's state, its draw count and
  // the pool of constants are all reset first. The pool is cut back to its first entry, which has
  // to exist, before the new population is built.
  Trag koraci(bool spamcenjem, unsigned long long sjeme, int broj) {
    UkljuciPamcenjeDobrota(spamcenjem);
    generator.stanje = sjeme;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1, konstante.end());
    Trag t;
    Populacija populacija;
    for (int i = 0; i < broj; ++i) {
      Korak(populacija);
      for (const Jedinka* j : populacija.jedinke)
        t.dobrote.push_back(std::bit_cast<std::uint64_t>(j->dobrota));
    }
    for (const Jedinka* j : populacija.jedinke) t.tekstovi.push_back(j->ToStr());
    t.vucenja = generator.brojVucenja;
    return t;
  }

  std::vector<double> sredine(double donja, double gornja) {
    std::vector<double> xs;
    // Midpoints of 100 equal parts: 0 to 2 gives 0.01, 0.03, up to 1.99. From -1 to 1 the middle
    // ones are -0.01 and 0.01, so 1 / v below is never taken at 0.
    for (int i = 0; i < 100; ++i) xs.push_back(donja + (gornja - donja) * (i + 0.5) / 100);
    return xs;
  }

  // Destroyed with the fixture, after TearDown, so the globals are restored even when a failed
  // ASSERT leaves the test early.
  PamcenjeNaKraju naKraju;
};

TEST_F(Pamcenje, SeededStepsGiveTheSameFitnessBitsWithAndWithoutIt) {
  struct Slucaj {
    unsigned long long sjeme;
    double donja, gornja;
    double (*derivacija)(double);
  } slucajevi[] = {
      {12345, 0, 2, [](double v) { return std::exp(v) * (std::sin(v) + std::cos(v)); }},
      {987654321, -1, 1, [](double v) { return 3 * v * v + 2 * v + 1; }},
      // NaN and infinite terms: the stored sum must be the same bits too.
      {4242, -1, 1, [](double v) { return v < 0 ? std::nan("") : 1 / v; }},
  };
  for (const Slucaj& s : slucajevi) {
    postaviUzorak(sredine(s.donja, s.gornja), s.derivacija);
    pamcenjeDobrota().isprazni();
    Trag bez = koraci(false, s.sjeme, 2000);
    const long pogodakaPrije = pamcenjeDobrota().pogodaka;
    Trag sa = koraci(true, s.sjeme, 2000);
    EXPECT_GT(pamcenjeDobrota().pogodaka, pogodakaPrije) << "the memo answered nothing";
    ASSERT_EQ(sa.dobrote.size(), bez.dobrote.size());
    for (std::size_t i = 0; i < bez.dobrote.size(); ++i)
      ASSERT_EQ(sa.dobrote[i], bez.dobrote[i])
          << "seed " << s.sjeme << ", step " << i / VELICINA_POPULACIJE << ", slot "
          << i % VELICINA_POPULACIJE;
    EXPECT_EQ(sa.tekstovi, bez.tekstovi) << s.sjeme;
    // An answer from the memo must use up as many random draws as an evaluation does, or every
    // later step would drift apart.
    EXPECT_EQ(sa.vucenja, bez.vucenja) << s.sjeme;
  }
}

TEST_F(Pamcenje, AnsweredTextsSkipTheEvaluatorAndOffEvaluatesEveryTime) {
  postaviUzorak(sredine(0, 1), [](double m) { return 2 * m; });
  PosmatracDobrote = broji;
  Jedinka a(op("*", {x(), op("sin", {x()})}));
  Jedinka b(op("*", {x(), op("sin", {x()})}));
  EXPECT_EQ(evaluacija, 1) << "the second, equal tree is answered by the memo";
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.dobrota), std::bit_cast<std::uint64_t>(b.dobrota));

  UkljuciPamcenjeDobrota(false);
  Jedinka c(op("*", {x(), op("sin", {x()})}));
  c.nadiDobrotu();
  // One evaluation from a, one from c's constructor and one from the explicit call, although the
  // text of c was already stored.
  EXPECT_EQ(evaluacija, 3);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.dobrota), std::bit_cast<std::uint64_t>(a.dobrota));
}

TEST_F(Pamcenje, ANewSampleSeesNoEntryOfTheOldOne) {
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
  Jedinka j(op("*", {x(), x()}));
  for (const Uzorak& u : uzorci) {
    // The sample is replaced without emptying the memo by hand. The tree x * x scores 1 on the
    // first sample and 2 on the second, so a leftover entry would differ from the evaluation with
    // the memo off.
    uzorak = u.tocke;
    UkljuciPamcenjeDobrota(true);
    j.nadiDobrotu();
    const double spamcenjem = j.dobrota;
    j.nadiDobrotu();  // now answered by the memo
    EXPECT_EQ(std::bit_cast<std::uint64_t>(j.dobrota), std::bit_cast<std::uint64_t>(spamcenjem));
    UkljuciPamcenjeDobrota(false);
    j.nadiDobrotu();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(spamcenjem), std::bit_cast<std::uint64_t>(j.dobrota))
        << u.opis;
  }
}

TEST(PamcenjeDobrota, StaysWithinItsBoundAndKeepsTheNewerHalf) {
  // Room for about 40 texts of 50 bytes, or 64 entries.
  struct Slucaj {
    const char* opis;
    std::size_t tekstova, unosa, duljina;
  } slucajevi[] = {
      {"texts fill first", 2000, 64, 50},
      {"entries fill first", 1 << 16, 64, 10},
  };
  const std::vector<Tocka> u = {Tocka(0, 0, 0)};
  for (const Slucaj& s : slucajevi) {
    PamcenjeDobrota p(s.tekstova, s.unosa);
    // Pads the number with x to the fixed length, so 7 at length 10 is 7xxxxxxxxx. Texts stay
    // distinct, and the subtraction cannot wrap while the number is no longer than the length.
    auto tekst = [&](int i) {
      std::string t = std::to_string(i);
      return t + std::string(s.duljina - t.size(), 'x');
    };
    constexpr int BROJ = 1000;
    double d;
    for (int i = 0; i < BROJ; ++i) {
      // zapamti receives no sample, so each store follows a nadi that names the one the value
      // belongs to.
      ASSERT_FALSE(p.nadi(tekst(i), u, d)) << s.opis << " " << i;
      p.zapamti(tekst(i), i + 0.5);
      ASSERT_LE(p.zauzeto(), p.granica()) << s.opis;
    }
    EXPECT_GT(p.odbacivanja, 0) << s.opis;
    EXPECT_FALSE(p.nadi(tekst(0), u, d)) << s.opis << ": the oldest is gone";
    // Every entry still held is found with its own value, and the newest are all held.
    const long kraj = BROJ - static_cast<long>(p.brojUnosa());
    // At least half the capacity must survive: min(64, 2000 / 50) / 2 = 20 entries in the first
    // case, min(64, 65536 / 10) / 2 = 32 in the second.
    EXPECT_GE(p.brojUnosa(), std::min<std::size_t>(s.unosa, s.tekstova / s.duljina) / 2) << s.opis;
    // With 40 entries held the walk starts at 960. It passes only if the survivors are exactly the
    // latest ones, with no gap.
    for (int i = static_cast<int>(kraj); i < BROJ; ++i) {
      ASSERT_TRUE(p.nadi(tekst(i), u, d)) << s.opis << " " << i;
      EXPECT_EQ(d, i + 0.5) << s.opis;
    }
  }
}

TEST(PamcenjeDobrota, TellsApartTextsThatShareAPrefixOrALength) {
  const std::vector<Tocka> u = {Tocka(0, 0, 0)};
  const std::string tekstovi[] = {"nadd(x,x)", "nadd(x,x))", "nadd(x,1)", "nmul(x,x)", "x", ""};
  PamcenjeDobrota p;
  double d;
  for (std::size_t i = 0; i < std::size(tekstovi); ++i) {
    ASSERT_FALSE(p.nadi(tekstovi[i], u, d)) << tekstovi[i];
    p.zapamti(tekstovi[i], static_cast<double>(i));
  }
  for (std::size_t i = 0; i < std::size(tekstovi); ++i) {
    ASSERT_TRUE(p.nadi(tekstovi[i], u, d)) << tekstovi[i];
    EXPECT_EQ(d, static_cast<double>(i)) << tekstovi[i];
  }
  // The first loop misses once per text and the second hits once per text; storing counts as
  // neither.
  EXPECT_EQ(p.pogodaka, 6);
  EXPECT_EQ(p.promasaja, 6);
}

}  // namespace
