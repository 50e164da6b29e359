#include "ocjena/koeficijenti.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "evaluator/racun.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/kazna.h"
#include "ocjena/vrednovanje.h"
#include "stanje/stanje.h"
#include "tree/konstante_funkcije.h"
#include "tree/prijenos.h"

namespace {

bool jeZbroj(const Cvor* c) { return c->djeca.size() == 2 && c->vrsta->naziv == "+"; }
bool jeRazlika(const Cvor* c) { return c->djeca.size() == 2 && c->vrsta->naziv == "-"; }

void skupi(const Cvor* c, int predznak, ClanoviStabla& k) {
  if (jeZbroj(c) || jeRazlika(c)) {
    skupi(c->djeca[0], predznak, k);
    skupi(c->djeca[1], jeRazlika(c) ? -predznak : predznak, k);
    return;
  }
  k.clanovi.push_back(c);
  k.predznaci.push_back(predznak);
}

// The values of every term over uzorakSrednjih, term after term, and the
// error marks at each of the 3n points, ORed over the terms. The values are
// the evaluation's own, held here until otpusti, not copied.
struct VrijednostiClanova {
  VrijednostiClanova() = default;
  ~VrijednostiClanova() { otpusti(); }
  VrijednostiClanova(const VrijednostiClanova&) = delete;
  VrijednostiClanova& operator=(const VrijednostiClanova&) = delete;
  void otpusti() {
    for (Vrijednosti* x : drzane) x->pusti();
    drzane.clear();
  }

