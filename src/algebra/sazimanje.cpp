#include "algebra/sazimanje.h"

#include <ginac/ginac.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "algebra/zapis.h"
#include "evaluator/pozivi.h"
#include "tree/cvor.h"

namespace {

using Element = Prevoditelj::Element;
using GiNaC::ex;
using GiNaC::ex_to;
using GiNaC::is_a;
using GiNaC::numeric;

// Exact powers of exact numbers grow without bound (a tower of constants
// over a few levels has millions of digits), and GiNaC's floats silently
// lose powers beyond their range (2.5^1e300 comes out as 1). A power whose
// numbers could pass this many bits is therefore not built exactly: without
// x it is folded in doubles, with x the form is given up.
constexpr double BITOVA_POTENCIJE = 100000;
// Only expressions of at most this many nodes are expanded, and only when
// the expansion is estimated at no more than MAKS_CLANOVA terms: expanding
// a product of sums multiplies their terms.
constexpr long MAKS_CVOROVA_RAZVOJA = 200;
constexpr double MAKS_CLANOVA = 1000;
// f is differentiated up to this many parsed nodes (counted as a tree: a
// variable's value once for every use), and up to this nesting
// once GiNaC has flattened its sums and products: the derivative of a
// product of n factors, or of n nested functions, has n^2 / 2 nodes.
constexpr std::size_t MAKS_ELEMENATA_F = 1000;
constexpr int MAKS_DUBINE_F = 100;
// A number with more digits, or a larger decimal exponent, enters at its
// double value: 1e-99999999 is accepted by the evaluator as 0.
constexpr std::size_t MAKS_ZNAMENAKA = 400;
// An expression with more nodes (counted as a tree) is not written: the
// derivative of a deeply nested f grows with the square of its depth, and
// a depth-12 tree has at most 8191.
constexpr long MAKS_CVOROVA_ZAPISA = 20000;

bool znamenka(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1.
int heksa(char c) {
  if (znamenka(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The exact value of a hexadecimal number as the evaluator reads it: 0x1.8p1
// is 3. Beyond the bounds of decimal numbers it enters at its double value.
std::optional<numeric> heksadekadski(std::string_view t) {
  std::size_t i = 2;
  std::string znamenke;
  long razlomak = 0;
  bool tocka = false;
  for (; i < t.size() && (heksa(t[i]) >= 0 || (t[i] == '.' && !tocka)); ++i) {
    if (t[i] == '.') {
      tocka = true;
      continue;
    }
    znamenke += t[i];
    razlomak += tocka;
  }
  const long znamenaka = static_cast<long>(znamenke.size());
  long eksponent = 0;
  if (i < t.size() && (t[i] == 'p' || t[i] == 'P')) {
    ++i;
    bool negativan = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativan = t[i++] == '-';
    for (; i < t.size() && znamenka(t[i]); ++i)
      if (eksponent < 1000000) eksponent = eksponent * 10 + (t[i] - '0');
    if (negativan) eksponent = -eksponent;
  }
  const long potencija = eksponent - 4 * razlomak;
  if (znamenaka > static_cast<long>(MAKS_ZNAMENAKA) ||
      std::labs(potencija) > static_cast<long>(4 * MAKS_ZNAMENAKA)) {
    double v = std::strtod(std::string(t).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return numeric(v);
  }
  numeric mantisa = 0;
  for (char c : znamenke) mantisa = mantisa * 16 + heksa(c);
  return mantisa * numeric(2).power(potencija);
}

// The exact rational of a number's digits: "12.5" is 25/2, "-1.500000" is
// -3/2 and "0x1p-2" is 1/4. Nothing for a text that is not a number.
std::optional<numeric> racionalni(std::string_view t) {
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return heksadekadski(t);
  std::size_t i = 0;
  bool minus = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) minus = t[i++] == '-';
  std::string znamenke;
  long decimala = 0;
  while (i < t.size() && znamenka(t[i])) znamenke += t[i++];
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && znamenka(t[i]); ++i, ++decimala) znamenke += t[i];
  long eksponent = 0;
  if (!znamenke.empty() && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negativan = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativan = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    for (; i < t.size() && znamenka(t[i]); ++i)
      if (eksponent < 1000000) eksponent = eksponent * 10 + (t[i] - '0');
    if (negativan) eksponent = -eksponent;
  }
  if (znamenke.empty() || i != t.size()) return std::nullopt;
  znamenke.erase(0, std::min(znamenke.find_first_not_of('0'), znamenke.size() - 1));
  const long potencija = eksponent - decimala;
  if (znamenke.size() > MAKS_ZNAMENAKA ||
      std::labs(potencija) > static_cast<long>(MAKS_ZNAMENAKA)) {
    double v = std::strtod(std::string(t).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) return numeric(0);
    return numeric(v);
  }
  numeric n = numeric(znamenke.c_str()) * numeric(10).power(potencija);
  return minus ? -n : n;
}

// The size in bits of a number: its numerator and denominator, or the
// binary exponent of a float.
double bitova(const numeric& n) {
  if (n.is_rational()) return n.numer().int_length() + n.denom().int_length();
  if (n.is_zero()) return 0;
  return std::fabs(GiNaC::log(GiNaC::abs(n)).to_double()) / std::log(2.0) + 64;
}

// The largest size of a number that raising e to a power would raise too:
// GiNaC distributes a power over a product, (c*x)^n being c^n*x^n, and
// takes a sum's common factor out of it, (3*x+1e-30)^n holding (1e-30)^n,
// but goes into no function. That factor's size is at most the sum of its
// terms' numbers.
double bitovaKoeficijenta(const ex& e) {
  if (is_a<numeric>(e)) return bitova(ex_to<numeric>(e));
  if (is_a<GiNaC::power>(e)) return bitovaKoeficijenta(e.op(0));
  double najvise = 0;
  if (is_a<GiNaC::mul>(e))
    for (const ex& o : e) najvise = std::max(najvise, bitovaKoeficijenta(o));
  if (is_a<GiNaC::add>(e))
    for (const ex& o : e) najvise += bitovaKoeficijenta(o);
  return najvise;
}

// An expression without x as one number: exact when it is an exact number
// of bounded size, otherwise its value in doubles, as the evaluator computes
// it. Nothing when that value is not finite.
std::optional<ex> broj(const ex& e) {
  if (is_a<numeric>(e) && ex_to<numeric>(e).is_rational() &&
      bitova(ex_to<numeric>(e)) <= BITOVA_POTENCIJE)
    return e;
  algebra::Racun racun;
  if (!racun.prevedi(e)) return std::nullopt;
  double v = racun.vrijednost(0);
  if (!std::isfinite(v)) return std::nullopt;
  return numeric(v);
}

// A power; held unevaluated between numbers (`brojevi`), and nothing when
// its numbers could grow past the size bound.
std::optional<ex> potencija(const ex& baza, const ex& eksponent, bool brojevi) {
  if (!is_a<numeric>(eksponent)) return GiNaC::pow(baza, eksponent);
  const numeric& n = ex_to<numeric>(eksponent);
  const numeric velicina = GiNaC::abs(n);
  const double bitova = bitovaKoeficijenta(baza);
  const bool ograniceno =
      velicina <= 1 || bitova == 0 ||
      (velicina <= numeric(BITOVA_POTENCIJE) && bitova * velicina.to_double() <= BITOVA_POTENCIJE);
  if (brojevi) return ex(GiNaC::power(baza, eksponent).hold());
  // GiNaC throws on 0^0 and on a pole, and loses the power it was building.
  if (!ograniceno || (baza.is_zero() && !n.is_positive())) return std::nullopt;
  return GiNaC::pow(baza, eksponent);
}

// The GiNaC form of one operation over the operands a, b, c; nothing for one
// that has no derivative. Held unevaluated when `brojevi`, to be folded in
// doubles: GiNaC's floats give exp(1e300) as 1.
std::optional<ex> operacija(Operacija op, const ex& a, const ex& b, bool brojevi) {
  auto f = [brojevi](const GiNaC::function& g) { return brojevi ? ex(g.hold()) : ex(g); };
  switch (op) {
    case Operacija::Zbroj:
      return a + b;
    case Operacija::Razlika:
      return a - b;
    case Operacija::Umnozak:
      return a * b;
    case Operacija::Kolicnik:
      if (b.is_zero()) return std::nullopt;  // a pole; GiNaC would throw
      return a / b;
    case Operacija::Potencija:
      return potencija(a, b, brojevi);
    case Operacija::Suprotno:
      return -a;
    case Operacija::Sin:
      return f(GiNaC::sin(a));
    case Operacija::Cos:
      return f(GiNaC::cos(a));
    case Operacija::Tan:
      return f(GiNaC::tan(a));
    case Operacija::Asin:
      return f(GiNaC::asin(a));
    case Operacija::Acos:
      return f(GiNaC::acos(a));
    case Operacija::Atan:
      return f(GiNaC::atan(a));
    case Operacija::Sinh:
      return f(GiNaC::sinh(a));
    case Operacija::Cosh:
      return f(GiNaC::cosh(a));
    case Operacija::Tanh:
      return f(GiNaC::tanh(a));
    case Operacija::Exp:
      return f(GiNaC::exp(a));
    case Operacija::Log:
      return f(GiNaC::log(a));
    case Operacija::Log10:
      return f(GiNaC::log(a)) / f(GiNaC::log(ex(10)));
    case Operacija::Log2:
      return f(GiNaC::log(a)) / f(GiNaC::log(ex(2)));
    case Operacija::Sqrt:
      return potencija(a, numeric(1, 2), brojevi);
    case Operacija::Abs:
      return f(GiNaC::abs(a));
    case Operacija::Cbrt:
      return f(algebra::cbrt(a));
    case Operacija::Exp2:
      return potencija(numeric(2), a, brojevi);
    case Operacija::Hypot:
      return potencija(a * a + b * b, numeric(1, 2), brojevi);
    case Operacija::Atan2:
      return f(GiNaC::atan2(a, b));
    case Operacija::Asinh:
      return f(GiNaC::asinh(a));
    case Operacija::Acosh:
      return f(GiNaC::acosh(a));
    case Operacija::Atanh:
      return f(GiNaC::atanh(a));
    case Operacija::Cot:
      return 1 / f(GiNaC::tan(a));
    case Operacija::Sec:
      return 1 / f(GiNaC::cos(a));
    case Operacija::Csc:
      return 1 / f(GiNaC::sin(a));
    default:
      return std::nullopt;
  }
}

// An operation over numbers alone: exact where GiNaC gives an exact number
// of bounded size (2^3 is 8, sin(0) is 0), otherwise in doubles.
std::optional<ex> tocnoIliDouble(Operacija op, const ex& a, const ex& b) {
  try {
    std::optional<ex> r = operacija(op, a, b, false);
    if (r && is_a<numeric>(*r) && ex_to<numeric>(*r).is_rational() &&
        bitova(ex_to<numeric>(*r)) <= BITOVA_POTENCIJE)
      return r;
  } catch (...) {
    // Where GiNaC has no exact value, doubles may still have one.
  }
  std::optional<ex> r = operacija(op, a, b, true);
  if (!r) return std::nullopt;
  return broj(*r);
}

// An operation over doubles as the evaluator computes it; NaN where it has
// no finite value.
double uDoubleima(Operacija op, double a, double b, bool binarna) {
  if (!std::isfinite(a) || !std::isfinite(b)) return NAN;
  try {
    std::optional<ex> r = operacija(op, numeric(a), binarna ? ex(numeric(b)) : ex(), true);
    algebra::Racun racun;
    if (!r || !racun.prevedi(*r)) return NAN;
    return racun.vrijednost(0);
  } catch (...) {
    return NAN;
  }
}

// The nodes the root uses, directly or through others: a definition the
// expression does not use has no part in it.
std::vector<bool> potrebni(const std::vector<Element>& elementi) {
  std::vector<bool> p(elementi.size());
  p.back() = true;
  for (std::size_t i = elementi.size(); i-- > 0;)
    if (p[i])
      for (int o : {elementi[i].lijevo, elementi[i].desno, elementi[i].trece})
        if (o >= 0) p[o] = true;
  return p;
}

// Nodes of the parse counted as a tree, a variable counting its value once
// for every use; counted up to `granica` only, since each use of a
// variable may double them.
std::size_t velicinaStabla(const std::vector<Element>& elementi, std::size_t granica) {
  const std::vector<bool> p = potrebni(elementi);
  const std::size_t strop = granica < SIZE_MAX / 2 ? granica + 1 : SIZE_MAX / 2;
  std::vector<std::size_t> n(elementi.size());
  for (std::size_t i = 0; i < elementi.size(); ++i) {
    if (!p[i]) continue;
    n[i] = 1;
    for (int o : {elementi[i].lijevo, elementi[i].desno, elementi[i].trece})
      if (o >= 0) n[i] = std::min(strop, n[i] + n[o]);
  }
  return n.back();
}

// The expression of a parse, with every sub-expression without x folded
// into one number as soon as it is built. A variable's value is built once.
std::optional<ex> izgradi(const std::vector<Element>& elementi, const std::string& tekst) {
  if (elementi.empty()) return std::nullopt;
  const std::vector<bool> p = potrebni(elementi);
  std::vector<ex> vrijednosti(elementi.size());
  std::vector<bool> imaX(elementi.size());
  // The value in doubles of each part without x, as the search computes it.
  std::vector<double> uDoubleu(elementi.size(), NAN);
  for (std::size_t i = 0; i < elementi.size(); ++i) {
    if (!p[i]) continue;
    const Element& e = elementi[i];
    ex r;
    bool operandiImajuX = false;
    if (e.vrsta == Element::Broj) {
      const std::string broj = tekst.substr(e.pocetak, e.duljina);
      std::optional<numeric> b = racionalni(broj);
      if (!b) return std::nullopt;
      r = *b;
      uDoubleu[i] = std::strtod(broj.c_str(), nullptr);
    } else if (e.vrsta == Element::Varijabla) {
      r = algebra::varijabla();
      operandiImajuX = true;
    } else if (e.vrsta == Element::Pi) {
      r = numeric(M_PI);
      uDoubleu[i] = M_PI;
    } else {
      const bool binarna = e.desno >= 0;
      ex a = vrijednosti[e.lijevo], b = binarna ? vrijednosti[e.desno] : ex();
      operandiImajuX = imaX[e.lijevo] || (binarna && imaX[e.desno]);
      auto izracunaj = [&] {
        return operandiImajuX ? operacija(e.op, a, b, false) : tocnoIliDouble(e.op, a, b);
      };
      std::optional<ex> o;
      try {
        o = izracunaj();
      } catch (...) {
        o.reset();
      }
      if (!o) {
        // Decimal constants read exactly can cancel to a zero that the
        // search, computing in doubles, never sees: (0.1+0.2)-0.3 is 5.55e-17
        // there. Such an operand is taken in doubles, so that a formula the
        // search scored is not left out for a pole it does not have.
        bool zamijenjeno = false;
        auto uzmiDouble = [&](ex& operand, int element) {
          const double v = uDoubleu[element];
          if (imaX[element] || !operand.is_zero() || !std::isfinite(v) || v == 0) return;
          operand = numeric(v);
          zamijenjeno = true;
        };
        uzmiDouble(a, e.lijevo);
        if (binarna) uzmiDouble(b, e.desno);
        if (zamijenjeno) {
          try {
            o = izracunaj();
          } catch (...) {
            o.reset();
          }
        }
        if (!o) return std::nullopt;
      }
      r = *o;
      if (!operandiImajuX)
        uDoubleu[i] =
            uDoubleima(e.op, uDoubleu[e.lijevo], binarna ? uDoubleu[e.desno] : 0, binarna);
    }
    if (is_a<numeric>(r) && !ex_to<numeric>(r).is_real()) return std::nullopt;
    imaX[i] = !is_a<numeric>(r);
    vrijednosti[i] = r;
  }
  return vrijednosti.back();
}

// Folds every sub-expression without x into one number, in one pass from
// the leaves up; `uspjeh` is cleared when one has no finite value.
struct Slagac : GiNaC::map_function {
  bool uspjeh = true;
  bool imaX = false;  // whether the expression last folded holds x
  ex operator()(const ex& e) override {
    if (is_a<numeric>(e)) return e;
    if (is_a<GiNaC::symbol>(e)) {
      imaX = true;
      return e;
    }
    const bool prije = imaX;
    imaX = false;
    ex r = e.map(*this);
    const bool djecaImajuX = imaX;
    imaX = prije || djecaImajuX;
    if (djecaImajuX) return r;
    std::optional<ex> b = broj(r);
    uspjeh = uspjeh && b;
    return b.value_or(r);
  }
};

// Nodes of e counted as a tree, stopping once past `granica`.
long velicina(const ex& e, long granica) {
  long n = 1;
  for (const ex& o : e) {
    if (n > granica) break;
    n += velicina(o, granica - n);
  }
  return n;
}

// Depth of e, a leaf being at depth 0.
int dubina(const ex& e) {
  int d = 0;
  for (const ex& o : e) d = std::max(d, dubina(o) + 1);
  return d;
}

// Estimated number of terms of e expanded; `najvise` is raised to the
// largest estimate of any sub-expression, which expansion also expands.
double clanova(const ex& e, double& najvise) {
  double n = 1;
  if (is_a<GiNaC::add>(e)) {
    n = 0;
    for (const ex& o : e) n += clanova(o, najvise);
  } else if (is_a<GiNaC::mul>(e)) {
    for (const ex& o : e) n *= clanova(o, najvise);
  } else if (is_a<GiNaC::power>(e)) {
    double baza = clanova(e.op(0), najvise);
    clanova(e.op(1), najvise);
    const ex& k = e.op(1);
    if (is_a<numeric>(k) && ex_to<numeric>(k).is_integer()) {
      // Monomials of degree |k| in `baza` terms: C(baza + |k| - 1, baza - 1).
      double stupanj = std::fabs(ex_to<numeric>(k).to_double());
      for (double i = 1; i < baza && n <= MAKS_CLANOVA; ++i) n = n * (stupanj + i) / i;
    }
  } else {
    for (const ex& o : e) clanova(o, najvise);
  }
  najvise = std::max(najvise, n);
  return n;
}

// Every sub-expression without x folded into one number; nothing when one
// has no finite value.
std::optional<ex> slozi(const ex& e) {
  Slagac slagac;
  ex r = slagac(e);
  if (!slagac.uspjeh) return std::nullopt;
  return r;
}

// Expanded where that stays quick, then folded.
std::optional<ex> razvij(const ex& e) {
  double najvise = 0;
  if (velicina(e, MAKS_CVOROVA_RAZVOJA) <= MAKS_CVOROVA_RAZVOJA) {
    clanova(e, najvise);
    if (najvise <= MAKS_CLANOVA) return slozi(e.expand());
  }
  return slozi(e);
}

std::optional<std::string> tekst(const std::optional<ex>& e, int znamenaka,
                                 const std::vector<double>& tocni) {
  if (!e || velicina(*e, MAKS_CVOROVA_ZAPISA) > MAKS_CVOROVA_ZAPISA) return std::nullopt;
  return algebra::zapisi(*e, znamenaka, tocni);
}

// The shorter text of GiNaC's automatic simplification and of its
// expansion: (1+x)^2 rather than 1+2*x+x^2, -1+x^2 rather than
// (-1+x)*(1+x); the expansion on a tie. Numbers have at most `znamenaka`
// significant digits, those of `tocni` all they need (algebra::zapisi).
std::optional<std::string> napisi(const ex& e, int znamenaka = 6,
                                  const std::vector<double>& tocni = {}) {
  if (velicina(e, MAKS_CVOROVA_ZAPISA) > MAKS_CVOROVA_ZAPISA) return std::nullopt;
  std::optional<std::string> razvijen = tekst(razvij(e), znamenaka, tocni);
  std::optional<std::string> sazet = tekst(slozi(e), znamenaka, tocni);
  if (!razvijen || (sazet && sazet->size() < razvijen->size())) return sazet;
  return razvijen;
}

// The expression of a text in the evaluator's syntax, read by the
// evaluator's own parser; nothing when it does not parse into at most
// `najvise` nodes.
std::optional<ex> procitaj(const std::string& tekst, std::size_t najvise) {
  Prevoditelj p;
  std::string pozivi;
  if (p.uPozive(tekst, pozivi) != -1 || velicinaStabla(p.stablo(), najvise) > najvise)
    return std::nullopt;
  return izgradi(p.stablo(), tekst);
}

// A formula's text read as the evaluator reads it.
std::optional<ex> formula(const std::string& tekst) {
  return procitaj(tekst, std::numeric_limits<std::size_t>::max());
}

// The tree read as the evaluator reads it: its text, parsed.
std::optional<ex> stablo(const Cvor* korijen) { return formula(korijen->ToStr()); }

// f as read, where it is within the bounds for f.
std::optional<ex> funkcija(const std::string& f) {
  std::optional<ex> e = procitaj(f, MAKS_ELEMENATA_F);
  if (!e || dubina(*e) > MAKS_DUBINE_F) return std::nullopt;
  return e;
}

std::optional<ex> derivacija(const std::string& f) {
  std::optional<ex> e = funkcija(f);
  if (!e) return std::nullopt;
  return e->diff(algebra::varijabla());
}

// " (jednako)" when the difference simplifies to zero, otherwise the largest
// absolute difference over the abscissae where the derivative is finite (a
// result without a finite value there differs by an infinity).
std::optional<std::string> ocjena(const ex& rezultat, const ex& tocna,
                                  const std::vector<double>& apscise) {
  std::optional<ex> razlika = razvij(rezultat - tocna);
  if (razlika && razlika->is_zero()) return " (jednako)";
  std::optional<ex> a = slozi(rezultat), b = slozi(tocna);
  algebra::Racun r, t;
  if (!a || !b || !r.prevedi(*a) || !t.prevedi(*b)) return std::nullopt;
  double najvece = -1;
  for (double x : apscise) {
    double d = t.vrijednost(x);
    if (!std::isfinite(d)) continue;
    double v = r.vrijednost(x);
    najvece = std::max(najvece, std::isfinite(v) ? std::fabs(v - d) : HUGE_VAL);
  }
  if (najvece < 0) return std::nullopt;
  char tekst[64];
  std::snprintf(tekst, sizeof tekst, " (najvece odstupanje: %.2g)", najvece);
  return std::string(tekst);
}

// The terms of e's sum, e alone when it is no sum.
std::vector<ex> clanovi(const ex& e) {
  if (!is_a<GiNaC::add>(e)) return {e};
  return std::vector<ex>(e.begin(), e.end());
}

// The values of e at the abscissae, NaN where it has no finite value;
// nothing when it cannot be evaluated in doubles.
std::optional<std::vector<double>> vrijednosti(const ex& e, const std::vector<double>& apscise) {
  std::optional<ex> d = slozi(e);
  algebra::Racun racun;
  if (!d || !racun.prevedi(*d)) return std::nullopt;
  std::vector<double> v;
  v.reserve(apscise.size());
  for (double x : apscise) {
    const double y = racun.vrijednost(x);
    v.push_back(std::isfinite(y) ? y : NAN);
  }
  return v;
}

// The largest magnitude of the values, NaN among them when `svuda` and one is.
double najvecaVelicina(const std::vector<double>& v, bool svuda) {
  double m = 0;
  for (double y : v) {
    if (std::isnan(y)) {
      if (svuda) return NAN;
      continue;
    }
    m = std::max(m, std::fabs(y));
  }
  return m;
}

// Every sum within an expression, from the inside out, without the terms
// whose largest magnitude over the abscissae is at most `udio` of the
// sum's own (5.6e-17+x inside a product as well as at the top); only a
// term with a finite value at every abscissa goes, so that no point where
// the formula fails gains a value.
struct BezSitnih : GiNaC::map_function {
  BezSitnih(const std::vector<double>& a, double u) : apscise(a), udio(u) {}
  ex operator()(const ex& e) override {
    if (e.nops() == 0) return e;
    if (is_a<GiNaC::power>(e)) return potencijaBez(e);
    const ex r = e.map(*this);
    if (!is_a<GiNaC::add>(r)) return r;
    std::optional<std::vector<double>> cijela = vrijednosti(r, apscise);
    if (!cijela) return r;
    const double granica = udio * najvecaVelicina(*cijela, false);
    // A sum that is 0 wherever it is seen has no size to judge its terms by.
    if (!(granica > 0)) return r;
    ex ostatak = 0;
    bool ovdje = false;
    for (const ex& c : r) {
      std::optional<std::vector<double>> v = vrijednosti(c, apscise);
      if (v && najvecaVelicina(*v, true) <= granica) {
        ovdje = true;
        continue;
      }
      ostatak += c;
    }
    izbacen = izbacen || ovdje;
    return ovdje ? ostatak : r;
  }
  // A power rebuilt within the bounds it was read by: without its small
  // term, the exponent of (3*x)^(1e26+sin(x)) is a whole number that GiNaC
  // would raise 3 to exactly, without end. Such a power stays as it was.
  ex potencijaBez(const ex& e) {
    const bool prije = izbacen;
    izbacen = false;
    const ex baza = (*this)(e.op(0));
    const ex eksponent = (*this)(e.op(1));
    const bool ovdje = izbacen;
    izbacen = prije;
    if (!ovdje) return e;
    std::optional<ex> p = potencija(baza, eksponent, false);
    if (!p) return e;
    izbacen = true;
    return *p;
  }
  const std::vector<double>& apscise;
  double udio;
  bool izbacen = false;
};

// The product of the bases that e divides by, each to the power it is
// divided by: (x+x^3)^2 for -2*x^3/(x+x^3)^2; 1 for none. Where that
// product is 0, the writing fails.
ex nazivnici(const ex& e) {
  if (is_a<GiNaC::power>(e) && is_a<numeric>(e.op(1)) && ex_to<numeric>(e.op(1)).is_negative()) {
    const numeric k = ex_to<numeric>(e.op(1));
    return GiNaC::pow(e.op(0), k.is_integer() ? -k : numeric(1)) * nazivnici(e.op(0));
  }
  ex n = 1;
  for (const ex& o : e) n *= nazivnici(o);
  return n;
}

// The bases that e divides by, those inside them too: x+x^3 for
// -2*x^3/(x+x^3)^2, both 1/x+x and x for 1/(1/x+x)^2.
void delitelji(const ex& e, std::vector<ex>& d) {
  if (is_a<GiNaC::power>(e) && is_a<numeric>(e.op(1)) && ex_to<numeric>(e.op(1)).is_negative())
    d.push_back(e.op(0));
  for (const ex& o : e) delitelji(o, d);
}

// Whether the writing e fails nowhere the writing d does not: the
// numerator of every base e divides by (brought over one denominator, so
// where the base itself is 0) divides the product of those of d's bases.
// Whatever GiNaC cannot bring to one denominator counts as failing.
bool neFaliViseOd(const ex& e, const ex& d) {
  std::vector<ex> ovi, oni;
  delitelji(e, ovi);
  delitelji(d, oni);
  ex nule = 1;
  for (const ex& b : oni) nule *= GiNaC::numer(GiNaC::normal(b));
  for (const ex& b : ovi) {
    const ex omjer = GiNaC::normal(nule / GiNaC::numer(GiNaC::normal(b)));
    if (omjer.denom().has(algebra::varijabla())) return false;
  }
  return true;
}

}  // namespace

std::vector<JednakiZapis> ZapisiJednakog(const std::string& tekst, const std::string& f) {
  std::vector<JednakiZapis> zapisi;
  try {
    std::optional<ex> e = formula(tekst);
    std::optional<ex> d = derivacija(f);
    if (!e || !d || velicina(*e, MAKS_CVOROVA_RAZVOJA) > MAKS_CVOROVA_RAZVOJA) return zapisi;
    std::optional<ex> ds = slozi(*d);
    if (!ds) return zapisi;
    auto dodaj = [&](const ex& oblik, bool derivacija) {
      if (!neFaliViseOd(oblik, *ds)) return;
      std::optional<std::string> t = derivacija ? napisi(oblik, algebra::NAJKRACE_TOCNO)
                                                : algebra::zapisi(oblik, algebra::NAJKRACE_TOCNO);
      if (!t) return;
      for (const JednakiZapis& z : zapisi)
        if (z.tekst == *t) return;
      zapisi.push_back({*t, derivacija});
    };
    dodaj(*ds, true);
    dodaj(*e, false);
    const ex normalni = GiNaC::normal(*e);
    dodaj(normalni, false);
    dodaj(GiNaC::factor(normalni), false);
    // The shortest first; on a tie the derivative's own text, equal by algebra.
    std::stable_sort(zapisi.begin(), zapisi.end(),
                     [](const JednakiZapis& a, const JednakiZapis& b) {
                       return a.tekst.size() < b.tekst.size();
                     });
  } catch (...) {
    zapisi.clear();
  }
  return zapisi;
}

std::optional<std::string> BezSitnihClanova(const std::string& tekst,
                                            const std::vector<double>& apscise, double udio) {
  try {
    std::optional<ex> e = formula(tekst);
    if (!e || apscise.empty()) return std::nullopt;
    BezSitnih bez(apscise, udio);
    const ex ocisceno = bez(*e);
    if (!bez.izbacen) return std::nullopt;
    return algebra::zapisi(ocisceno, algebra::NAJKRACE_TOCNO);
  } catch (...) {
    return std::nullopt;
  }
}

bool DijeliNulom(const std::string& tekst, const std::vector<double>& apscise) {
  try {
    std::optional<ex> e = formula(tekst);
    if (!e) return false;
    const ex n = nazivnici(*e);
    for (const ex& c :
         is_a<GiNaC::mul>(n) ? std::vector<ex>(n.begin(), n.end()) : std::vector<ex>{n}) {
      if (!c.has(algebra::varijabla())) continue;
      std::optional<std::vector<double>> v = vrijednosti(c, apscise);
      if (!v) return true;
      double prvi = 0;
      for (double y : *v) {
        if (!(y != 0)) return true;  // 0 or no value
        if (prvi == 0) prvi = y;
        if ((y > 0) != (prvi > 0)) return true;
      }
    }
    return false;
  } catch (...) {
    return false;
  }
}

std::optional<double> PonistavanjeClanova(const std::string& tekst,
                                          const std::vector<double>& apscise) {
  try {
    std::optional<ex> e = formula(tekst);
    if (!e) return std::nullopt;
    std::optional<std::vector<double>> cijela = vrijednosti(*e, apscise);
    if (!cijela) return std::nullopt;
    std::vector<double> zbroj(apscise.size(), 0.0);
    for (const ex& c : clanovi(*e)) {
      std::optional<std::vector<double>> v = vrijednosti(c, apscise);
      if (!v) return std::nullopt;
      for (std::size_t i = 0; i < zbroj.size(); ++i) zbroj[i] += std::fabs((*v)[i]);
    }
    // Over the abscissae where the formula has a value.
    for (std::size_t i = 0; i < zbroj.size(); ++i)
      if (std::isnan((*cijela)[i])) zbroj[i] = NAN;
    const double velicina = najvecaVelicina(*cijela, false);
    const double clanova = najvecaVelicina(zbroj, false);
    if (velicina == 0) return clanova == 0 ? 1.0 : HUGE_VAL;
    return std::max(1.0, clanova / velicina);
  } catch (...) {
    return std::nullopt;
  }
}

// GiNaC reports poles, overflows and the like by exceptions; none leaves
// this layer, a part that fails is just left out.

std::optional<std::string> SazmiStablo(const Cvor* korijen) {
  try {
    std::optional<ex> e = stablo(korijen);
    if (!e) return std::nullopt;
    return napisi(*e);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> SazmiTekst(const std::string& tekst, int znamenaka,
                                      const std::vector<std::string>& tocni) {
  try {
    std::optional<ex> e = formula(tekst);
    if (!e) return std::nullopt;
    std::vector<double> vrijednosti;
    for (const std::string& t : tocni) {
      std::optional<ex> b = formula(t);
      if (b && is_a<numeric>(*b) && ex_to<numeric>(*b).is_real())
        vrijednosti.push_back(ex_to<numeric>(*b).to_double());
    }
    return napisi(*e, znamenaka, vrijednosti);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> DerivacijaFunkcije(const std::string& f) {
  try {
    std::optional<ex> e = derivacija(f);
    if (!e) return std::nullopt;
    return napisi(*e, algebra::NAJKRACE_TOCNO);
  } catch (...) {
    return std::nullopt;
  }
}

bool FunkcijaJeKvocijent(const std::string& f) {
  try {
    std::optional<ex> e = funkcija(f);
    return e && e->denom().has(algebra::varijabla());
  } catch (...) {
    return false;
  }
}

std::optional<std::vector<double>> VrijednostiDerivacije(const std::string& f,
                                                         const std::vector<double>& apscise) {
  try {
    std::optional<ex> e = derivacija(f);
    if (!e) return std::nullopt;
    return vrijednosti(*e, apscise);
  } catch (...) {
    return std::nullopt;
  }
}

Sazetak SazmiRezultat(const Cvor* korijen, const std::string& f, const std::vector<double>& apscise,
                      const std::optional<std::string>& usporedba) {
  Sazetak s;
  std::optional<ex> rezultat, tocna, usporedeni;
  try {
    rezultat = stablo(korijen);
    if (rezultat) s.sazeto = napisi(*rezultat);
  } catch (...) {
    s.sazeto.reset();
  }
  try {
    tocna = derivacija(f);
    if (tocna) s.derivacija = napisi(*tocna, algebra::NAJKRACE_TOCNO);
  } catch (...) {
    s.derivacija.reset();
  }
  try {
    if (usporedba) {
      usporedeni = formula(*usporedba);
      if (usporedeni && s.derivacija) s.ocjena = ocjena(*usporedeni, *tocna, apscise);
    } else if (s.sazeto && s.derivacija) {
      s.ocjena = ocjena(*rezultat, *tocna, apscise);
    }
  } catch (...) {
    s.ocjena.reset();
  }
  return s;
}

std::vector<std::optional<std::string>> OcjeneTekstova(const std::vector<std::string>& tekstovi,
                                                       const std::string& f,
                                                       const std::vector<double>& apscise) {
  std::vector<std::optional<std::string>> ocjene(tekstovi.size());
  std::optional<ex> tocna;
  try {
    tocna = derivacija(f);
  } catch (...) {
    return ocjene;
  }
  if (!tocna) return ocjene;
  for (std::size_t i = 0; i < tekstovi.size(); ++i) {
    try {
      std::optional<ex> e = formula(tekstovi[i]);
      if (e) ocjene[i] = ocjena(*e, *tocna, apscise);
    } catch (...) {
      ocjene[i].reset();
    }
  }
  return ocjene;
}
