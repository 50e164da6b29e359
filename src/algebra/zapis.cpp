#include "algebra/zapis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <tuple>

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

// A number taken out of a sum raised to a power is raised with it: only
// while the result stays within this many bits.
constexpr double BITOVA_SADRZAJA = 100000;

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
  if (znamenaka != NAJKRACE_TOCNO) {
    std::snprintf(tekst, sizeof tekst, "%.*g", znamenaka, v);
    return std::string(tekst);
  }
  for (int z = 1; z <= 17; ++z) {
    std::snprintf(tekst, sizeof tekst, "%.*g", z, v);
    if (std::strtod(tekst, nullptr) == v) break;
  }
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

// A term of a sum: its number and the text of the rest, above and below
// the line ("" where there is none). The number is kept apart so that the
// sum can be written scaled or negated.
struct Clan {
  numeric koeficijent;
  std::string gore, dolje;
  bool broj;             // the sum's number alone
  double stupanj;        // of the term, as Dio orders them
  std::string velicina;  // the text of the term without its sign
  // Our order of terms whatever their signs: which way round a sum is
  // written must not depend on the signs GiNaC happened to give it.
  bool operator<(const Clan& c) const {
    if (broj != c.broj) return broj;
    if (stupanj != c.stupanj) return stupanj < c.stupanj;
    if (velicina != c.velicina) return velicina < c.velicina;
    return koeficijent.is_negative() < c.koeficijent.is_negative();
  }
};

// A sum among the factors of a product. GiNaC takes a number out of such a
// sum (2*x+6 as 2*(x+3)) and makes the term it keeps first positive (a-b or
// -(b-a)), but which term that is changes from run to run; so the number
// taken out and the sign are chosen here, by the terms alone.
struct Zbroj {
  std::vector<Clan> clanovi;
  bool neparan = true;  // its power is odd, so negating it negates the product
};

// The number a sum among factors is divided by: the magnitude of the
// coefficient of its first term in our order of what stands beside the
// numbers, so that the number taken out depends on the terms alone. GiNaC
// folds some constants exactly and others into floats, by the order too, so
// whole and fractional coefficients are treated alike.
numeric sadrzaj(const Zbroj& z) {
  const Clan* prvi = nullptr;
  for (const Clan& k : z.clanovi) {
    if (k.broj) continue;
    if (!prvi || k.stupanj < prvi->stupanj ||
        (k.stupanj == prvi->stupanj &&
         std::tie(k.gore, k.dolje) < std::tie(prvi->gore, prvi->dolje)))
      prvi = &k;
  }
  return prvi ? GiNaC::abs(prvi->koeficijent) : numeric(1);
}

// The size of a number in bits, for a rational; for a float, its binary
// exponent.
double bitova(const numeric& n) {
  if (n.is_rational()) return n.numer().int_length() + n.denom().int_length();
  return std::fabs(std::log2(std::fabs(n.to_double())));
}

class Pisac {
 public:
  Pisac(int znamenaka, const std::vector<double>& tocni) : znamenaka(znamenaka), tocni(tocni) {}

  bool uspjeh = true;

  Tekst pisi(const ex& e) {
    if (is_a<numeric>(e)) {
      const numeric& n = ex_to<numeric>(e);
      const double v = n.is_real() ? std::fabs(n.to_double()) : NAN;
      const bool tocan = std::find(tocni.begin(), tocni.end(), v) != tocni.end();
      std::optional<std::string> b = broj(n, tocan ? NAJKRACE_TOCNO : znamenaka);
      if (!b) return neuspjeh();
      return {*b, ex_to<numeric>(e).is_negative() ? PREDZNAK : ATOM};
    }
    if (is_a<GiNaC::symbol>(e)) return {ex_to<GiNaC::symbol>(e).get_name(), ATOM};
    if (is_a<GiNaC::add>(e)) return zbroj(e);
    if (umnozak(e)) {
      Clan c = rastavi(e);
      return sastavi(c.koeficijent, c.gore, c.dolje);
    }
    if (is_a<GiNaC::power>(e)) return potencija(e);
    if (is_a<GiNaC::function>(e)) return funkcija(e);
    return neuspjeh();
  }

 private:
  int znamenaka;
  const std::vector<double>& tocni;  // magnitudes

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

  // A sum raised to a whole power.
  static bool potencijaZbroja(const ex& e) {
    return is_a<GiNaC::power>(e) && is_a<GiNaC::add>(e.op(0)) && is_a<numeric>(e.op(1)) &&
           ex_to<numeric>(e.op(1)).is_integer();
  }

  // What is written as a product: a product, or a lone power with a negative
  // exponent or of a sum.
  static bool umnozak(const ex& e) {
    return is_a<GiNaC::mul>(e) || negativnaPotencija(e) || potencijaZbroja(e);
  }

