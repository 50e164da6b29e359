#include "evolution/fronta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "input/ulaz.h"
#include "ocjena/vrednovanje.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

class FrontaTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "*", "sin", "exp"});
  }
  void TearDown() override {
    aktivnaFronta = nullptr;
    NagibarTest::TearDown();
  }
  // A chain of `n` nodes: sin applied n - 1 times to x.
  Cvor* lanac(int n) { return n == 1 ? x() : op("sin", {lanac(n - 1)}); }
};

// A front kept by another figure is ranked again by interval means: the
// derivative of x^2, at a size where a smaller member had the lower figure,
// becomes a member nedominirani gives, and the members are scored smallest
// first for as long as the caller allows.
TEST_F(FrontaTest, RescoringByIntervalMeansKeepsTheDerivativeAtItsSize) {
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^2"), PARSIRAJ_USPJEH);
  Fronta opisana;
  Cvor* jedan = x();
  Cvor* manji = op("sin", {x()});
  Cvor* derivacija = op("+", {x(), x()});
  Cvor* veci = op("*", {x(), op("sin", {x()})});
  opisana.ponudi(jedan, 2.0);
  opisana.ponudi(manji, 0.5);
  opisana.ponudi(derivacija, 1.0);
  opisana.ponudi(veci, 0.25);
  ASSERT_EQ(opisana.nedominirani().size(), 3u);
  for (const Fronta::Clan& c : opisana.nedominirani())
    ASSERT_NE(c.cvorova, 3u) << "the derivative is no member by the other figure";

  Fronta poSrednjima;
  int upitano = 0;
  PonudiPoSrednjima(opisana, poSrednjima, [&](const Fronta::Clan&) { return ++upitano > 4; });
  const std::vector<Fronta::Clan> clanovi = poSrednjima.nedominirani();
  ASSERT_EQ(clanovi.size(), 2u);
  EXPECT_EQ(clanovi[0].cvorova, 1u);
  EXPECT_EQ(clanovi[1].cvorova, 3u);
  EXPECT_LE(clanovi[1].dobrota, PragSrednjih);
  EXPECT_EQ(clanovi[1].stablo->ToStr(), derivacija->ToStr());

  Fronta prekinuta;
  upitano = 0;
  PonudiPoSrednjima(opisana, prekinuta, [&](const Fronta::Clan&) { return ++upitano > 1; });
  ASSERT_EQ(prekinuta.velicina(), 1u) << "only the smallest member is scored";
  EXPECT_EQ(prekinuta.nedominirani()[0].cvorova, 1u);
  Pusti(jedan);
  Pusti(manji);
  Pusti(derivacija);
  Pusti(veci);
}

struct Ponuda {
  int cvorova;
  double dobrota;
};