  std::vector<Vrijednosti*> drzane;
  std::vector<const double*> v;
  std::vector<unsigned char> greske;
  // For a quotient: the denominator as bred, its square, and the marks of
  // the terms and the denominator before a zero of either is marked.
  const double* d = nullptr;
  std::vector<double> d2;
  std::vector<unsigned char> greskeClanova;
  bool kvadrat = false;  // the fit chose the square of the denominator
  // The values of the denominator the fit is over.
  const double* nazivnik() const { return kvadrat ? d2.data() : d; }
};

bool izracunajClanove(const ClanoviStabla& k, VrijednostiClanova& w) {
  VrednovanjeStabla& ev = vrednovanjeStabla();
  const std::size_t n3 = uzorakSrednjih.size();
  w.otpusti();
  w.v.clear();
  w.d = nullptr;
  w.greske.assign(n3, 0);
  w.kvadrat = false;
  // The evaluation only reads a tree's shape and keeps values in its nodes.
  auto vrednuj = [&](const Cvor* c) -> const double* {
    if (!ev.vrednuj(const_cast<Cvor*>(c), uzorakSrednjih)) return nullptr;
    Vrijednosti* x = ev.vrijednostiKorijena();
    x->zadrzi();
    w.drzane.push_back(x);
    unsigned char* __restrict sve = w.greske.data();
    const unsigned char* __restrict g = x->greske();
    for (std::size_t p = 0; p < n3; ++p) sve[p] |= g[p];
    return x->v();
  };
  for (const Cvor* c : k.clanovi) {
    const double* v = vrednuj(c);
    if (!v) return false;
    w.v.push_back(v);
  }
  if (k.nazivnik) {
    w.d = vrednuj(k.nazivnik);
    if (!w.d) return false;
    w.d2.resize(n3);
    for (std::size_t p = 0; p < n3; ++p) w.d2[p] = racun::potencija(w.d[p], 2.0);
    w.greskeClanova = w.greske;
  }
  return true;
}

// The denominator a quotient's fit is over: as bred, or its square. A quotient
// by zero fails there, as the written-in tree does.
void uzmiNazivnik(VrijednostiClanova& w, bool kvadrat) {
  w.kvadrat = kvadrat;
  const double* d = w.nazivnik();
  w.greske = w.greskeClanova;
  for (std::size_t p = 0; p < w.greske.size(); ++p) w.greske[p] |= (d[p] == 0);
}

// The fit's columns and right side over the points that take part, row by
// row: c0's 1, each term's mean (over the denominator, for a quotient), c''s
// 1 over it, then the quotient, and a last entry that only pads the row, so
// that the reflections can run over the columns two at a time.
struct Stupci {
  std::vector<double> a;
  std::size_t m = 0;   // rows
  std::size_t p = 0;   // columns of coefficients; the right side is column p
  std::size_t ld = 0;  // entries a row: p + 2
  double* red(std::size_t i) { return a.data() + i * ld; }
  const double* red(std::size_t i) const { return a.data() + i * ld; }
};

// Least squares by Householder reflections, column by column: a column whose
// part left after the earlier ones is below this fraction of its length adds
// nothing and gets 0.
constexpr double ZANEMARIVO = 1e-10;

// Applies the reflection I - 2 u u^T over rows r.. of `od` to its columns
// j0 .. j0 + 2P - 1, into the same rows and columns of `u` (which may be
// `od`): the same products and sums, in the same order, as one column at a
// time, two columns to a register, so each column's bits depend on that
// column and u alone.
template <int P>
void odraziParove(const double* od, double* u, std::size_t ld, std::size_t r, std::size_t m,
                  const double* v, std::size_t j0) {
#ifdef __SSE2__
  __m128d t[P];
  for (int k = 0; k < P; ++k) t[k] = _mm_setzero_pd();
  for (std::size_t i = r; i < m; ++i) {
    const __m128d vi = _mm_set1_pd(v[i - r]);
    const double* red = od + i * ld + j0;
    for (int k = 0; k < P; ++k) t[k] = _mm_add_pd(t[k], _mm_mul_pd(vi, _mm_loadu_pd(red + 2 * k)));
  }
  for (int k = 0; k < P; ++k) t[k] = _mm_mul_pd(_mm_set1_pd(2.0), t[k]);
  for (std::size_t i = r; i < m; ++i) {
    const __m128d vi = _mm_set1_pd(v[i - r]);
    const double* red = od + i * ld + j0;
    double* novi = u + i * ld + j0;
    for (int k = 0; k < P; ++k)
      _mm_storeu_pd(novi + 2 * k, _mm_sub_pd(_mm_loadu_pd(red + 2 * k), _mm_mul_pd(t[k], vi)));
  }
#else
  for (std::size_t j = j0; j < j0 + 2 * P; ++j) {
    double t = 0;
    for (std::size_t i = r; i < m; ++i) t += v[i - r] * od[i * ld + j];
    for (std::size_t i = r; i < m; ++i) u[i * ld + j] = od[i * ld + j] - 2 * t * v[i - r];
  }
#endif
}

// The reflection applied to columns j0 .. kraj - 1 (and to the padding after
// an odd count): at most five pairs at a time, all held in registers.
void odrazi(const double* od, double* u, std::size_t ld, std::size_t r, std::size_t m,
            const double* v, std::size_t j0, std::size_t kraj) {
  using Parovi = void (*)(const double*, double*, std::size_t, std::size_t, std::size_t,
                          const double*, std::size_t);
  static constexpr Parovi PO_PAROVA[] = {odraziParove<1>, odraziParove<2>, odraziParove<3>,
                                         odraziParove<4>, odraziParove<5>};
  constexpr std::size_t NAJVISE_PAROVA = std::size(PO_PAROVA);
  while (j0 < kraj) {
    const std::size_t parova = std::min(NAJVISE_PAROVA, (kraj - j0 + 1) / 2);
    PO_PAROVA[parova - 1](od, u, ld, r, m, v, j0);
    j0 += 2 * parova;
  }
}

// The reflection of column j of x over rows r.. into v (m - r entries),
// which takes the column's remainder to (alfa, 0, ..., 0); false where the
// remainder is below ZANEMARIVO of the column's length and adds nothing.
inline bool odrazStupca(const double* x, std::size_t ld, std::size_t r, std::size_t m,
                        std::size_t j, double duljina, double* v, double& alfa) {
  // The column's remainder, taken into v as it is summed.
  double duljinaOstatka = 0;
  for (std::size_t i = r; i < m; ++i) {
    v[i - r] = x[i * ld + j];
    duljinaOstatka += v[i - r] * v[i - r];
  }
  duljinaOstatka = std::sqrt(duljinaOstatka);
  if (!(duljinaOstatka > ZANEMARIVO * duljina)) return false;
  alfa = x[r * ld + j] > 0 ? -duljinaOstatka : duljinaOstatka;
  v[0] -= alfa;
  double nu = 0;
  for (std::size_t i = 0; i < m - r; ++i) nu += v[i] * v[i];
  nu = std::sqrt(nu);
  for (std::size_t i = 0; i < m - r; ++i) v[i] /= nu;
  return true;
}

// n doubles from `od` to `u`, eight at a time: a fit copies its columns at
// every solve, and a loop of its own stays a loop (GCC would call memcpy,
// which copies a few kilobytes by a string instruction that callgrind
// counts byte by byte).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
void kopiraj(double* __restrict u, const double* __restrict od, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 8 <= n; i += 8) {
    const __m128d a = _mm_loadu_pd(od + i), b = _mm_loadu_pd(od + i + 2);
    const __m128d c = _mm_loadu_pd(od + i + 4), d = _mm_loadu_pd(od + i + 6);
    _mm_storeu_pd(u + i, a);
    _mm_storeu_pd(u + i + 2, b);
    _mm_storeu_pd(u + i + 4, c);
    _mm_storeu_pd(u + i + 6, d);
  }
#endif
  for (; i < n; ++i) u[i] = od[i];
}

// Each column's length as it stands, before any reflection (and of the
// right side or the padding beside the last of an odd count).
void duljineStupaca(const Stupci& a, std::vector<double>& duljine) {
  const std::size_t m = a.m, ld = a.ld;
  duljine.assign(a.p + 1, 0.0);
  for (std::size_t j = 0; j < a.p; j += 2) {
    double zbroj[2] = {0.0, 0.0};
    const double* x = a.a.data() + j;
#ifdef __SSE2__
    __m128d t = _mm_setzero_pd();
    for (std::size_t i = 0; i < m; ++i, x += ld) {
      const __m128d y = _mm_loadu_pd(x);
      t = _mm_add_pd(t, _mm_mul_pd(y, y));
    }
    _mm_storeu_pd(zbroj, t);
#else
    for (std::size_t i = 0; i < m; ++i, x += ld)
      for (int k = 0; k < 2; ++k) zbroj[k] += x[k] * x[k];
#endif
    duljine[j] = std::sqrt(zbroj[0]);
    duljine[j + 1] = std::sqrt(zbroj[1]);
  }
}

