#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "stanje/stanje.h"
#include "stanje/tocka.h"

// The fitness of a candidate from its values at the points of a sample: the
// one definition that the search and the tuning of the result's constants
// share, so that both score a formula the same way.

// Candidate values are clamped to +-GRANICA_VRIJEDNOSTI before they are compared.
inline constexpr double GRANICA_VRIJEDNOSTI = 1e9;
// Largest cost of one point; an evaluation error costs as much.
inline constexpr double MAKS_KAZNA_TOCKE = 1e4;

#ifdef __SSE2__
// OgranicenaVrijednost of two values at once, lane by lane. minpd(v, 1e9) is
// v < 1e9 ? v : 1e9, which takes a NaN to 1e9 as well; maxpd then raises
// what lies below -1e9.
inline __m128d OgranicenePar(__m128d v) {
  return _mm_max_pd(_mm_min_pd(v, _mm_set1_pd(GRANICA_VRIJEDNOSTI)),
                    _mm_set1_pd(-GRANICA_VRIJEDNOSTI));
}

// KaznaTocke of two points whose sample and whose candidate have no error
// there, from their ordinates y and the candidate's values v, lane by lane.
// minpd(1e4, e) is 1e4 < e ? 1e4 : e, which keeps a NaN e.
inline __m128d KaznePara(__m128d y, __m128d v) {
  const __m128d d = _mm_sub_pd(y, OgranicenePar(v));
  return _mm_min_pd(_mm_set1_pd(MAKS_KAZNA_TOCKE), _mm_mul_pd(d, d));
}
#endif

// The value as the fitness compares it: not a number as the upper bound,
// then clamped to both bounds, in that order.
inline double OgranicenaVrijednost(double v) {
#ifdef __SSE2__
  return _mm_cvtsd_f64(OgranicenePar(_mm_set_sd(v)));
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
#ifdef __SSE2__
  return _mm_cvtsd_f64(KaznePara(_mm_set_sd(t.y), _mm_set_sd(v)));
#else
  const double d = t.y - OgranicenaVrijednost(v);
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
  const std::size_t n = uzorak.size();
  std::size_t i = 0;
#ifdef __SSE2__
  // Two points at a time where neither has an error of either kind: the
  // costs of the pair at once, then added in order. A search sums this for
  // every candidate it scores.
  for (; i + 2 <= n; i += 2) {
    if ((uzorak[i].greska | uzorak[i + 1].greska) != 0 || greske[i] != 0 || greske[i + 1] != 0) {
      for (std::size_t j = i; j < i + 2; ++j)
        if (uzorak[j].greska == 0) suma += KaznaTocke(uzorak[j], vrijednosti[j], greske[j]);
      continue;
    }
    const __m128d e = KaznePara(_mm_loadh_pd(_mm_load_sd(&uzorak[i].y), &uzorak[i + 1].y),
                                _mm_loadu_pd(vrijednosti + i));
    suma += _mm_cvtsd_f64(e);
    suma += _mm_cvtsd_f64(_mm_unpackhi_pd(e, e));
  }
#endif
  for (; i < n; ++i) {
    if (uzorak[i].greska != 0) continue;
    suma += KaznaTocke(uzorak[i], vrijednosti[i], greske[i]);
  }
  return suma;
}

// A candidate's mean over the step of a sample point, by three-point
// Gauss-Legendre from its values at m - r, m and m + r: what the point's
// difference quotient measures exactly of the true derivative.
inline double SrednjaVrijednost(double lijevo, double sredina, double desno) {
  return ((5.0 * lijevo + 8.0 * sredina) + 5.0 * desno) / 18.0;
}

#ifdef __SSE2__
// SrednjaVrijednost of two points at once, lane by lane, the same bits.
inline __m128d SrednjePar(__m128d lijevo, __m128d sredina, __m128d desno) {
  const __m128d pet = _mm_set1_pd(5.0);
  const __m128d t = _mm_add_pd(_mm_mul_pd(pet, lijevo), _mm_mul_pd(_mm_set1_pd(8.0), sredina));
  return _mm_div_pd(_mm_add_pd(t, _mm_mul_pd(pet, desno)), _mm_set1_pd(18.0));
}
#endif