// Offers in order, then what the front keeps: the sizes and fitness values
// of the members that beat every smaller one.
TEST_F(FrontaTest, MembersStrictlyImproveWithSize) {
  const struct {
    const char* opis;
    std::vector<Ponuda> ponude;
    std::vector<Ponuda> clanovi;
  } slucajevi[] = {
      {"empty", {}, {}},
      {"one", {{3, 2.5}}, {{3, 2.5}}},
      {"a larger tree no better is left out", {{2, 1.0}, {5, 1.0}, {4, 3.0}}, {{2, 1.0}}},
      {"the lowest at each size is kept",
       {{4, 9.0}, {4, 2.0}, {4, 5.0}, {1, 7.0}, {6, 0.5}},
       {{1, 7.0}, {4, 2.0}, {6, 0.5}}},
      {"a size that falls behind a smaller one drops out",
       {{3, 4.0}, {5, 3.0}, {2, 3.5}, {4, 3.2}, {2, 2.9}},
       {{2, 2.9}}},
      {"not a number is never kept", {{3, NAN}, {5, 1.0}, {5, NAN}}, {{5, 1.0}}},
      {"no better than the best of one node",
       {{1, 2.0}, {3, 2.0}, {6, 2.5}, {7, 1.5}},
       {{1, 2.0}, {7, 1.5}}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    Fronta f;
    for (const Ponuda& p : s.ponude) {
      Cvor* c = lanac(p.cvorova);
      f.ponudi(c, p.dobrota);
      delete c;  // the front keeps a copy of its own
    }
    std::vector<Fronta::Clan> clanovi = f.nedominirani();
    ASSERT_EQ(clanovi.size(), s.clanovi.size());
    for (std::size_t i = 0; i < clanovi.size(); ++i) {
      EXPECT_EQ(clanovi[i].cvorova, static_cast<std::size_t>(s.clanovi[i].cvorova));
      EXPECT_EQ(clanovi[i].dobrota, s.clanovi[i].dobrota);
      Cvor* ocekivano = lanac(s.clanovi[i].cvorova);
      EXPECT_EQ(clanovi[i].stablo->ToStr(), ocekivano->ToStr());
      delete ocekivano;
      if (i > 0) {
        EXPECT_LT(clanovi[i].dobrota, clanovi[i - 1].dobrota);
      }
    }
  }
}

// The best after every step, the final members and the draws of a seeded
// search, as the golden record keeps them.
struct Zapis {
  std::vector<std::string> koraci;
  std::vector<std::string> clanovi;
  long vucenja;
  std::vector<int> visine;  // of the final members' trees
};

std::string redak(const Jedinka* j) {
  char broj[32];
  std::snprintf(broj, sizeof broj, "%.17g ", j->dobrota);
  return broj + j->ToStr();
}

class FrontaPretrage : public FrontaTest {
 protected:
  void SetUp() override {
    FrontaTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  }
  Zapis trazi(Fronta* fronta, int koraka, const VrstaPretrage& vrsta = {}) {
    generator.stanje = 12345;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1, konstante.end());
    std::vector<double> xs;
    for (int i = 0; i < 100; ++i) xs.push_back(0.02 * (i + 0.5));
    postaviUzorak(xs, [](double v) { return std::exp(v) * (std::sin(v) + std::cos(v)); });
    // Every tree scored afresh: the memo answers a tree scored before (here
    // perhaps by an earlier test) without offering it again.
    UkljuciPamcenjeDobrota(false);
    aktivnaFronta = fronta;
    Zapis z;
    {
      Populacija populacija(vrsta);
      for (int i = 0; i < koraka; ++i) z.koraci.push_back(redak(Korak(populacija)));
      for (const Jedinka* j : populacija.jedinke) z.clanovi.push_back(redak(j) + j->ToGnu());
      for (Jedinka* j : populacija.jedinke) {
        OblikStabla(j->korijen);
        z.visine.push_back(j->korijen->visina);
      }
      // Every member was offered: none beats the front at its size or below.
      if (fronta) {
        const std::vector<Fronta::Clan> c = fronta->nedominirani();
        for (Jedinka* j : populacija.jedinke) {
          OblikStabla(j->korijen);
          const std::size_t n = j->korijen->velicina;
          bool pokriven = false;
          for (const Fronta::Clan& m : c) pokriven |= m.cvorova <= n && m.dobrota <= j->dobrota;
          EXPECT_TRUE(pokriven) << redak(j);
        }
      }
    }
    aktivnaFronta = nullptr;
    UkljuciPamcenjeDobrota(true);
    z.vucenja = generator.brojVucenja;
    return z;
  }
};

// The front only observes: the same seed gives the same steps, members and
// draws with it as without it, and the members it keeps score as it says.
TEST_F(FrontaPretrage, OfferingChangesNoDraw) {
  constexpr int KORAKA = 3000;
  const Zapis bez = trazi(nullptr, KORAKA);
  Fronta fronta;
  const Zapis sa = trazi(&fronta, KORAKA);
  EXPECT_EQ(sa.koraci, bez.koraci);
  EXPECT_EQ(sa.clanovi, bez.clanovi);
  EXPECT_EQ(sa.vucenja, bez.vucenja);
  const std::vector<Fronta::Clan> c = fronta.nedominirani();
  ASSERT_GE(c.size(), 3u);
  for (const Fronta::Clan& m : c) {
    Jedinka j(new Cvor(m.stablo));
    EXPECT_EQ(j.dobrota, m.dobrota) << j.ToStr();
    EXPECT_EQ(static_cast<std::size_t>(NetocnihOblika(j.korijen)), 0u);
    EXPECT_EQ(j.korijen->velicina, m.cvorova);
  }
}

// A search for short formulas: its trees stay within its depth, the
// constants it draws are whole and within their bounds, and the front it
// offers to still scores as the trees do.
TEST_F(FrontaPretrage, ASearchForShortFormulasKeepsItsDepthAndWholeConstants) {
  VrstaPretrage vrsta;
  vrsta.dubina = 5;
  vrsta.cijeleKonstante = 5;
  Fronta fronta;
  const Zapis z = trazi(&fronta, 3000, vrsta);
  for (int v : z.visine) EXPECT_LE(v, 5);
  ASSERT_GT(konstante.size(), 2u);
  for (std::size_t i = 1; i < konstante.size(); ++i) {
    const double c = std::strtod(konstante[i].oblik.c_str(), nullptr);
    EXPECT_EQ(c, std::round(c)) << konstante[i].oblik;
    EXPECT_LE(std::fabs(c), 5.0) << konstante[i].oblik;
  }
  const std::vector<Fronta::Clan> c = fronta.nedominirani();
  ASSERT_GE(c.size(), 3u);
  for (const Fronta::Clan& m : c) {
    Jedinka j(new Cvor(m.stablo));
    EXPECT_EQ(j.dobrota, m.dobrota) << j.ToStr();
  }
}

}  // namespace