// A fit of every column that keeps each reflection's work: column k's
// reflection writes its rows of the later columns into a buffer of its own,
// and the state before column k is buffer izvor[k], 0 being the columns
// themselves (a column that adds nothing writes none). The products and sums
// are those of a solve in place, so the bits are; and the state a solve in
// place has before any column can be put together again, for the solves
// with columns dropped (bezSuvisnih).
struct Razine {
  std::size_t p = 0, m = 0, ld = 0;
  static constexpr std::size_t NAJVISE = NAJVISE_CLANOVA + 2;  // columns
  std::vector<double> razine;
  std::vector<double> v;  // column k's reflection from entry k * m
  std::vector<double> duljine;
  std::size_t izvor[NAJVISE + 1] = {};
  std::size_t rang[NAJVISE] = {};  // the columns kept before column k
  bool zadrzan[NAJVISE] = {};
  double alfa[NAJVISE] = {};
  const Stupci* A = nullptr;

  double* razina(std::size_t k) { return razine.data() + (k - 1) * m * ld; }
  const double* razina(std::size_t k) const { return razine.data() + (k - 1) * m * ld; }
  const double* stanje(std::size_t k) const {
    return izvor[k] == 0 ? A->a.data() : razina(izvor[k]);
  }
  // As NajmanjiKvadrati::rijesi over every column of `a`, which must outlive
  // the states asked of it.
  bool rijesi(const Stupci& a, std::vector<double>& c, double& ostatak);
  // The state before column d of a solve in place that takes every column
  // before it: the rows of R into w (m rows of ld), the columns kept before d
  // and their diagonal entries, whose count is returned; the rows below are
  // stanje(d)'s.
  std::size_t stanjePrije(std::size_t d, double* w, std::size_t* stupci, double* dijagonala) const;
};

bool Razine::rijesi(const Stupci& a, std::vector<double>& c, double& ostatak) {
  A = &a;
  p = a.p;
  m = a.m;
  ld = a.ld;
  // Buffers only grow: a vector grown again fills its new room first.
  if (razine.size() < p * m * ld) razine.resize(p * m * ld);
  if (v.size() < p * m) v.resize(p * m);
  duljineStupaca(a, duljine);
  izvor[0] = 0;
  std::size_t r = 0;
  for (std::size_t j = 0; j < p; ++j) {
    rang[j] = r;
    izvor[j + 1] = izvor[j];
    zadrzan[j] = false;
    if (r >= m) continue;
    const double* x = stanje(j);
    double* u = v.data() + j * m;
    if (!odrazStupca(x, ld, r, m, j, duljine[j], u, alfa[j])) continue;
    zadrzan[j] = true;
    odrazi(x, razina(j + 1), ld, r, m, u, j + 1, p + 1);
    izvor[j + 1] = j + 1;
    ++r;
  }
  c.assign(p, 0.0);
  std::size_t stupci[NAJVISE];
  std::size_t zadrzanih = 0;
  for (std::size_t j = 0; j < p; ++j)
    if (zadrzan[j]) stupci[zadrzanih++] = j;
  // The right side as the last reflection left it.
  const double* b = stanje(p);
  ostatak = 0;
  for (std::size_t i = zadrzanih; i < m; ++i) ostatak += b[i * ld + p] * b[i * ld + p];
  // Back substitution: row q of R is as the reflection of the q-th kept
  // column wrote it.
  for (std::size_t q = zadrzanih; q-- > 0;) {
    const double* red = razina(stupci[q] + 1) + q * ld;
    double t = red[p];
    for (std::size_t z = q + 1; z < zadrzanih; ++z) t -= red[stupci[z]] * c[stupci[z]];
    c[stupci[q]] = t / alfa[stupci[q]];
    if (!std::isfinite(c[stupci[q]])) return false;
  }
  return std::isfinite(ostatak);
}

std::size_t Razine::stanjePrije(std::size_t d, double* w, std::size_t* stupci,
                                double* dijagonala) const {
  // Each row of R as the reflection of its rank wrote it.
  std::size_t zadrzanih = 0;
  for (std::size_t k = 0; k < d; ++k)
    if (zadrzan[k]) {
      stupci[zadrzanih] = k;
      dijagonala[zadrzanih] = alfa[k];
      kopiraj(w + zadrzanih * ld, razina(k + 1) + zadrzanih * ld, ld);
      ++zadrzanih;
    }
  return zadrzanih;
}

// Minimises |A c - b| over the columns of A (its m rows) that `uzeti`
// marks, the others getting 0; `ostatak` is the sum of the squared
// residuals. False when the result is not finite.
//
// Each reflection is applied to every later column and to b as soon as it
// is made: every column still meets the reflections of the columns before
// it in their order, and b all of them, so the results are those of
// reflecting one column at a time.
//
// Where the same A is solved again with other columns taken (bezSuvisnih),
// a solve may keep its state before chosen columns; a later one whose marks
// before such a column are the same starts there: what comes before a column
// depends on the columns before it and their marks alone, so the bits are
// those of a solve from the start.
class NajmanjiKvadrati {
 public:
  // A for the solves that follow, which it must outlive; no state is kept
  // yet. With `razine`, a fit of every column of A level by level, which a
  // solve may start from too (before its first column not taken).
  void postavi(const Stupci& a, const Razine* razine = nullptr);
  // `zapamti`: the columns before which this solve keeps its state (at most
  // STANJA of them count).
  bool rijesi(const std::vector<char>& uzeti, std::vector<double>& c, double& ostatak,
              std::initializer_list<std::size_t> zapamti = {});

