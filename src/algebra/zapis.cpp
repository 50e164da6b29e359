#include "algebra/zapis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace algebra {

using GiNaC::ex;
using GiNaC::ex_to;
using GiNaC::is_a;
using GiNaC::numeric;

namespace {

ex derivacijaKorijena(const ex& a, unsigned) { return 1 / (3 * GiNaC::pow(cbrt(a), 2)); }

}  // namespace

REGISTER_FUNCTION(cbrt, derivative_func(derivacijaKorijena))

namespace {

// A function both GiNaC and the evaluator's syntax know, under one name.
struct Funkcija {
  const char* ime;
  double (*f1)(double);
  double (*f2)(double, double);
};

double apsolutno(double v) { return std::fabs(v); }

const Funkcija FUNKCIJE[] = {
    {"sin", [](double v) { return std::sin(v); }, nullptr},
    {"cos", [](double v) { return std::cos(v); }, nullptr},
    {"tan", [](double v) { return std::tan(v); }, nullptr},
    {"asin", [](double v) { return std::asin(v); }, nullptr},
    {"acos", [](double v) { return std::acos(v); }, nullptr},
    {"atan", [](double v) { return std::atan(v); }, nullptr},
    {"sinh", [](double v) { return std::sinh(v); }, nullptr},
    {"cosh", [](double v) { return std::cosh(v); }, nullptr},
    {"tanh", [](double v) { return std::tanh(v); }, nullptr},
    {"exp", [](double v) { return std::exp(v); }, nullptr},
    {"log", [](double v) { return std::log(v); }, nullptr},
    {"abs", apsolutno, nullptr},
    {"asinh", [](double v) { return std::asinh(v); }, nullptr},
    {"acosh", [](double v) { return std::acosh(v); }, nullptr},
    {"atanh", [](double v) { return std::atanh(v); }, nullptr},
    {"cbrt", [](double v) { return std::cbrt(v); }, nullptr},
    {"atan2", nullptr, [](double y, double x) { return std::atan2(y, x); }},
};

const Funkcija* nadiFunkciju(const ex& e) {
  const std::string& ime = ex_to<GiNaC::function>(e).get_name();
  for (const Funkcija& f : FUNKCIJE)
    if (ime == f.ime && e.nops() == (f.f2 ? 2u : 1u)) return &f;
  return nullptr;
}

// Integers up to this magnitude are written digit for digit; they are exact
// in a double, so the evaluator reads back the same value.
const numeric NAJVECI_CIJELI("1000000000000000");

// A real number: an integer without a decimal point, anything else with at
// most `znamenaka` significant digits. Negative numbers keep their sign.
std::optional<std::string> broj(const numeric& n, int znamenaka) {
  if (!n.is_real()) return std::nullopt;
  if (n.is_zero()) return "0";
  if (n.is_integer() && GiNaC::abs(n) < NAJVECI_CIJELI) {
    std::ostringstream s;
    s << n;
    return s.str();
  }
  double v = n.to_double();
  if (!std::isfinite(v)) return std::nullopt;
  char tekst[32];
  std::snprintf(tekst, sizeof tekst, "%.*g", znamenaka, v);
  return std::string(tekst);
}

// How tightly a text binds, in the evaluator's syntax: a text is put in
// parentheses where an operand must bind more tightly than it does.
enum Prednost : int { ZBROJ = 1, UMNOZAK = 2, PREDZNAK = 3, POTENCIJA = 4, ATOM = 5 };

struct Tekst {
  std::string t;
  int prednost;
};

bool negativanBroj(const ex& e) { return is_a<numeric>(e) && ex_to<numeric>(e).is_negative(); }

bool negativnaPotencija(const ex& e) { return is_a<GiNaC::power>(e) && negativanBroj(e.op(1)); }

// The power of x in a term c*x^n, for the order of terms; a term of any
// other shape comes after every such one.
double stupanj(const ex& clan) {
  const double DRUGI = HUGE_VAL;
  auto potencijaX = [&](const ex& f) {
    if (is_a<GiNaC::symbol>(f)) return 1.0;
    if (is_a<GiNaC::power>(f) && is_a<GiNaC::symbol>(f.op(0)) && is_a<numeric>(f.op(1)))
      return ex_to<numeric>(f.op(1)).to_double();
    return DRUGI;
  };
  if (!is_a<GiNaC::mul>(clan)) return potencijaX(clan);
  double n = DRUGI;
  int faktora = 0;
  for (const ex& f : clan)
    if (!is_a<numeric>(f)) {
      n = potencijaX(f);
      ++faktora;
    }
  return faktora == 1 ? n : DRUGI;
}

// GiNaC keeps terms and factors in an order that changes from run to run;
// they are written in one of ours: the number first, then powers of x by
// degree, then the rest by their text.
struct Dio {
  double stupanj;
  std::string tekst;
  bool operator<(const Dio& d) const {
    return stupanj != d.stupanj ? stupanj < d.stupanj : tekst < d.tekst;
  }
};

class Pisac {
 public:
  explicit Pisac(int znamenaka) : znamenaka(znamenaka) {}