  // k times the factors above and below the line: the sign, the number
  // unless it is 1, the factors, then "/" and those below.
  Tekst sastavi(numeric k, const std::string& gore, const std::string& dolje) {
    const bool minus = k.is_negative();
    if (minus) k = -k;
    std::string s = minus ? "-" : "";
    // A number written as 1 is left out even when a float rounds to it.
    const std::string broj = pisi(k).t;
    if (broj != "1" || gore.empty()) s += broj;
    if (!gore.empty()) dodaj(s, s.size() > (minus ? 1u : 0u) ? '*' : '\0', gore);
    if (!dolje.empty()) dodaj(s, '/', dolje);
    return {s, minus ? PREDZNAK : UMNOZAK};
  }

  // A term in its parts: a number, a product, or anything else with the
  // number 1.
  Clan rastavi(const ex& e) {
    Clan c{1, "", "", is_a<numeric>(e), 0, ""};
    if (c.broj) {
      c.koeficijent = ex_to<numeric>(e);
      return c;
    }
    c.stupanj = stupanj(e);
    if (!umnozak(e)) {
      c.gore = pisi(e).t;
      return c;
    }
    std::vector<Faktor> gore, dolje;
    std::vector<Zbroj> zbrojevi;
    auto faktor = [&](const ex& f, bool nazivnik) {
      if (!is_a<GiNaC::add>(f) && !potencijaZbroja(f)) return Faktor{f, -1};
      const bool potencija = is_a<GiNaC::power>(f);
      const numeric n = potencija ? ex_to<numeric>(f.op(1)) : numeric(1);
      zbrojevi.push_back(procitajZbroj(potencija ? f.op(0) : f));
      Zbroj& z = zbrojevi.back();
      z.neparan = !n.is_even();
      const numeric k = sadrzaj(z);
      if (k != 1 && bitova(k) * GiNaC::abs(n).to_double() <= BITOVA_SADRZAJA) {
        for (Clan& t : z.clanovi) t.koeficijent = t.koeficijent / k;
        c.koeficijent *= k.power(nazivnik ? -n : n);
      }
      if (okreni(z) && z.neparan) c.koeficijent = -c.koeficijent;
      return Faktor{f, static_cast<int>(zbrojevi.size()) - 1};
    };
    auto razvrstaj = [&](const ex& f) {
      if (is_a<numeric>(f))
        c.koeficijent *= ex_to<numeric>(f);
      else if (negativnaPotencija(f))
        dolje.push_back(faktor(GiNaC::pow(f.op(0), -f.op(1)), true));
      else
        gore.push_back(faktor(f, false));
    };
    if (is_a<GiNaC::mul>(e))
      for (const ex& f : e) razvrstaj(f);
    else
      razvrstaj(e);
    c.gore = faktori(gore, zbrojevi);
    c.dolje = faktori(dolje, zbrojevi);
    if (dolje.size() > 1) c.dolje = "(" + c.dolje + ")";
    return c;
  }

  // The terms of a sum in their parts, each with the text of its magnitude.
  Zbroj procitajZbroj(const ex& e) {
    Zbroj z;
    for (const ex& c : e) z.clanovi.push_back(rastavi(c));
    return z;
  }

  // Negates the sum when that leaves fewer terms with a minus, or as many
  // and its first term in our order positive; true when it did.
  bool okreni(Zbroj& z) {
    int minusa = 0;
    for (Clan& c : z.clanovi) {
      minusa += c.koeficijent.is_negative();
      c.velicina = sastavi(GiNaC::abs(c.koeficijent), c.gore, c.dolje).t;
    }
    std::sort(z.clanovi.begin(), z.clanovi.end());
    const int plusa = static_cast<int>(z.clanovi.size()) - minusa;
    const Clan* prvi = nullptr;
    for (const Clan& c : z.clanovi)
      if (!c.broj && !prvi) prvi = &c;
    const bool obrni = minusa != plusa ? minusa > plusa : prvi && prvi->koeficijent.is_negative();
    if (obrni)
      for (Clan& c : z.clanovi) c.koeficijent = -c.koeficijent;
    return obrni;
  }

  // The number first, then the rest in Dio's order; terms after the first
  // are written as their magnitude after + or -.
  std::string zbrojTekst(const Zbroj& z) {
    std::string s;
    std::vector<Dio> ostali;
    for (const Clan& c : z.clanovi) {
      std::string t = sastavi(c.koeficijent, c.gore, c.dolje).t;
      if (c.broj)
        s = std::move(t);
      else
        ostali.push_back({c.stupanj, std::move(t)});
    }
    std::sort(ostali.begin(), ostali.end());
    for (Dio& c : ostali) {
      if (s.empty())
        s = std::move(c.tekst);
      else if (c.tekst[0] == '-')
        s += c.tekst;
      else
        dodaj(s, '+', c.tekst);
    }
    return s;
  }

  Tekst zbroj(const ex& e) { return {zbrojTekst(procitajZbroj(e)), ZBROJ}; }

