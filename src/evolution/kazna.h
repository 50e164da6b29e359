#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "evolution/tocka.h"

// The fitness of a candidate from its values at the points of a sample: the
// one definition that the search and the tuning of the result's constants
// share, so that both score a formula the same way.

// Candidate values are clamped to +-GRANICA_VRIJEDNOSTI before they are compared.
inline constexpr double GRANICA_VRIJEDNOSTI = 1e9;
// Largest cost of one point; an evaluation error costs as much.
inline constexpr double MAKS_KAZNA_TOCKE = 1e4;

// The value as the fitness compares it: not a number as the upper bound,
// then clamped to both bounds, in that order.
inline double OgranicenaVrijednost(double v) {
#ifdef __SSE2__
  // minsd(v, 1e9) is v < 1e9 ? v : 1e9, which takes a NaN to 1e9 as well;
  // maxsd then raises what lies below -1e9. A search sums this at every point.
  const __m128d gore = _mm_min_sd(_mm_set_sd(v), _mm_set_sd(GRANICA_VRIJEDNOSTI));
  return _mm_cvtsd_f64(_mm_max_sd(gore, _mm_set_sd(-GRANICA_VRIJEDNOSTI)));
#else
  if (std::isnan(v)) v = GRANICA_VRIJEDNOSTI;
  if (v < -GRANICA_VRIJEDNOSTI) v = -GRANICA_VRIJEDNOSTI;
  if (v > GRANICA_VRIJEDNOSTI) v = GRANICA_VRIJEDNOSTI;
  return v;
#endif
}

// What sample point `t` costs a candidate whose value there is `v` and whose
// evaluation ended with error code `greska`: nothing at a point the sample
// itself lacks, the cap after an error, otherwise the squared difference,
// capped (a difference of exactly the cap is kept, and so is a NaN).
inline double KaznaTocke(const Tocka& t, double v, int greska) {
  if (t.greska != 0) return 0.0;
  if (greska != 0) return MAKS_KAZNA_TOCKE;
  const double d = t.y - OgranicenaVrijednost(v);
#ifdef __SSE2__
  // minsd(1e4, e) is 1e4 < e ? 1e4 : e.
  return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(MAKS_KAZNA_TOCKE), _mm_set_sd(d * d)));
#else
  const double e = d * d;
  return e > MAKS_KAZNA_TOCKE ? MAKS_KAZNA_TOCKE : e;
#endif
}

// The fitness: KaznaTocke summed over the sample in order, from the values
// and error marks at its abscissae (0 where the value is valid).
template <typename Greska>
double ZbrojKazni(const std::vector<Tocka>& uzorak, const double* vrijednosti,
                  const Greska* greske) {
  double suma = 0.0;
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    if (uzorak[i].greska != 0) continue;
    suma += KaznaTocke(uzorak[i], vrijednosti[i], greske[i]);
  }
  return suma;
}
