// Pins a seeded fitting search step by step, as the default -j's fitting
// searches run it: the best after every step, and at the end every member's
// score, its fitted coefficients and its formula with them written in, and
// the front the steps filled. Scores and coefficients are kept to the bit
// (%a), so a fit that changes in its last bits, and every draw it then
// changes, shows up here. The record was captured from the fit as it was
// before it was made cheaper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "nagibar/opcije.h"
#include "nagibar/pretrage.h"
#include "ocjena/koeficijenti.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

// Steps of each seeded search: the population converges and some of its
// members reach the rounding level, where the fit drops the terms it does
// not need.
constexpr int BROJ_KORAKA = 4000;

// FNV-1a, 64 bits: a change anywhere in the record changes it.
struct Sazetak {
  void dodaj(const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
  }
  std::string heks() const {
    char s[24];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
    return s;
  }
  std::uint64_t h = 14695981039346656037ULL;
};

std::string bitovi(double d) {
  char s[40];
  std::snprintf(s, sizeof s, "%a", d);
  return s;
}

// A score to the bit and a text, on a line.
std::string redak(double d, const std::string& tekst) {
  std::string r = bitovi(d);
  r += ' ';
  r += tekst;
  r += '\n';
  return r;
}

struct Zapis {
  std::string koraci;    // hash of the best after every step
  std::string clanovi;   // of the final members: score, coefficients, formula
  std::string fronta;    // of the front's members
  std::string najbolja;  // the final best in clear
  long vucenja = 0;
};

// The trees the steps scored whose root is a quotient fitted over its
// denominator, counted by the observer of scores.
VrstaPretrage vrstaBrojanja;
int kvocijenata = 0;
void brojiKvocijente(const Jedinka* j) {
  kvocijenata += Clanovi(j->korijen, vrstaBrojanja).nazivnik != nullptr;
}

struct Snimka {
  const char* f;
  double a, b;
  unsigned long long sjeme;
  Zapis zapis;
  bool bezPotencije = false;  // ^ taken out of the operators from this search on
};

class PonovljivostKratkih : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  }
  void TearDown() override {
    aktivnaFronta = nullptr;
    PosmatracDobrote = nullptr;
    // The root's steps with rules of their own go with it: a test that sets
    // a sample of its own, without the fixture, takes them as none.
    gustiKoraci.clear();
    tezineGustih.clear();
    NagibarTest::TearDown();
  }

  Zapis trazi(const Snimka& s) {
    if (s.bezPotencije)
      operatori.erase(std::remove_if(operatori.begin(), operatori.end(),
                                     [](const VrstaCvora& v) { return v.naziv == "^"; }),
                      operatori.end());
    uzorakOd(s.f, s.a, s.b);
    gustih += ImaGustihKoraka();
    generator.stanje = s.sjeme;
    generator.brojVucenja = 0;
    konstante.erase(konstante.begin() + 1, konstante.end());
    const VrstaPretrage vrsta = VrstaPretrageBroj(
        ZADANO_NAJVISE_PRETRAGA - 1, ZADANO_NAJVISE_PRETRAGA, FunkcijaJeKvocijent(s.f));
    EXPECT_TRUE(vrsta.linearno());
    vrstaBrojanja = vrsta;
    PosmatracDobrote = brojiKvocijente;
    Fronta fronta;
    aktivnaFronta = &fronta;
    Zapis z;
    Sazetak koraci, clanovi, clanoviFronte;
    {
      Populacija populacija(vrsta);
      for (int i = 0; i < BROJ_KORAKA; ++i) {
        const Jedinka* b = Korak(populacija);
        koraci.dodaj(redak(b->dobrota, b->ToStr()));
      }
      for (Jedinka* j : populacija.jedinke) {
        std::string r = bitovi(j->dobrota);
        std::vector<double> koef;
        if (Koeficijenti(j->korijen, vrsta, koef))
          for (double c : koef) {
            r += ' ';
            r += bitovi(c);
          }
        naRazini += j->dobrota <= PragSrednjih;
        Cvor* formula = LinearnoStablo(j->korijen, vrsta);
        r += ' ';
        r += formula->ToStr();
        r += '\n';
        clanovi.dodaj(r);
        Pusti(formula);
      }
      z.najbolja = redak(populacija.best()->dobrota, populacija.best()->ToStr());
      z.najbolja.pop_back();
    }
    aktivnaFronta = nullptr;
    PosmatracDobrote = nullptr;
    for (const Fronta::Clan& c : fronta.clanovi())
      clanoviFronte.dodaj(redak(c.dobrota, c.stablo->ToStr()));
    z.koraci = koraci.heks();
    z.clanovi = clanovi.heks();
    z.fronta = clanoviFronte.heks();
    z.vucenja = generator.brojVucenja;
    return z;
  }

  // Final members at the rounding level, over all the searches: with the
  // quotients counted above, the record holds every road of the fit but
  // the square of a denominator (see the quotient's entry).
  int naRazini = 0;
  // Searches whose sample has steps with rules of their own.
  int gustih = 0;
};

