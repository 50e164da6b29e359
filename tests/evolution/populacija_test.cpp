#include "evolution/populacija.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