  bool uspjeh = true;

  Tekst pisi(const ex& e) {
    if (is_a<numeric>(e)) {
      std::optional<std::string> b = broj(ex_to<numeric>(e), znamenaka);
      if (!b) return neuspjeh();
      return {*b, ex_to<numeric>(e).is_negative() ? PREDZNAK : ATOM};
    }
    if (is_a<GiNaC::symbol>(e)) return {ex_to<GiNaC::symbol>(e).get_name(), ATOM};
    if (is_a<GiNaC::add>(e)) return zbroj(e);
    if (is_a<GiNaC::mul>(e)) return umnozak(e);
    if (is_a<GiNaC::power>(e)) return negativnaPotencija(e) ? umnozak(e) : potencija(e);
    if (is_a<GiNaC::function>(e)) return funkcija(e);
    return neuspjeh();
  }

 private:
  int znamenaka;

  Tekst neuspjeh() {
    uspjeh = false;
    return {"", ATOM};
  }

  // Appends the separator (none for '\0') and the text.
  static void dodaj(std::string& s, char razdjelnik, const std::string& tekst) {
    if (razdjelnik) s += razdjelnik;
    s += tekst;
  }

  // The text of e, in parentheses unless it binds at least as `najmanje`.
  std::string operand(const ex& e, int najmanje) {
    Tekst t = pisi(e);
    return t.prednost >= najmanje ? t.t : "(" + t.t + ")";
  }

  // Terms after the first are written as their magnitude after + or -.
  Tekst zbroj(const ex& e) {
    std::string s;
    std::vector<Dio> clanovi;
    for (const ex& c : e) {
      if (is_a<numeric>(c))
        s = pisi(c).t;
      else
        clanovi.push_back({stupanj(c), pisi(c).t});
    }
    std::sort(clanovi.begin(), clanovi.end());
    for (Dio& c : clanovi) {
      if (s.empty())
        s = std::move(c.tekst);
      else if (c.tekst[0] == '-')
        s += c.tekst;
      else
        dodaj(s, '+', c.tekst);
    }
    return {s, ZBROJ};
  }

  // Factors in our order, joined by *.
  std::string faktori(const std::vector<ex>& f) {
    std::vector<Dio> dijelovi;
    for (const ex& o : f) dijelovi.push_back({stupanj(o), operand(o, POTENCIJA)});
    std::sort(dijelovi.begin(), dijelovi.end());
    std::string s;
    for (const Dio& d : dijelovi) dodaj(s, s.empty() ? '\0' : '*', d.tekst);
    return s;
  }

  // A product, or a lone power with a negative exponent: the coefficient,
  // the factors, then "/" and the factors with negative exponents.
  Tekst umnozak(const ex& e) {
    numeric koeficijent = 1;
    std::vector<ex> gore, dolje;
    auto razvrstaj = [&](const ex& f) {
      if (is_a<numeric>(f))
        koeficijent *= ex_to<numeric>(f);
      else if (negativnaPotencija(f))
        dolje.push_back(GiNaC::pow(f.op(0), -f.op(1)));
      else
        gore.push_back(f);
    };
    if (is_a<GiNaC::mul>(e))
      for (const ex& f : e) razvrstaj(f);
    else
      razvrstaj(e);
    bool minus = koeficijent.is_negative();
    if (minus) koeficijent = -koeficijent;
    std::string s = minus ? "-" : "";
    if (koeficijent != 1 || gore.empty()) s += pisi(koeficijent).t;
    if (!gore.empty()) dodaj(s, s.size() > (minus ? 1u : 0u) ? '*' : '\0', faktori(gore));
    if (dolje.size() == 1) dodaj(s, '/', operand(dolje[0], POTENCIJA));
    if (dolje.size() > 1) s += "/(" + faktori(dolje) + ")";
    return {s, minus ? PREDZNAK : UMNOZAK};
  }

