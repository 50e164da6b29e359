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
  if (std::isnan(v)) v = GRANICA_VRIJEDNOSTI;
  if (v < -GRANICA_VRIJEDNOSTI) v = -GRANICA_VRIJEDNOSTI;
  if (v > GRANICA_VRIJEDNOSTI) v = GRANICA_VRIJEDNOSTI;
  return v;
}

// What sample point `t` costs a candidate whose value there is `v` and whose
// evaluation ended with error code `greska`: nothing at a point the sample
// itself lacks, the cap after an error, otherwise the squared difference,
// capped (a difference of exactly the cap is kept).
inline double KaznaTocke(const Tocka& t, double v, int greska) {
  if (t.greska != 0) return 0.0;
  if (greska != 0) return MAKS_KAZNA_TOCKE;
  double d = t.y - OgranicenaVrijednost(v);
  double e = d * d;
  if (e > MAKS_KAZNA_TOCKE) e = MAKS_KAZNA_TOCKE;
  return e;
}

// The fitness: KaznaTocke summed over the sample in order, from the values
// and error marks at its abscissae (0 where the value is valid).
template <typename Greska>
double ZbrojKazni(const std::vector<Tocka>& uzorak, const double* vrijednosti,
                  const Greska* greske) {
  double suma = 0.0;
  const Tocka* t = uzorak.data();
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    if (t[i].greska != 0) continue;
    if (greske[i] != 0) {
      suma += MAKS_KAZNA_TOCKE;
      continue;
    }
#ifdef __SSE2__
    // KaznaTocke's bounds as minsd and maxsd: minsd(v, 1e9) takes a NaN to
    // 1e9 as well, and minsd(1e4, e) keeps a NaN e, as the comparisons do.
    __m128d v = _mm_min_sd(_mm_set_sd(vrijednosti[i]), _mm_set_sd(GRANICA_VRIJEDNOSTI));
    v = _mm_max_sd(v, _mm_set_sd(-GRANICA_VRIJEDNOSTI));
    const __m128d d = _mm_sub_sd(_mm_set_sd(t[i].y), v);
    suma += _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(MAKS_KAZNA_TOCKE), _mm_mul_sd(d, d)));
#else
    suma += KaznaTocke(t[i], vrijednosti[i], greske[i]);
#endif
  }
  return suma;
}
