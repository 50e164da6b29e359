#include "report/ciscenje.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

// A term this far below its sum is the rounding of doubles alone (2e-16 a
// step, summed over a few of them).
constexpr double UDIO_ZAOKRUZIVANJA = 1e-12;
// A scored text may cost this share more than the text it cleans.
constexpr double GUBITAK_CISCENJA = 1e-3;

// The points a formula is scored at: those of the score by interval means,
// or uzorak's abscissae alone where there are no others.
std::vector<double> tockeBodovanja() {
  std::vector<double> xs;
  if (ImaCvorova())
    for (const Tocka& t : uzorakSrednjih) xs.push_back(t.x);
  else
    for (const Tocka& t : uzorak) xs.push_back(t.x);
  return xs;
}

bool nula(const Cvor* c) {
  return c->vrsta->naziv == "K" && std::strtod(c->vrsta->oblik.c_str(), nullptr) == 0;
}

class Cistac {
 public:
  Cistac() : xs(tockeBodovanja()), vrijednosti(xs.size()), greske(xs.size()) {}

  Cvor* ocisti(const Cvor* c) {
    if (c->djeca.size() != 2) return new Cvor(c);
    Cvor* a = ocisti(c->djeca[0]);
    Cvor* b = ocisti(c->djeca[1]);
    const std::string& op = c->vrsta->naziv;
    if (op == "*" && ((nula(a) && konacan(b)) || (nula(b) && konacan(a)))) {
      if (!nula(a)) std::swap(a, b);
      delete b;
      return a;
    }
    if (op == "+" && nula(a)) {
      delete a;
      return b;
    }
    if ((op == "+" || op == "-") && nula(b)) {
      delete b;
      return a;
    }
    Cvor* n = new Cvor();
    n->vrsta = c->vrsta;
    n->djeca = {a, b};
    return n;
  }

 private:
  // Whether the subtree has a finite value at every point.
  bool konacan(const Cvor* c) {
    if (evaluator.Parse(c->ToStr()) != -1) return false;
    evaluator.EvalSve(xs.data(), xs.size(), vrijednosti.data(), greske.data());
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (greske[i] != 0 || !std::isfinite(vrijednosti[i])) return false;
    return true;
  }

  Evaluator evaluator;
  std::vector<double> xs, vrijednosti;
  std::vector<int> greske;
};

// The largest quotient of the sample by magnitude.
double velicinaUzorka() {
  double v = 0;
  for (const Tocka& t : uzorak) v = std::max(v, std::fabs(t.y));
  return v;
}

// The number a whole text writes, if it is one.
std::optional<double> broj(const std::string& tekst) {
  char* kraj = nullptr;
  const double c = std::strtod(tekst.c_str(), &kraj);
  if (tekst.empty() || kraj != tekst.c_str() + tekst.size()) return std::nullopt;
  return c;
}

// A tree's text "(c)+(B)" with a number c: B, written as it was, where c
// is noise beside the sample; a rewriting by the algebra would evaluate a
// formula of cancelling terms in another order and change its score more
// than c does.
std::optional<std::string> bezKonstanteStabla(const std::string& t) {
  if (t.size() < 6 || t[0] != '(') return std::nullopt;
  const std::size_t z = t.find(")+(");
  if (z == std::string::npos || t.back() != ')') return std::nullopt;
  const std::optional<double> c = broj(t.substr(1, z - 1));
  if (!c || !(std::fabs(*c) <= UDIO_SUMA * velicinaUzorka())) return std::nullopt;
  int dubina = 0;
  const std::string ostatak = t.substr(z + 3, t.size() - z - 4);
  for (char ch : ostatak) {
    dubina += ch == '(' ? 1 : ch == ')' ? -1 : 0;
    if (dubina < 0) return std::nullopt;
  }
  if (dubina != 0) return std::nullopt;
  return ostatak;
}

}  // namespace

Cvor* BezNultihClanova(const Cvor* korijen) { return Cistac().ocisti(korijen); }

bool OcistiTekst(std::string& tekst, Kazne& kazne) {
  const std::vector<double> xs = tockeBodovanja();
  auto stoji = [&](const Kazne& d) {
    return kazne.srednje <= PragSrednjih
               ? ZapisDrziRazinu(d.srednje, kazne.srednje)
               : d.srednje <= kazne.srednje + GUBITAK_CISCENJA * std::fabs(kazne.srednje);
  };
  if (std::optional<std::string> b = bezKonstanteStabla(tekst)) {
    const Kazne d = KazneTeksta(*b);
    if (stoji(d)) {
      tekst = std::move(*b);
      kazne = d;
      return true;
    }
  }
  // Where a small term that shapes the fit goes with the noise and costs
  // the score, the rounding noise alone may still go.
  for (double udio : {UDIO_SUMA, UDIO_ZAOKRUZIVANJA}) {
    std::optional<std::string> s = BezSitnihClanova(tekst, xs, udio);
    if (!s || *s == tekst) continue;
    const Kazne d = KazneTeksta(*s);
    if (!stoji(d)) continue;
    tekst = std::move(*s);
    kazne = d;
    return true;
  }
  return false;
}

bool KonstantaBlizuNule(const std::string& tekst) {
  const std::optional<double> c = broj(tekst);
  if (!c || !std::isfinite(*c)) return false;
  const double velicina = velicinaUzorka();
  return velicina > 0 && std::fabs(*c) <= UDIO_SUMA * velicina;
}