  Tekst potencija(const ex& e) {
    if (e.op(1).is_equal(GiNaC::numeric(1, 2))) return {"sqrt(" + pisi(e.op(0)).t + ")", ATOM};
    return {operand(e.op(0), ATOM) + "^" + operand(e.op(1), ATOM), POTENCIJA};
  }

  Tekst funkcija(const ex& e) {
    const Funkcija* f = nadiFunkciju(e);
    if (!f) return neuspjeh();
    std::string s = f->ime;
    for (std::size_t i = 0; i < e.nops(); ++i) dodaj(s, i ? ',' : '(', pisi(e.op(i)).t);
    s += ")";
    return {s, ATOM};
  }
};

}  // namespace

const GiNaC::realsymbol& varijabla() {
  static const GiNaC::realsymbol x("x");
  return x;
}

std::optional<std::string> zapisi(const ex& e, int znamenaka) {
  Pisac p(znamenaka);
  Tekst t = p.pisi(e);
  if (!p.uspjeh) return std::nullopt;
  return t.t;
}

bool Racun::prevedi(const ex& e) {
  koraci.clear();
  return dodaj(e);
}

bool Racun::dodaj(const ex& e) {
  if (is_a<numeric>(e)) {
    const numeric& n = ex_to<numeric>(e);
    if (!n.is_real()) return false;
    koraci.push_back({Korak::Broj, 0, n.to_double(), nullptr, nullptr});
    return true;
  }
  if (is_a<GiNaC::symbol>(e)) {
    koraci.push_back({Korak::Varijabla, 0, 0, nullptr, nullptr});
    return true;
  }
  if (is_a<GiNaC::constant>(e)) {
    // Pi, which atan2 of a negative abscissa brings in.
    koraci.push_back({Korak::Broj, 0, ex_to<numeric>(e.evalf()).to_double(), nullptr, nullptr});
    return true;
  }
  Korak k{Korak::Zbroj, static_cast<int>(e.nops()), 0, nullptr, nullptr};
  if (is_a<GiNaC::mul>(e)) {
    k.vrsta = Korak::Umnozak;
  } else if (is_a<GiNaC::power>(e)) {
    k.vrsta = Korak::Potencija;
  } else if (is_a<GiNaC::function>(e)) {
    const Funkcija* f = nadiFunkciju(e);
    if (!f) return false;
    k.vrsta = f->f2 ? Korak::Funkcija2 : Korak::Funkcija1;
    k.f1 = f->f1;
    k.f2 = f->f2;
  } else if (!is_a<GiNaC::add>(e)) {
    return false;
  }
  for (const ex& o : e)
    if (!dodaj(o)) return false;
  koraci.push_back(k);
  return true;
}

double Racun::vrijednost(double x) {
  stog.clear();
  for (const Korak& k : koraci) {
    switch (k.vrsta) {
      case Korak::Broj:
        stog.push_back(k.broj);
        break;
      case Korak::Varijabla:
        stog.push_back(x);
        break;
      case Korak::Zbroj:
      case Korak::Umnozak: {
        double v = k.vrsta == Korak::Zbroj ? 0 : 1;
        for (int i = 0; i < k.operanada; ++i) {
          v = k.vrsta == Korak::Zbroj ? v + stog.back() : v * stog.back();
          stog.pop_back();
        }
        stog.push_back(v);
        break;
      }
      case Korak::Potencija:
      case Korak::Funkcija2: {
        double b = stog.back();
        stog.pop_back();
        double a = stog.back();
        stog.back() = k.vrsta == Korak::Potencija ? std::pow(a, b) : k.f2(a, b);
        break;
      }
      case Korak::Funkcija1:
        stog.back() = k.f1(stog.back());
        break;
    }
  }
  return stog.back();
}

}  // namespace algebra
