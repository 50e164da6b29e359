#include "evolution/populacija.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class Populacije : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "*", "sin"});
    postaviUzorak({0.25, 0.5, 0.75}, [](double v) { return std::cos(v); });
  }
};

TEST_F(Populacije, NewPopulationHasSeventyDistinctScoredMembers) {
  Populacija p;
  ASSERT_EQ(p.jedinke.size(), 70u);
  std::set<Jedinka*> razliciti(p.jedinke.begin(), p.jedinke.end());
  EXPECT_EQ(razliciti.size(), 70u);
  for (Jedinka* j : p.jedinke) {
    ASSERT_NE(j->korijen, nullptr);
    Jedinka ponovo(new Cvor(j->korijen));
    EXPECT_EQ(j->dobrota, ponovo.dobrota);
  }
}

// An interrupt stops the building once the member under way is complete:
// the members made are those an uninterrupted build begins with, and the
// destructor frees them (ASan).
TEST_F(Populacije, AnInterruptStopsTheBuildingAfterTheMemberUnderWay) {
  prekidZatrazen = 1;
  {
    Populacija p;
    EXPECT_TRUE(p.jedinke.empty());
    EXPECT_EQ(generator.brojVucenja, 0);
  }
  // The same draws and constants again for each build.
  auto iznova = [this] {
    generator.stanje = 12345;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1, konstante.end());
    prekidZatrazen = 0;
  };
  // The texts of an uninterrupted build, and the draws made once each of its
  // members is complete.
  iznova();
  std::vector<std::string> tekstovi;
  {
    Populacija cijela;
    for (Jedinka* j : cijela.jedinke) tekstovi.push_back(j->ToStr());
  }
  iznova();
  std::vector<long> vucenjaDoKraja;
  for (int i = 0; i < 70; ++i) {
    delete new Jedinka();
    vucenjaDoKraja.push_back(generator.brojVucenja);
  }
  for (long n :
       {1L, vucenjaDoKraja[0], vucenjaDoKraja[0] + 1, vucenjaDoKraja[34], vucenjaDoKraja[68] + 1}) {
    iznova();
    PrekidNaVucenju prekid(generator, n);
    postaviGenerator(&prekid);
    Populacija p;
    postaviGenerator(&generator);
    std::size_t m = p.jedinke.size();
    ASSERT_GE(m, 1u) << n;
    EXPECT_GE(vucenjaDoKraja[m - 1], n) << n << ": a member was left unfinished";
    if (m > 1) {
      EXPECT_LT(vucenjaDoKraja[m - 2], n) << n << ": a member was begun after the interrupt";
    }
    EXPECT_EQ(generator.brojVucenja, vucenjaDoKraja[m - 1]) << n;
    for (std::size_t i = 0; i < m; ++i) EXPECT_EQ(p.jedinke[i]->ToStr(), tekstovi[i]) << n;
  }
}

TEST_F(Populacije, Odaberi3RedrawsARepeatedSlotAndLeavesTheMembersAlone) {
  Populacija p;
  std::vector<Jedinka*> prije = p.jedinke;
  generator.dodaj({5, 5, 75, 145, 6, 69, 777});
  std::array<Jedinka**, 3> odabrani = p.Odaberi3();
  ASSERT_EQ(odabrani.size(), 3u);
  EXPECT_EQ(odabrani[0], &p.jedinke[5]);
  EXPECT_EQ(odabrani[1], &p.jedinke[6]);
  EXPECT_EQ(odabrani[2], &p.jedinke[69]);
  EXPECT_EQ(generator.skripta.size(), 1u) << "three redraws, then 6 and 69";
  EXPECT_EQ(p.jedinke, prije);
}

TEST_F(Populacije, Odaberi3NeverReturnsTheSameSlotTwice) {
  Populacija p;
  std::vector<int> brojPoMjestu(70, 0);
  for (int i = 0; i < 3000; ++i) {
    std::array<Jedinka**, 3> o = p.Odaberi3();
    ASSERT_NE(o[0], o[1]);
    ASSERT_NE(o[0], o[2]);
    ASSERT_NE(o[1], o[2]);
    for (Jedinka** s : o) ++brojPoMjestu[s - p.jedinke.data()];
  }
  for (int b : brojPoMjestu) EXPECT_GT(b, 60) << "every slot is drawn";
}