 private:
  static constexpr std::size_t STANJA = 3;
  struct Stanje {
    std::size_t stupac = 0;   // the state before this column ...
    std::vector<char> uzeti;  // ... of a solve with these marks
    std::vector<double> w;
    std::vector<std::size_t> stupci;
    std::vector<double> dijagonala;
    bool ima = false;
  };

  double& s(std::size_t i, std::size_t j) { return w[i * A->ld + j]; }
  // Keeps the state before column j, whose rows of R are w's and the rows
  // below x's; the rows below are then the kept state's, which is returned.
  const double* spremi(std::size_t j, const std::vector<char>& uzeti, const double* x);
  bool nastavi(const std::vector<char>& uzeti, std::size_t od, const double* izvor,
               std::vector<double>& c, double& ostatak, std::initializer_list<std::size_t> zapamti);

  const Stupci* A = nullptr;
  const Razine* razine = nullptr;
  std::vector<double> w, u, duljine, dijagonala;
  std::vector<std::size_t> stupci;  // the kept columns, in order
  Stanje stanja[STANJA];
  std::size_t sljedeceStanje = 0;
};

void NajmanjiKvadrati::postavi(const Stupci& a, const Razine* r) {
  A = &a;
  razine = r;
  for (Stanje& st : stanja) st.ima = false;
  const std::size_t m = a.m, ld = a.ld;
  w.resize(m * ld);
  u.resize(m);
  if (razine)
    duljine = razine->duljine;
  else
    duljineStupaca(a, duljine);
}

const double* NajmanjiKvadrati::spremi(std::size_t j, const std::vector<char>& uzeti,
                                       const double* x) {
  Stanje& st = stanja[sljedeceStanje];
  sljedeceStanje = (sljedeceStanje + 1) % STANJA;
  st.stupac = j;
  st.uzeti = uzeti;
  st.w.resize(w.size());
  const std::size_t r = stupci.size(), ld = A->ld, m = A->m;
  if (x == w.data()) {
    // The state is kept as it stands, and w takes the rows of R again.
    w.swap(st.w);
    kopiraj(w.data(), st.w.data(), r * ld);
  } else {
    kopiraj(st.w.data(), w.data(), r * ld);
    kopiraj(st.w.data() + r * ld, x + r * ld, (m - r) * ld);
  }
  st.stupci = stupci;
  st.dijagonala = dijagonala;
  st.ima = true;
  return st.w.data();
}

bool NajmanjiKvadrati::rijesi(const std::vector<char>& uzeti, std::vector<double>& c,
                              double& ostatak, std::initializer_list<std::size_t> zapamti) {
  const std::size_t p = A->p;
  c.assign(p, 0.0);
  // The kept state furthest on whose marks before it are these.
  Stanje* polazno = nullptr;
  for (Stanje& st : stanja)
    if (st.ima && (!polazno || st.stupac > polazno->stupac) &&
        std::equal(uzeti.begin(), uzeti.begin() + static_cast<std::ptrdiff_t>(st.stupac),
                   st.uzeti.begin()))
      polazno = &st;
  std::size_t od = 0;
  // Where the rows below R are read until the first reflection writes them.
  const double* izvor = nullptr;
  // Before its first column not taken, a solve is the fit of every column.
  std::size_t d = 0;
  while (d < p && uzeti[d]) ++d;
  if (razine && d > (polazno ? polazno->stupac : 0)) {
    od = d;
    std::size_t zadrzani[Razine::NAJVISE];
    double dijagonalni[Razine::NAJVISE];
    const std::size_t zadrzanih = razine->stanjePrije(d, w.data(), zadrzani, dijagonalni);
    stupci.assign(zadrzani, zadrzani + zadrzanih);
    dijagonala.assign(dijagonalni, dijagonalni + zadrzanih);
    izvor = razine->stanje(d);
  } else if (polazno) {
    od = polazno->stupac;
    // Taken, not copied: a later solve starts from a state kept after this
    // one, or further back, to the same bits.
    w.swap(polazno->w);
    izvor = w.data();
    polazno->ima = false;
    stupci = polazno->stupci;
    dijagonala = polazno->dijagonala;
  } else {
    izvor = A->a.data();
    stupci.clear();
    dijagonala.clear();
  }
  return nastavi(uzeti, od, izvor, c, ostatak, zapamti);
}

