// Pins a seeded search step by step: the best fitness and formula after every
// step, the whole population and the number of draws at the end. The record
// was captured from the search before its hot path was tuned, so any change
// to the draws, the texts or the fitness values shows up here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

// Steps of the seeded search; enough for several mutations, crossovers at
// every depth and a full constant pool, yet fast under the sanitizers.
constexpr int BROJ_KORAKA = 3000;
// Every this many steps the best is also kept in clear beside the hash.
constexpr int RAZMAK_KONTROLA = 1000;

// FNV-1a, 64 bits: a change anywhere in the record changes it.
class Sazetak {
 public:
  void dodaj(const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
  }
  std::uint64_t h = 14695981039346656037ULL;
};

std::string redak(const Jedinka* j) {
  char broj[32];
  std::snprintf(broj, sizeof broj, "%.17g", j->dobrota);
  return std::string(broj) + " " + j->ToStr() + "\n";
}

std::string heks(std::uint64_t h) {
  char s[24];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
  return s;
}

struct Zapis {
  std::string koraci;                 // hash of the best after every step
  std::string populacija;             // hash of the final members, slot by slot
  std::vector<std::string> kontrole;  // the best at every RAZMAK_KONTROLA-th step
  long vucenja;
  std::size_t konstanti;
};

// One recorded search: the generator's seed, the sample and the record.
struct Snimka {
  const char* opis;
  unsigned long long sjeme;
  double donja, gornja;
  double (*derivacija)(double);
  Zapis zapis;
};

class Ponovljivost : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  }

  // Seeds the generator and puts the derivative at 100 midpoints of the interval.
  void pripremi(const Snimka& s) {
    generator.stanje = s.sjeme;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1,
                    konstante.end());  // no tree is left from the last search
    std::vector<double> xs;
    const double korak = (s.gornja - s.donja) / 100;
    for (int i = 0; i < 100; ++i) xs.push_back(s.donja + korak * (i + 0.5));
    postaviUzorak(xs, s.derivacija);
  }

  Zapis trazi() {
    Zapis z;
    Sazetak koraci;
    Populacija populacija;
    for (int i = 0; i < BROJ_KORAKA; ++i) {
      std::string r = redak(Korak(populacija));
      koraci.dodaj(r);
      if ((i + 1) % RAZMAK_KONTROLA == 0) z.kontrole.push_back(r);
    }
    Sazetak clanovi;
    for (const Jedinka* j : populacija.jedinke) clanovi.dodaj(redak(j) + j->ToGnu() + "\n");
    z.koraci = heks(koraci.h);
    z.populacija = heks(clanovi.h);
    z.vucenja = generator.brojVucenja;
    z.konstanti = konstante.size();
    return z;
  }
};

TEST_F(Ponovljivost, SeededSearchRepeatsTheRecordedSteps) {
  const Snimka snimke[] = {
      {"exp(x)*sin(x) on [0, 2]",
       12345,
       0,
       2,
       [](double v) { return std::exp(v) * (std::sin(v) + std::cos(v)); },
       {"443f811633d0e456",
        "4d9a20fa6d4c9e01",
        {
            "27.897325270536925 (exp(((x)+(-12.160611))/(-24.022631)))+((x)+(x))\n",
            "21.685867631221111 (((((((x)+(x))/(x))+(exp(x)))+(-12.160611))+(-24.022631))/"
            "(-24.022631))+((x)+(x))\n",
            "18.412009580934608 "
            "(((((((x)+(x))/(-12.160611))+(exp(((x)+(x))/(((x)+(((x)+(-24.022631))/"
            "(-24.022631)))/(x)))))+(-12.160611))+(-24.022631))/(-24.022631))+((x)+(x))\n",
        },
        51927,
        1000}},
      {"x^3+x^2+x on [-1, 1]",
       987654321,
       -1,
       1,
       [](double v) { return 3 * v * v + 2 * v + 1; },
       {"255ef660004cc9aa",
        "6c5859906f00005b",
        {
            "30.665939554447387 (exp(sin(x)))*(exp(x))\n",
            "30.665939554447387 (exp(sin(x)))*(exp(x))\n",
            "30.665939554447387 (exp(sin(x)))*(exp(x))\n",
        },
        65229,
        1000}},
  };
  for (const Snimka& s : snimke) {
    pripremi(s);
    Zapis z = trazi();
    EXPECT_EQ(z.koraci, s.zapis.koraci) << s.opis;
    EXPECT_EQ(z.populacija, s.zapis.populacija) << s.opis;
    EXPECT_EQ(z.kontrole, s.zapis.kontrole) << s.opis;
    EXPECT_EQ(z.vucenja, s.zapis.vucenja) << s.opis;
    EXPECT_EQ(z.konstanti, s.zapis.konstanti) << s.opis;
  }
}

}  // namespace