TEST_F(Populacije, BestSortsAscendingAndReturnsTheFirst) {
  Populacija p;
  Jedinka* b = p.best();
  EXPECT_EQ(b, p.jedinke[0]);
  for (std::size_t i = 1; i < p.jedinke.size(); ++i)
    EXPECT_LE(p.jedinke[i - 1]->dobrota, p.jedinke[i]->dobrota);
}

// Which of several equal members lands in which slot decides the draws that
// follow, so best() must leave members exactly where std::sort with cmpJedPtr
// does, ties included, whether or not a NaN is among them.
TEST_F(Populacije, BestLeavesEqualMembersWhereStdSortDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Slucaj {
    const char* opis;
    std::vector<double> vrijednosti;  // dealt out to the slots in turn
  } slucajevi[] = {
      {"few values, many ties", {3, 1, 2, 1, 3, 3, 2, 1}},
      {"all equal", {5}},
      {"zero of both signs and infinities", {0.0, -0.0, inf, 1, -0.0, 0.0, inf, 1}},
      {"NaNs among ties", {2, nan, 1, 2, nan, 1, 1}},
  };
  for (const Slucaj& s : slucajevi) {
    Populacija p;
    for (std::size_t i = 0; i < p.jedinke.size(); ++i)
      p.jedinke[i]->dobrota = s.vrijednosti[(i * 7 + i / 5) % s.vrijednosti.size()];
    std::vector<Jedinka*> ocekivano = p.jedinke;
    std::sort(ocekivano.begin(), ocekivano.end(), cmpJedPtr());
    EXPECT_EQ(p.best(), ocekivano[0]) << s.opis;
    EXPECT_EQ(p.jedinke, ocekivano) << s.opis;
  }
}

// Step after step, the ranking after a replacement leaves in every slot the
// formula and the dobrota that best() leaves there: while every run of equal
// dobrota holds one formula, while some hold several, and across the changes
// between the two. Once counted, members of one formula share one tree.
TEST_F(Populacije, RankingAfterAReplacementLeavesEverySlotAsBestDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::function<Cvor*()> formule[] = {
      [&] { return x(); },
      [&] { return op("sin", {x()}); },
      [&] { return op("+", {x(), x()}); },
      [&] { return op("*", {x(), x()}); },
      [&] { return op("sin", {op("sin", {x()})}); },
      [&] { return op("+", {x(), op("sin", {x()})}); },
      [&] { return op("*", {op("sin", {x()}), x()}); },
      [&] { return op("sin", {op("+", {x(), x()})}); },
  };
  struct Slucaj {
    const char* opis;
    double dobrote[8];  // by formula
    bool dijele;        // whether members of one formula end sharing a tree
  } slucajevi[] = {
      {"each formula a dobrota of its own", {7, 3, 5, 1, 2, 6, 4, 0}, true},
      {"two formulas to each dobrota", {1, 1, 2, 2, 3, 3, 4, 4}, true},
      {"the last two formulas tie", {1, 2, 3, 4, 5, 6, 7, 7}, true},
      {"a NaN and zeros of both signs", {0.0, 1, 2, 3, 4, 5, -0.0, nan}, false},
  };
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    std::minstd_rand izbor(7);
    auto clan = [&](int f) { return new Jedinka(formule[f](), s.dobrote[f]); };
    Populacija pracena, usporedna;
    pracena.provjeravaj = true;
    for (std::size_t i = 0; i < pracena.jedinke.size(); ++i) {
      delete pracena.jedinke[i];
      delete usporedna.jedinke[i];
      pracena.jedinke[i] = clan(static_cast<int>(i % 8));
      usporedna.jedinke[i] = clan(static_cast<int>(i % 8));
    }
    pracena.best();
    usporedna.best();
    for (int korak = 0; korak < 2400; ++korak) {
      const std::size_t mjesto = izbor() % 70;
      // Every other stretch of steps brings in none of the last two formulas,
      // so that their runs empty and fill again (and a population rid of a
      // NaN and of -0 is counted again).
      const int f = static_cast<int>(izbor() % ((korak / 400) % 2 == 0 ? 6 : 8));
      pracena.izbaci(mjesto);
      pracena.jedinke[mjesto] = clan(f);
      pracena.bestNakonZamjene(mjesto);
      delete usporedna.jedinke[mjesto];
      usporedna.jedinke[mjesto] = clan(f);
      usporedna.best();
      for (std::size_t i = 0; i < 70; ++i) {
        const Jedinka* a = pracena.jedinke[i];
        const Jedinka* b = usporedna.jedinke[i];
        ASSERT_EQ(a->ToStr(), b->ToStr()) << "step " << korak << ", slot " << i;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a->dobrota), std::bit_cast<std::uint64_t>(b->dobrota))
            << "step " << korak << ", slot " << i;
      }
    }
    if (s.dijele) {
      std::set<std::string> formula;
      std::set<const Cvor*> stabla;
      for (const Jedinka* j : pracena.jedinke) {
        formula.insert(j->ToStr());
        stabla.insert(j->korijen);
      }
      EXPECT_EQ(stabla.size(), formula.size());
    }
  }
}