  // A factor: its expression, and the sum it raises (by index), if any.
  struct Faktor {
    ex e;
    int zbroj;
  };

  // Factors in our order, joined by *.
  std::string faktori(const std::vector<Faktor>& f, const std::vector<Zbroj>& zbrojevi) {
    std::vector<Dio> dijelovi;
    for (const Faktor& o : f) {
      if (o.zbroj < 0) {
        dijelovi.push_back({stupanj(o.e), operand(o.e, POTENCIJA)});
        continue;
      }
      std::string t(1, '(');
      t += zbrojTekst(zbrojevi[o.zbroj]);
      t += ')';
      if (is_a<GiNaC::power>(o.e) && !o.e.op(1).is_equal(1)) {
        t += '^';
        t += operand(o.e.op(1), ATOM);
      }
      dijelovi.push_back({stupanj(o.e), std::move(t)});
    }
    std::sort(dijelovi.begin(), dijelovi.end());
    std::string s;
    for (const Dio& d : dijelovi) dodaj(s, s.empty() ? '\0' : '*', d.tekst);
    return s;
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

std::optional<std::string> zapisi(const ex& e, int znamenaka, const std::vector<double>& tocni) {
  std::vector<double> velicine;
  for (double v : tocni) velicine.push_back(std::fabs(v));
  Pisac p(znamenaka, velicine);
  Tekst t = p.pisi(e);
  if (!p.uspjeh) return std::nullopt;
  return t.t;
}

bool Racun::prevedi(const ex& e) {
  koraci.clear();
  return dodaj(e);
}

namespace {

// Racun's own order of steps, on their contents alone.
bool prije(const Racun::Korak& a, const Racun::Korak& b) {
  if (a.vrsta != b.vrsta) return a.vrsta < b.vrsta;
  if (a.operanada != b.operanada) return a.operanada < b.operanada;
  if (a.funkcija != b.funkcija) return a.funkcija < b.funkcija;
  std::uint64_t x, y;
  std::memcpy(&x, &a.broj, sizeof x);
  std::memcpy(&y, &b.broj, sizeof y);
  return x < y;
}

}  // namespace

bool Racun::dodaj(const ex& e) {
  if (is_a<numeric>(e)) {
    const numeric& n = ex_to<numeric>(e);
    if (!n.is_real()) return false;
    koraci.push_back({Korak::Broj, 0, n.to_double(), nullptr, nullptr, -1});
    return true;
  }
  if (is_a<GiNaC::symbol>(e)) {
    koraci.push_back({Korak::Varijabla, 0, 0, nullptr, nullptr, -1});
    return true;
  }
  if (is_a<GiNaC::constant>(e)) {
    // Pi, which atan2 of a negative abscissa brings in.
    koraci.push_back({Korak::Broj, 0, ex_to<numeric>(e.evalf()).to_double(), nullptr, nullptr, -1});
    return true;
  }
  Korak k{Korak::Zbroj, static_cast<int>(e.nops()), 0, nullptr, nullptr, -1};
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
    k.funkcija = static_cast<int>(f - FUNKCIJE);
  } else if (!is_a<GiNaC::add>(e)) {
    return false;
  }
  const std::size_t pocetak = koraci.size();
  std::vector<std::size_t> granice{pocetak};
  for (const ex& o : e) {
    if (!dodaj(o)) return false;
    granice.push_back(koraci.size());
  }
  if (k.vrsta == Korak::Zbroj || k.vrsta == Korak::Umnozak) poredaj(granice);
  koraci.push_back(k);
  return true;
}

// GiNaC keeps the operands of a sum or product in an order that changes
// from run to run, and doubles round differently in another order: the
// operands' steps (between consecutive `granice`) go into an order of their
// contents, so that every value is the same in every run.
void Racun::poredaj(const std::vector<std::size_t>& granice) {
  std::vector<std::size_t> redoslijed(granice.size() - 1);
  for (std::size_t i = 0; i < redoslijed.size(); ++i) redoslijed[i] = i;
  auto dio = [&](std::size_t i) {
    return std::pair(koraci.begin() + static_cast<std::ptrdiff_t>(granice[i]),
                     koraci.begin() + static_cast<std::ptrdiff_t>(granice[i + 1]));
  };
  std::sort(redoslijed.begin(), redoslijed.end(), [&](std::size_t a, std::size_t b) {
    auto [a0, a1] = dio(a);
    auto [b0, b1] = dio(b);
    return std::lexicographical_compare(a0, a1, b0, b1, prije);
  });
  std::vector<Korak> poredani;
  poredani.reserve(granice.back() - granice.front());
  for (std::size_t i : redoslijed) {
    auto [p0, p1] = dio(i);
    poredani.insert(poredani.end(), p0, p1);
  }
  std::copy(poredani.begin(), poredani.end(),
            koraci.begin() + static_cast<std::ptrdiff_t>(granice.front()));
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