bool NajmanjiKvadrati::nastavi(const std::vector<char>& uzeti, std::size_t od, const double* izvor,
                               std::vector<double>& c, double& ostatak,
                               std::initializer_list<std::size_t> zapamti) {
  const std::size_t m = A->m, p = A->p, ld = A->ld;
  // The rows below R are izvor's until the first reflection writes them into w.
  const double* x = izvor;
  for (std::size_t j = od; j < p; ++j) {
    const std::size_t r = stupci.size();
    for (std::size_t z : zapamti)
      if (z == j && j > od) {
        x = spremi(j, uzeti, x);
        break;
      }
    if (!uzeti[j] || r >= m) continue;
    double* v = u.data();
    double alfa = 0;
    if (!odrazStupca(x, ld, r, m, j, duljine[j], v, alfa)) continue;
    s(r, j) = alfa;
    stupci.push_back(j);
    dijagonala.push_back(alfa);
    odrazi(x, w.data(), ld, r, m, v, j + 1, p + 1);
    x = w.data();
  }
  const std::size_t zadrzanih = stupci.size();
  ostatak = 0;
  for (std::size_t i = zadrzanih; i < m; ++i) ostatak += x[i * ld + p] * x[i * ld + p];
  // Back substitution over the kept columns: row r of R holds column
  // stupci[q]'s entry r for q >= r.
  for (std::size_t r = zadrzanih; r-- > 0;) {
    double t = s(r, p);
    for (std::size_t q = r + 1; q < zadrzanih; ++q) t -= s(r, stupci[q]) * c[stupci[q]];
    c[stupci[r]] = t / dijagonala[r];
    if (!std::isfinite(c[stupci[r]])) return false;
  }
  return std::isfinite(ostatak);
}

// Whether the fit is made from scratch, each column's means computed again
// and the least squares solved in place (NajmanjiKvadrati alone): the
// reference that the tests hold the kept means and Razine to.
bool uMjestu = false;

// A fit of all the columns of A, level by level into `razine` unless it is
// made in place; `rezultat` is what was filled.
bool najmanjiKvadrati(const Stupci& A, Razine& razine, std::vector<double>& c, double& ostatak,
                      const Razine*& rezultat) {
  rezultat = nullptr;
  if (!uMjestu) {
    rezultat = &razine;
    return razine.rijesi(A, c, ostatak);
  }
  static NajmanjiKvadrati k;
  static std::vector<char> sviStupci;
  sviStupci.assign(A.p, 1);
  k.postavi(A);
  return k.rijesi(sviStupci, c, ostatak);
}

// Once the fit is the derivative to rounding, the terms it needs and no
// more: each coefficient, the smallest share first, is dropped (to 0) where
// the others alone still fit to the rounding level. Terms that only fit the
// quotients' noise go, and the factors left are the true ones to rounding,
// which the report can then write as the numbers they are.
void bezSuvisnih(const Stupci& a, const Razine* razine, std::vector<double>& c) {
  const std::size_t p = a.p;
  std::vector<std::pair<double, std::size_t>> udjeli;
  // Each column's length is the fit's own, where it kept them: the same sum.
  for (std::size_t j = 0; j < p; ++j) {
    double duljina = 0;
    if (razine) {
      duljina = razine->duljine[j];
    } else {
      for (std::size_t i = 0; i < a.m; ++i) duljina += a.red(i)[j] * a.red(i)[j];
      duljina = std::sqrt(duljina);
    }
    udjeli.push_back({std::fabs(c[j]) * duljina, j});
  }
  std::sort(udjeli.begin(), udjeli.end());
  std::vector<char> uzeti(p, 1);
  std::vector<double> novi;
  static NajmanjiKvadrati kvadrati;
  kvadrati.postavi(a, razine);
  for (std::size_t t = 0; t < udjeli.size(); ++t) {
    const std::size_t j = udjeli[t].second;
    uzeti[j] = 0;
    double ostatak = 0;
    // The next solve parts from this one before the next column tried, or
    // before this one where this one's drop does not hold.
    const std::size_t sljedeci = t + 1 < udjeli.size() ? udjeli[t + 1].second : p;
    if (kvadrati.rijesi(uzeti, novi, ostatak, {std::min(j, sljedeci), sljedeci}) &&
        ostatak <= PragSrednjih)
      c = novi;
    else
      uzeti[j] = 1;
  }
}

// Every value of the written-in tree at the 3n points, from its terms': the
// skeleton of sums and differences above the terms as the tree has it, each
// term multiplied by its factor, c0 added on the left at the root.
void vrijednostiKostura(const Cvor* c, const std::vector<double>& koef, const VrijednostiClanova& w,
                        std::size_t& j, std::vector<double>& izlaz, int dubina,
                        std::vector<std::vector<double>>& spremnici) {
  const std::size_t n3 = izlaz.size();
  if (!jeZbroj(c) && !jeRazlika(c)) {
    const double f = koef[j + 1];
    const double* v = w.v[j];
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::umnozak(f, v[p]);
    ++j;
    return;
  }
  // The left operand's values, in the buffer of this depth: a node's right
  // operand, evaluated after it, uses only deeper ones. Sums and differences
  // over at most NAJVISE_CLANOVA terms lie fewer levels deep than that.
  std::vector<double>& lijevo = spremnici[static_cast<std::size_t>(dubina)];
  lijevo.resize(n3);
  vrijednostiKostura(c->djeca[0], koef, w, j, lijevo, dubina + 1, spremnici);
  vrijednostiKostura(c->djeca[1], koef, w, j, izlaz, dubina + 1, spremnici);
  if (jeZbroj(c))
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::zbroj(lijevo[p], izlaz[p]);
  else
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::razlika(lijevo[p], izlaz[p]);
}

// The points of uzorak that the sample has.
std::size_t tocakaUzorka() {
  std::size_t n = 0;
  for (const Tocka& t : uzorak) n += t.greska == 0;
  return n;
}