// A ranking that finds the members changed since the last one without being
// told stops the program where the check is on; told, the population ranks
// afresh, exactly as std::sort does.
TEST_F(Populacije, AChangeBetweenStepsIsCaughtOrToldOf) {
  Populacija p;
  p.provjeravaj = true;
  p.best();
  p.izbaci(5);
  p.jedinke[5] = new Jedinka(new Cvor(p.jedinke[0]->korijen), p.jedinke[0]->dobrota);
  p.bestNakonZamjene(5);
  // Not a step's change: a member's dobrota set from outside.
  p.jedinke[69]->dobrota = -1;
  p.izbaci(3);
  p.jedinke[3] = new Jedinka(new Cvor(p.jedinke[1]->korijen), p.jedinke[1]->dobrota);
  EXPECT_DEATH(p.bestNakonZamjene(3), "changed between steps without izmijenjena");
  p.izmijenjena();
  std::vector<Jedinka*> ocekivano = p.jedinke;
  std::sort(ocekivano.begin(), ocekivano.end(), cmpJedPtr());
  EXPECT_EQ(p.bestNakonZamjene(3)->dobrota, -1);
  EXPECT_EQ(p.jedinke, ocekivano);
}

TEST_F(Populacije, NotANumberRanksAfterEveryNumber) {
  Populacija p;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < p.jedinke.size(); ++i)
    p.jedinke[i]->dobrota = (i % 3 == 0) ? nan : static_cast<double>((i * 37) % 11);
  Jedinka* b = p.best();
  EXPECT_EQ(b->dobrota, 0.0);
  std::size_t i = 0;
  for (; i < p.jedinke.size() && !std::isnan(p.jedinke[i]->dobrota); ++i) {
    if (i > 0) {
      EXPECT_LE(p.jedinke[i - 1]->dobrota, p.jedinke[i]->dobrota);
    }
  }
  EXPECT_EQ(i, 70u - 24u);
  for (; i < p.jedinke.size(); ++i) EXPECT_TRUE(std::isnan(p.jedinke[i]->dobrota));

  Jedinka* a = p.jedinke[0];
  Jedinka* n = p.jedinke[69];
  EXPECT_TRUE(cmpJedPtr()(a, n));
  EXPECT_FALSE(cmpJedPtr()(n, a));
  EXPECT_FALSE(cmpJedPtr()(n, n));
  EXPECT_TRUE(cmpJedPtrPtr()(&p.jedinke[0], &p.jedinke[69]));
  EXPECT_FALSE(cmpJedPtrPtr()(&p.jedinke[69], &p.jedinke[0]));
}

}  // namespace
