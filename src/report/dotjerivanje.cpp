#include "report/dotjerivanje.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "evolution/kazna.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "prilagodba/najmanji_kvadrati.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

// The shown constants have at least this many significant digits, and at
// most as many as read back to any double exactly.
constexpr int NAJMANJE_ZNAMENAKA = 6;
constexpr int NAJVISE_ZNAMENAKA = 17;
// A writing keeps the gain when it loses at most this share of it: a
// thousandth, so that 1.95*x does not stand for a tuned 2*x.
constexpr double GUBITAK_ZAPISA = 1e-3;
// The budget: nodes times evaluations, which bounds the time an evaluation
// takes (rendering, parsing and evaluating are each linear in the nodes),
// and a ceiling for small trees, which converge long before.
constexpr double RAD_DOTJERIVANJA = 5e5;
constexpr long MAKS_EVALUACIJA = 5000;

bool konstanta(const Cvor* n) { return n->vrsta->brojOperanada == 0 && n->vrsta->naziv == "K"; }

// Renders like Cvor::ToStr, cutting at every constant.
void rastavi(const Cvor* n, Predlozak& p) {
  if (konstanta(n)) {
    p.konstante.push_back(std::strtod(n->vrsta->oblik.c_str(), nullptr));
    p.dijelovi.emplace_back();
    return;
  }
  std::size_t k = 0;
  for (char c : n->vrsta->oblik) {
    if (c == 'O')
      rastavi(n->djeca[k++], p);
    else
      p.dijelovi.back() += c;
  }
}

std::size_t cvorova(const Cvor* n) {
  std::size_t b = 1;
  for (const Cvor* c : n->djeca) b += cvorova(c);
  return b;
}

// A text evaluated at the abscissae of uzorak.
class Racun {
 public:
  Racun() : xs(ApsciseUzorka()) {
    vrijednosti.resize(xs.size());
    greske.resize(xs.size());
  }

  // False when the text does not parse.
  bool izracunaj(const std::string& tekst) {
    if (evaluator.Parse(tekst) != -1) return false;
    evaluator.EvalSve(xs.data(), xs.size(), vrijednosti.data(), greske.data());
    return true;
  }

  double kazna() const { return ZbrojKazni(uzorak, vrijednosti.data(), greske.data()); }

  // Signed roots of the points' costs, value minus sample: their squares
  // sum to the fitness, so least squares minimises the fitness itself.
  // A capped point has no slope, and an error costs the cap.
  void reziduali(std::vector<double>& r) const {
    for (std::size_t i = 0; i < uzorak.size(); ++i) {
      const double k = std::sqrt(KaznaTocke(uzorak[i], vrijednosti[i], greske[i]));
      r[i] = std::copysign(k, OgranicenaVrijednost(vrijednosti[i]) - uzorak[i].y);
      if (!std::isfinite(r[i])) r[i] = std::sqrt(MAKS_KAZNA_TOCKE);
    }
  }

 private:
  Evaluator evaluator;
  std::vector<double> xs, vrijednosti;
  std::vector<int> greske;
};

}  // namespace

Predlozak::Predlozak(const Cvor* korijen) : dijelovi(1) { rastavi(korijen, *this); }

std::string Predlozak::tekst(const std::vector<double>& k, int znamenaka) const {
  std::string t = dijelovi[0];
  for (std::size_t i = 0; i < k.size(); ++i)
    t.append(formatiraj("%.*g", znamenaka, k[i])).append(dijelovi[i + 1]);
  return t;
}

long BudzetDotjerivanja(std::size_t cvorova) {
  const double b = RAD_DOTJERIVANJA / static_cast<double>(std::max<std::size_t>(cvorova, 1));
  return std::max(1L, std::min(MAKS_EVALUACIJA, static_cast<long>(b)));
}

double KaznaTeksta(const std::string& tekst) {
  Racun r;
  return r.izracunaj(tekst) ? r.kazna() : HUGE_VAL;
}

std::optional<Prilagodene> PrilagodiKonstante(const Predlozak& p, long budzet, long* evaluacija) {
  if (evaluacija) *evaluacija = 0;
  if (p.konstante.empty() || p.konstante.size() >= uzorak.size()) return std::nullopt;
  Racun racun;
  std::optional<Prilagodene> najbolje;
  auto f = [&](const std::vector<double>& k, std::vector<double>& r) {
    if (!racun.izracunaj(p.tekst(k))) {
      // Only a constant that is not finite writes what does not parse.
      std::fill(r.begin(), r.end(), std::sqrt(MAKS_KAZNA_TOCKE));
      return;
    }
    racun.reziduali(r);
    const double d = racun.kazna();
    if (!najbolje || d < najbolje->kazna) najbolje = Prilagodene{k, d};
  };
  IshodPrilagodbe ishod =
      Prilagodi(p.konstante, uzorak.size(), f, budzet, [] { return prekidZatrazen != 0; });
  if (evaluacija) *evaluacija = ishod.evaluacija;
  if (ishod.prekinuto) return std::nullopt;
  return najbolje;
}

std::optional<Dotjerano> Dotjeraj(const Cvor* korijen, double dobrota) {
  const double granica = OMJER_POBOLJSANJA * dobrota;
  const Predlozak p(korijen);
  std::optional<Prilagodene> t = PrilagodiKonstante(p, BudzetDotjerivanja(cvorova(korijen)));
  if (!t || !(t->kazna < granica)) return std::nullopt;
  // The constants rounded to z digits before the algebra reads them, so
  // that its exact numbers stay as short as the search's own; the fewest
  // digits that keep the gain, failing that the best writing.
  const double dovoljno = t->kazna + GUBITAK_ZAPISA * (dobrota - t->kazna);
  std::optional<Dotjerano> najbolji;
  for (int z = NAJMANJE_ZNAMENAKA; z <= NAJVISE_ZNAMENAKA; ++z) {
    if (prekidZatrazen) return std::nullopt;
    std::optional<std::string> zapis = SazmiTekst(p.tekst(t->konstante, z), z);
    if (!zapis) continue;
    const double d = KaznaTeksta(*zapis);
    if (d <= dovoljno) return Dotjerano{std::move(*zapis), d};
    if (!najbolji || d < najbolji->kazna) najbolji = Dotjerano{std::move(*zapis), d};
  }
  if (!najbolji || !(najbolji->kazna < granica)) return std::nullopt;
  return najbolji;
}