bool imaOperaciju(const char* naziv) {
  for (const VrstaCvora& v : operatori)
    if (v.naziv == naziv && v.brojOperanada == 2) return true;
  return false;
}

// The means of one column at every point by the three blocks, two points at
// a time: of v, or of v (1 where there is none) over d.
void srednjeStupca(const double* v, const double* d, std::size_t n, double* __restrict s) {
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 2 <= n; i += 2) {
    __m128d t[3];
    for (std::size_t b = 0; b < 3; ++b) {
      const std::size_t p = b * n + i;
      if (!d)
        t[b] = _mm_loadu_pd(v + p);
      else
        t[b] = _mm_div_pd(v ? _mm_loadu_pd(v + p) : _mm_set1_pd(1.0), _mm_loadu_pd(d + p));
    }
    _mm_storeu_pd(s + i, SrednjePar(t[0], t[1], t[2]));
  }
#endif
  for (; i < n; ++i) {
    auto x = [&](std::size_t p) { return d ? (v ? v[p] : 1.0) / d[p] : v[p]; };
    s[i] = SrednjaVrijednost(x(i), x(n + i), x(2 * n + i));
  }
}

// Each column's means, kept by what they are made of: the identity of the
// term's values (0 for c''s 1) and of the denominator's as bred or squared.
// A child shares most of its terms with its parent, so most of its columns
// were made before. Values are never given an identity twice, so a kept
// column is the column itself.
class SrednjeStupaca {
 public:
  static constexpr std::size_t MJESTA = 1024;
  // A new fit's columns: none of them has a place yet.
  void noviStupci() { ++prilagodba; }
  // Column j's means; a place another column of this fit holds is left it.
  // Unless `pamti`, they are made again and not kept.
  const double* srednje(std::size_t j, std::uint64_t clan, std::uint64_t nazivnik, const double* v,
                        const double* d, std::size_t n, bool pamti) {
    const std::uint64_t h = (clan * 0x9E3779B97F4A7C15ull) ^ (nazivnik * 0xC2B2AE3D27D4EB4Full);
    Mjesto& m = mjesta[(h ^ (h >> 29)) & (MJESTA - 1)];
    if (pamti && m.n == n && m.clan == clan && m.nazivnik == nazivnik) {
      m.prilagodba = prilagodba;
      return m.srednje.data();
    }
    double* s = nullptr;
    if (!pamti || m.prilagodba == prilagodba) {
      if (zasebna.size() <= j) zasebna.resize(j + 1);
      zasebna[j].resize(n);
      s = zasebna[j].data();
    } else {
      m.n = n;
      m.srednje.resize(n);
      m.clan = clan;
      m.nazivnik = nazivnik;
      m.prilagodba = prilagodba;
      s = m.srednje.data();
    }
    srednjeStupca(v, d, n, s);
    return s;
  }

 private:
  struct Mjesto {
    std::uint64_t clan = 0, nazivnik = 0;  // none while both are 0
    std::size_t n = 0;
    std::uint64_t prilagodba = 0;  // the last fit that used it
    std::vector<double> srednje;
  };
  Mjesto mjesta[MJESTA];
  std::vector<std::vector<double>> zasebna;
  std::uint64_t prilagodba = 0;
};

// Each term's mean (over the denominator, for a quotient; then c''s 1 over
// it) at every point by the three blocks: `srednje` gets n of them for each
// column after c0's. A step with a rule of its own is taken apart, where its
// row is filled.
void srednjeBlokova(const ClanoviStabla& k, const VrijednostiClanova& w, std::size_t n,
                    std::vector<const double*>& srednje) {
  static SrednjeStupaca zapamcene;
  const std::size_t broj = k.clanovi.size();
  const std::size_t stupaca = broj + (k.nazivnik ? 1 : 0);
  srednje.resize(stupaca);
  const double* d = k.nazivnik ? w.nazivnik() : nullptr;
  const std::uint64_t nazivnik =
      k.nazivnik ? (w.drzane[broj]->oznaka << 1 | (w.kvadrat ? 1 : 0)) : 0;
  zapamcene.noviStupci();
  for (std::size_t j = 0; j < stupaca; ++j) {
    const double* v = j < broj ? w.v[j] : nullptr;
    srednje[j] =
        zapamcene.srednje(j, j < broj ? w.drzane[j]->oznaka : 0, nazivnik, v, d, n, !uMjestu);
  }
}