// Whether a step has a rule of its own (see SrednjaKoraka).
inline bool ImaPravilo(std::nullptr_t) { return false; }
inline bool ImaPravilo(const GustiKorak* gusti) { return gusti != nullptr; }

// Whether a candidate failed at any node of point i's step: its error
// marks `greske` over uzorakSrednjih. `gusti` is the step's own rule, or
// null for the three blocks (nullptr itself where no step has a rule).
template <typename Greska>
bool GreskaKoraka(std::size_t i, std::size_t n, std::nullptr_t, const Greska* greske) {
  return greske[i] != 0 || greske[n + i] != 0 || greske[2 * n + i] != 0;
}
template <typename Greska>
bool GreskaKoraka(std::size_t i, std::size_t n, const GustiKorak* gusti, const Greska* greske) {
  if (!gusti) return GreskaKoraka(i, n, nullptr, greske);
  for (std::size_t p = gusti->od; p < gusti->od + gusti->broj; ++p)
    if (greske[p] != 0) return true;
  return false;
}

// A candidate's mean over point i's step from its values at uzorakSrednjih's
// points, `vrijednost(p)` being the value at point p: the one place the
// score, the fit and the tuning take a step's mean from.
template <typename Vrijednost>
double SrednjaKoraka(std::size_t i, std::size_t n, std::nullptr_t, Vrijednost vrijednost) {
  return SrednjaVrijednost(vrijednost(i), vrijednost(n + i), vrijednost(2 * n + i));
}
template <typename Vrijednost>
double SrednjaKoraka(std::size_t i, std::size_t n, const GustiKorak* gusti, Vrijednost vrijednost) {
  if (!gusti) return SrednjaKoraka(i, n, nullptr, vrijednost);
  double suma = 0.0;
  for (std::size_t p = gusti->od; p < gusti->od + gusti->broj; ++p)
    suma += tezineGustih[p - 3 * n] * vrijednost(p);
  return suma;
}

// Calls f(i, gusti) for each point i of n in order, `gusti` its step's own
// rule or null. Where no step has one, `gusti` is nullptr itself, so that
// the three blocks' means cost what they did.
template <typename F>
void ZaSvakiKorak(std::size_t n, F f) {
  if (!ImaGustihKoraka() || gustiKoraci.back().tocka >= n) {
    for (std::size_t i = 0; i < n; ++i) f(i, nullptr);
    return;
  }
  const GustiKorak* g = gustiKoraci.data();
  const GustiKorak* const kraj = g + gustiKoraci.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool svoj = g != kraj && g->tocka == i;
    f(i, svoj ? g : static_cast<const GustiKorak*>(nullptr));
    if (svoj) ++g;
  }
}

// The score by interval means: KaznaTocke summed over the sample in order,
// each point comparing its quotient with the candidate's mean over the
// point's step instead of its value at the midpoint. `vrijednosti` and
// `greske` hold uzorakSrednjih's entries (left nodes, midpoints, right
// nodes, then the steps with rules of their own); an error at any of a
// step's nodes costs the cap.
template <typename Greska>
double ZbrojKazniSrednjih(const std::vector<Tocka>& uzorak, const double* vrijednosti,
                          const Greska* greske) {
  double suma = 0.0;
  const std::size_t n = uzorak.size();
  ZaSvakiKorak(n, [&](std::size_t i, auto gusti) {
    if (uzorak[i].greska != 0) return;
    const int greska = GreskaKoraka(i, n, gusti, greske) ? 1 : 0;
    suma += KaznaTocke(
        uzorak[i],
        greska ? 0.0 : SrednjaKoraka(i, n, gusti, [&](std::size_t p) { return vrijednosti[p]; }),
        greska);
  });
  return suma;
}
