#include "ocjena/kazna.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "podrska/podrska.h"

namespace {

// The fitness as it is defined, one comparison at a time: nothing at a point
// the sample lacks, the cap after an error, otherwise the squared difference
// from the value bounded to +-1e9 (a NaN to the upper bound), capped, summed
// in the sample's order.
template <typename Greska>
double poDefiniciji(const std::vector<Tocka>& uzorak, const std::vector<double>& vrijednosti,
                    const std::vector<Greska>& greske) {
  double suma = 0.0;
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    if (uzorak[i].greska != 0) continue;
    if (greske[i] != 0) {
      suma += 1e4;
      continue;
    }
    double v = vrijednosti[i];
    if (std::isnan(v)) v = 1e9;
    if (v < -1e9) v = -1e9;
    if (v > 1e9) v = 1e9;
    const double d = uzorak[i].y - v;
    const double e = d * d;
    suma += e > 1e4 ? 1e4 : e;
  }
  return suma;
}

// The score by interval means as it is defined: each point's quotient
// against (5 l + 8 m + 5 r) / 18 of the candidate's values at its three
// nodes, with the described cost per point; an error at any node costs 1e4.
template <typename Greska>
double srednjePoDefiniciji(const std::vector<Tocka>& uzorak, const std::vector<double>& v,
                           const std::vector<Greska>& greske) {
  const std::size_t n = uzorak.size();
  std::vector<double> srednje(n);
  std::vector<Greska> oznake(n);
  for (std::size_t i = 0; i < n; ++i) {
    oznake[i] = (greske[i] != 0 || greske[n + i] != 0 || greske[2 * n + i] != 0) ? 1 : 0;
    srednje[i] = (5 * v[i] + 8 * v[n + i] + 5 * v[2 * n + i]) / 18;
  }
  return poDefiniciji(uzorak, srednje, oznake);
}

std::uint64_t bitovi(double d) { return std::bit_cast<std::uint64_t>(d); }

// Every kind of value, ordinate and error mark, at even and odd points and in
// samples of either parity, sums to the bits the definition gives: the edges
// of the bounds and the cap (a NaN ordinate makes the whole sum a NaN, so
// they are summed without one too), and costs that round differently when
// added in another order.
// The score reads the steps with rules of their own from the program's
// state: the fixture leaves it as empty as the definition assumes, whatever
// ran before.
class Kazna : public NagibarTest {};

TEST_F(Kazna, TheSumIsTheDefinitionsBitForBit) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double iznad = std::nextafter(1e9, inf);
  const double ispod = std::nextafter(1e9, 0.0);
  const std::vector<double> rubne = {0.5,    nan,    -nan,  inf,    -inf, 1e9,   -1e9,
                                     iznad,  -iznad, ispod, -ispod, -0.0, 0.0,   100.0,
                                     -100.0, 1e-300, 3.25,  7e8,    -7e8, 1e308, -5e-324};
  const std::vector<double> sNan = {1.0, 0.0, -0.0, 100.0, -3.0, 1e9, nan, inf, -inf, 2.5e8};
  const std::vector<double> bezNan = {1.0, 0.0, -0.0, 100.0, -3.0, 1e9, -1e9, 99.5, 2.5e8};
  struct Vrste {
    const char* opis;
    double (*ordinata)(const std::vector<double>& tablica, std::size_t i);
    const std::vector<double>* ordinate;
    double (*vrijednost)(const std::vector<double>& tablica, std::size_t i);
  };
  const auto izTablice = [](const std::vector<double>& t, std::size_t i) {
    return t[(i * 7) % t.size()];
  };
  const auto vrijednostIzTablice = [](const std::vector<double>& t, std::size_t i) {
    return t[i % t.size()];
  };
  const Vrste vrste[] = {
      {"edges", izTablice, &sNan, vrijednostIzTablice},
      {"edges, no NaN ordinate", izTablice, &bezNan, vrijednostIzTablice},
      {"inexact costs", [](const std::vector<double>&, std::size_t i) { return std::cos(0.3 * i); },
       &bezNan, [](const std::vector<double>&, std::size_t i) { return 3 * std::sin(0.7 * i); }},
  };
  struct Greske {
    const char* opis;
    int uzorka;       // every this many points the sample lacks one (0: never)
    int vrijednosti;  // every this many points the candidate has an error (0: never)
  } greske[] = {
      {"no errors", 0, 0},
      {"the sample lacks points", 3, 0},
      {"the candidate fails at points", 0, 4},
      {"both", 5, 2},
  };
  for (const Vrste& vrsta : vrste) {
    for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 100u, 231u}) {
      for (const Greske& g : greske) {
        std::vector<Tocka> uzorak;
        std::vector<double> v;
        std::vector<unsigned char> oznake;
        std::vector<int> kodovi;
        for (std::size_t i = 0; i < n; ++i) {
          const bool bezTocke = g.uzorka != 0 && i % g.uzorka == 1;
          const bool greska = g.vrijednosti != 0 && i % g.vrijednosti == 0;
          uzorak.emplace_back(0.01 * i, vrsta.ordinata(*vrsta.ordinate, i), bezTocke ? 3 : 0);
          v.push_back(vrsta.vrijednost(rubne, i));
          oznake.push_back(greska ? 1 : 0);
          kodovi.push_back(greska ? 2 : 0);
        }
        const double ocekivano = poDefiniciji(uzorak, v, oznake);
        EXPECT_EQ(bitovi(ZbrojKazni(uzorak, v.data(), oznake.data())), bitovi(ocekivano))
            << vrsta.opis << ", " << n << " points, " << g.opis << ": " << ocekivano;
        EXPECT_EQ(bitovi(ZbrojKazni(uzorak, v.data(), kodovi.data())), bitovi(ocekivano))
            << vrsta.opis << ", " << n << " points, " << g.opis << ", error codes";

        // The same values as the three nodes of each point, in the three
        // blocks, each block shifted so that a point meets other kinds of
        // values and errors at its other nodes.
        std::vector<double> v3;
        std::vector<unsigned char> oznake3;
        std::vector<int> kodovi3;
        for (std::size_t blok = 0; blok < 3; ++blok)
          for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + blok * 5) % n;
            v3.push_back(v[j]);
            oznake3.push_back(blok == 1 ? oznake[i] : oznake[j]);
            kodovi3.push_back(blok == 1 ? kodovi[i] : kodovi[j]);
          }
        const double srednje = srednjePoDefiniciji(uzorak, v3, oznake3);
        EXPECT_EQ(bitovi(ZbrojKazniSrednjih(uzorak, v3.data(), oznake3.data())), bitovi(srednje))
            << vrsta.opis << ", " << n << " points, " << g.opis << ", by means: " << srednje;
        EXPECT_EQ(bitovi(ZbrojKazniSrednjih(uzorak, v3.data(), kodovi3.data())), bitovi(srednje))
            << vrsta.opis << ", " << n << " points, " << g.opis << ", by means, error codes";
      }
    }
  }
}

}  // namespace