// Polynomials and sines whose fits reach the rounding level, logarithms
// that fail left of 0, a root whose steep steps near 0 take means by rules
// of their own, and a quotient fitted over its denominator.
TEST_F(PonovljivostKratkih, SeededFittingSearchRepeatsTheRecordedSteps) {
  const Snimka snimke[] = {
      {"x^3+x^2+x",
       -1,
       1,
       12345,
       {"aa2007facb1228c3", "bb04c3cbc0cbcf22", "ffe8964879ab6fec",
        "0x1.a50b8p-89 "
        "(((x)+(((x)+(x))*((x)+(x))))-(sin(x)))-((sin(x))+(((x)+(x))*(((x)+(x))+(x))))",
        30989}},
      {"log(x+1)+log(x^2+1)+log(x)",
       0.1,
       2,
       4242,
       {"9cb51d52c2a33fde", "9eee22ffcb1ad310", "ad2fc6555e6246eb",
        "0x1.badae0ef3d3f5p-21 "
        "(((cos(exp(x)))-((cos(x))-(exp(x))))-((x)-((cos(x))-((1.000000)/(x)))))-((((x)/((x)^(x)))/"
        "(exp(exp(x))))+(log((1.000000)/(x))))",
        31260}},
      {"sqrt(x)",
       0,
       4,
       31337,
       {"6000720c3f641b8d", "658f22c0940d3a24", "7105dadfecf2ebeb",
        "0x1.46b37d6675793p-12 "
        "(((((-5.000000)/(x))+(x))+(((x)+(x))-((x)*(x))))+((((x)/"
        "(x))+((x)+(x)))^(-2.000000)))-((x)^(-2.000000))",
        31577}},
      {"3*sin(x)+x^2/2",
       0,
       3,
       777,
       {"ce3f4c1a9df281c3", "cf1e173d4db0f626", "2a828f1ce4f8758b",
        "0x1.c83075381p-86 "
        "((x)-((cos(1.000000))-(sin((x)-(-2.000000)))))+((cos((x)-(1.000000)))-((cos(x))-(sin((x)-("
        "1.000000)))))",
        31305}},
      // Last, and without ^: the square of a denominator is pow(d, 2), which
      // an optimised build computes as d * d and an unoptimised one by libm,
      // whose last bits may differ, so the record would be one build's.
      {"x/(1+x^2)",
       0,
       3,
       987654321,
       {"1565728284b84692", "7ae8f33b79c94e61", "ce216bd6d688423b",
        "0x1.dcba2e58e2213p-10 "
        "((cos((sin(x))*(x)))-(sin(sin(sin(x)))))-((((sin(x))*(x))-((x)-(sin(x))))-(((sin(x))*(x))*"
        "(x)))",
        30877},
       true},
  };
  for (const Snimka& s : snimke) {
    SCOPED_TRACE(s.f);
    const Zapis z = trazi(s);
    EXPECT_EQ(z.koraci, s.zapis.koraci);
    EXPECT_EQ(z.clanovi, s.zapis.clanovi);
    EXPECT_EQ(z.fronta, s.zapis.fronta);
    EXPECT_EQ(z.najbolja, s.zapis.najbolja);
    EXPECT_EQ(z.vucenja, s.zapis.vucenja);
  }
  EXPECT_GT(kvocijenata, 0);
  EXPECT_GT(naRazini, 0);
  EXPECT_GT(gustih, 0);
}

}  // namespace