// The fit's columns and right side over the points that take part: c0's
// column of ones, then each term's means (over the denominator, for a
// quotient), then c''s.
void napuniStupce(const ClanoviStabla& k, const VrijednostiClanova& w, Stupci& stupci) {
  const std::size_t n = uzorak.size();
  const std::size_t broj = k.clanovi.size();
  const std::size_t stupaca = broj + 1 + (k.nazivnik ? 1 : 0);
  static std::vector<const double*> srednje;
  stupci.p = stupaca;
  stupci.ld = stupaca + 2;
  stupci.m = 0;
  stupci.a.resize(n * stupci.ld);
  srednjeBlokova(k, w, n, srednje);
  // For a quotient, term j's value at node p over the denominator; c''s
  // column, j = broj, is 1 over it.
  const double* d = k.nazivnik ? w.nazivnik() : nullptr;
  auto clan = [&](std::size_t j, std::size_t p) {
    return d ? (j < broj ? w.v[j][p] : 1.0) / d[p] : w.v[j][p];
  };
  ZaSvakiKorak(n, [&](std::size_t i, auto gusti) {
    if (uzorak[i].greska != 0 || GreskaKoraka(i, n, gusti, w.greske.data())) return;
    if (!std::isfinite(uzorak[i].y)) return;
    // The means go straight into the next row, which counts once all are finite.
    double* red = stupci.red(stupci.m);
    for (std::size_t j = 0; j + 1 < stupaca; ++j) {
      red[j + 1] = ImaPravilo(gusti)
                       ? SrednjaKoraka(i, n, gusti, [&](std::size_t p) { return clan(j, p); })
                       : srednje[j][i];
      if (!std::isfinite(red[j + 1])) return;
    }
    red[0] = 1.0;
    red[stupaca] = uzorak[i].y;
    red[stupaca + 1] = 0.0;
    ++stupci.m;
  });
}

bool koeficijentiIVrijednosti(const ClanoviStabla& k, VrijednostiClanova& w,
                              std::vector<double>& koef) {
  // The coefficients are written in with + and *: without them, none.
  if (!ImaCvorova() || !imaOperaciju("+") || !imaOperaciju("*")) return false;
  if (!izracunajClanove(k, w)) return false;
  const std::size_t broj = k.clanovi.size();
  const std::size_t stupaca = broj + 1 + (k.nazivnik ? 1 : 0);
  // Over the denominator as bred, and over its square.
  static Stupci prvi, drugi;
  static Razine razinePrvog, razineDrugog;
  const Razine* razine = nullptr;
  static std::vector<double> c;
  double ostatak = 0;
  if (k.nazivnik) uzmiNazivnik(w, false);
  napuniStupce(k, w, prvi);
  const Stupci* stupci = &prvi;
  bool prilagoden = prvi.m >= stupaca && najmanjiKvadrati(prvi, razinePrvog, c, ostatak, razine);
  if (k.nazivnik && imaOperaciju("^")) {
    // A quotient's derivative is over the square of its denominator: where
    // the search bred the denominator of f, the fit over its square is the
    // derivative's. It is taken where it fits more points, or as many better.
    static std::vector<double> c2;
    const std::size_t tocaka = prilagoden ? prvi.m : 0;
    uzmiNazivnik(w, true);
    napuniStupce(k, w, drugi);
    double ostatak2 = 0;
    const Razine* razine2 = nullptr;
    const bool prilagoden2 =
        drugi.m >= stupaca && najmanjiKvadrati(drugi, razineDrugog, c2, ostatak2, razine2);
    if (prilagoden2 && (drugi.m > tocaka || (drugi.m == tocaka && ostatak2 < ostatak))) {
      prilagoden = true;
      ostatak = ostatak2;
      c.swap(c2);
      stupci = &drugi;
      razine = razine2;
    } else {
      uzmiNazivnik(w, false);
    }
  }
  koef.assign(stupaca, 0.0);
  for (std::size_t j = 0; j < broj; ++j) koef[j + 1] = k.predznaci[j];
  if (prilagoden) {
    // Every point counts in the fit (none fails), so the score is the fit's.
    if (ostatak <= PragSrednjih && stupci->m == tocakaUzorka()) bezSuvisnih(*stupci, razine, c);
    koef[0] = c[0];
    if (k.nazivnik) koef.back() = c.back();
    for (std::size_t j = 0; j < broj; ++j) koef[j + 1] = k.predznaci[j] < 0 ? -c[j + 1] : c[j + 1];
  }
  return true;
}

// The constants written into trees: made as their texts first come, never moved.
PrimljeneKonstante& upisaneKonstante() {
  static PrimljeneKonstante k;
  return k;
}

// A coefficient written as every constant of a tree is: the shortest text
// in digits and a point that reads back to its every bit.
Cvor* konstanta(double c) {
  Cvor* n = new Cvor();
  n->vrsta = upisaneKonstante().vrsta(TekstKonstante(c));
  return n;
}

Cvor* operacija(const char* naziv, Cvor* a, Cvor* b) {
  for (VrstaCvora& v : operatori)
    if (v.naziv == naziv && v.brojOperanada == 2) {
      Cvor* n = new Cvor();
      n->vrsta = &v;
      n->djeca = {a, b};
      return n;
    }
  return nullptr;
}

Cvor* upisi(const Cvor* c, const std::vector<double>& koef, std::size_t& j, bool cijeloStablo) {
  if (cijeloStablo || (!jeZbroj(c) && !jeRazlika(c))) {
    Cvor* f = konstanta(koef[++j]);
    Cvor* t = new Cvor(c);
    Cvor* n = operacija("*", f, t);
    if (!n) {
      delete f;
      return t;
    }
    return n;
  }
  Cvor* n = new Cvor();
  n->vrsta = c->vrsta;
  n->djeca = {upisi(c->djeca[0], koef, j, false), upisi(c->djeca[1], koef, j, false)};
  return n;
}

// The nodes LinearnoStablo adds to the tree: each term's factor and its *,
// c0 and its +, and for a quotient c' and its + and, over the square, ^ 2.
std::size_t dodanihCvorova(const ClanoviStabla& k, bool kvadrat) {
  return 2 * k.clanovi.size() + 2 + (k.nazivnik ? 2 : 0) + (k.nazivnik && kvadrat ? 2 : 0);
}

// Clanovi into `k`, whose vectors keep their room.
void napuniClanove(const Cvor* korijen, const VrstaPretrage& vrsta, ClanoviStabla& k) {
  k.clanovi.clear();
  k.predznaci.clear();
  k.kostur = korijen;
  k.nazivnik = nullptr;
  if (vrsta.kvocijentUKorijenu() && korijen->djeca.size() == 2 && korijen->vrsta->naziv == "/" &&
      imaOperaciju("/")) {
    k.kostur = korijen->djeca[0];
    k.nazivnik = korijen->djeca[1];
  }
  skupi(k.kostur, 1, k);
  if (k.clanovi.size() > NAJVISE_CLANOVA) {
    k.clanovi.assign(1, k.kostur);
    k.predznaci.assign(1, 1);
    k.cijeloStablo = true;
  } else {
    k.cijeloStablo = k.clanovi.size() == 1;
  }
}

}  // namespace

ClanoviStabla Clanovi(const Cvor* korijen, const VrstaPretrage& vrsta) {
  ClanoviStabla k;
  napuniClanove(korijen, vrsta, k);
  return k;
}

bool Koeficijenti(Cvor* korijen, const VrstaPretrage& vrsta, std::vector<double>& koeficijenti) {
  VrijednostiClanova w;
  return koeficijentiIVrijednosti(Clanovi(korijen, vrsta), w, koeficijenti);
}

double DobrotaLinearnog(Cvor* korijen, const VrstaPretrage& vrsta, std::size_t* dodanih,
                        Prilagodba* prilagodba) {
  // Kept between calls: a search scores a tree in every step.
  static ClanoviStabla k;
  static VrijednostiClanova w;
  static std::vector<double> koef, vrijednosti;
  static std::vector<std::vector<double>> spremnici;
  napuniClanove(korijen, vrsta, k);
  const bool prilagoden = koeficijentiIVrijednosti(k, w, koef);
  if (dodanih) *dodanih = dodanihCvorova(k, prilagoden && w.kvadrat);
  if (prilagodba) {
    prilagodba->prilagodena = prilagoden;
    prilagodba->kvadrat = prilagoden && w.kvadrat;
    prilagodba->koeficijenti.assign(koef.begin(), prilagoden ? koef.end() : koef.begin());
  }
  if (!prilagoden) {
    w.otpusti();
    return DobrotaSrednjihStabla(korijen);
  }
  vrijednosti.resize(uzorakSrednjih.size());
  std::size_t j = 0;
  if (k.cijeloStablo) {
    const double* v = w.v[0];
    for (std::size_t p = 0; p < vrijednosti.size(); ++p)
      vrijednosti[p] = racun::umnozak(koef[1], v[p]);
  } else {
    spremnici.resize(NAJVISE_CLANOVA);
    vrijednostiKostura(k.kostur, koef, w, j, vrijednosti, 0, spremnici);
  }
  if (k.nazivnik) {
    const double crtica = koef.back();
    const double* d = w.nazivnik();
    for (std::size_t p = 0; p < vrijednosti.size(); ++p) {
      int greska = 0;
      vrijednosti[p] = racun::kolicnik(racun::zbroj(crtica, vrijednosti[p]), d[p], greska);
    }
  }
  for (double& v : vrijednosti) v = racun::zbroj(koef[0], v);
  const double dobrota = ZbrojKazniSrednjih(uzorak, vrijednosti.data(), w.greske.data());
  w.otpusti();
  return dobrota;
}

Cvor* LinearnoStablo(Cvor* korijen, const VrstaPretrage& vrsta, const Prilagodba* prilagodba) {
  const ClanoviStabla k = Clanovi(korijen, vrsta);
  Prilagodba vlastita;
  if (!prilagodba) {
    VrijednostiClanova w;
    vlastita.prilagodena = koeficijentiIVrijednosti(k, w, vlastita.koeficijenti);
    vlastita.kvadrat = w.kvadrat;
    prilagodba = &vlastita;
  }
  if (!prilagodba->prilagodena) return new Cvor(korijen);
  const std::vector<double>& koef = prilagodba->koeficijenti;
  std::size_t j = 0;
  Cvor* kostur = upisi(k.kostur, koef, j, k.cijeloStablo);
  if (k.nazivnik) {
    Cvor* d = new Cvor(k.nazivnik);
    if (prilagodba->kvadrat) d = operacija("^", d, konstanta(2.0));
    kostur = operacija("/", operacija("+", konstanta(koef.back()), kostur), d);
  }
  return operacija("+", konstanta(koef[0]), kostur);
}

void PrilagodbaUMjestu(bool ukljuceno) { uMjestu = ukljuceno; }

std::size_t CvorovaLinearnog(const Cvor* korijen, const VrstaPretrage& vrsta) {
  const ClanoviStabla k = Clanovi(korijen, vrsta);
  // Whether the denominator is squared is the fit's choice.
  VrijednostiClanova w;
  std::vector<double> koef;
  const bool kvadrat = k.nazivnik && koeficijentiIVrijednosti(k, w, koef) && w.kvadrat;
  return korijen->velicina + dodanihCvorova(k, kvadrat);
}
