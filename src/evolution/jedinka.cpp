#include "evolution/jedinka.h"

#include <cmath>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/pozivi_stabla.h"
#include "evolution/tocka.h"
#include "evolution/vrednovanje.h"
#include "nagibar/stanje.h"

namespace {

// Candidate values are clamped to +-GRANICA_VRIJEDNOSTI before they are compared.
constexpr double GRANICA_VRIJEDNOSTI = 1e9;
// Largest cost of one point; an evaluation error costs as much.
constexpr double MAKS_KAZNA_TOCKE = 1e4;

// The sum of the capped squared differences from uzorak of the candidate's
// values, a point with a nonzero error mark costing as much as the largest.
template <typename Greska>
double zbrojKazni(const double* vrijednosti, const Greska* greske) {
  double suma = 0.0;
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    double v = vrijednosti[i];
    if (std::isnan(v)) v = GRANICA_VRIJEDNOSTI;
    if (v < -GRANICA_VRIJEDNOSTI) v = -GRANICA_VRIJEDNOSTI;
    if (v > GRANICA_VRIJEDNOSTI) v = GRANICA_VRIJEDNOSTI;
    if (uzorak[i].greska != 0) continue;
    if (greske[i] != 0) {
      suma += MAKS_KAZNA_TOCKE;
      continue;
    }
    double d = uzorak[i].y - v;
    double e = d * d;
    if (e > MAKS_KAZNA_TOCKE) e = MAKS_KAZNA_TOCKE;
    suma += e;
  }
  return suma;
}

// The tree's fitness by the evaluator on its call text, for a tree that the
// node-by-node evaluation does not know.
double dobrotaPoPozivima(const Jedinka& j) {
  // One evaluator serves every such fitness: it registers its functions once,
  // and each Parse starts afresh. The buffers are kept between calls.
  static Evaluator evaluator;
  static std::string pozivi;
  static std::vector<double> xs, vrijednosti;
  static std::vector<int> greske;
  if (PoziviStabla(j.korijen, pozivi))
    evaluator.ParsePozive(pozivi);
  else
    evaluator.Parse(j.ToStr());
  const std::size_t n = uzorak.size();
  xs.resize(n);
  vrijednosti.resize(n);
  greske.resize(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = uzorak[i].x;
  evaluator.EvalSve(xs.data(), n, vrijednosti.data(), greske.data());
  return zbrojKazni(vrijednosti.data(), greske.data());
}

}  // namespace

void (*PosmatracDobrote)(const Jedinka* jedinka) = nullptr;

Jedinka::Jedinka() : korijen(rndStablo(MAKS_DUBINA)) { nadiDobrotu(); }

Jedinka::Jedinka(const Jedinka* izvor, bool dijeliVrijednosti)
    : korijen(new Cvor(izvor->korijen, dijeliVrijednosti)), dobrota(izvor->dobrota) {}

Jedinka::Jedinka(Cvor* stablo) : korijen(stablo) { nadiDobrotu(); }

Jedinka::~Jedinka() { delete korijen; }

std::string Jedinka::ToStr() const { return korijen->ToStr(); }

std::string Jedinka::ToGnu() const { return korijen->ToGnu(); }

void Jedinka::nadiDobrotu() {
  VrednovanjeStabla& v = vrednovanjeStabla();
  if (v.vrednuj(korijen, uzorak)) {
    // A tree whose root took stored values is one scored before.
    if (PamcenjeDobrotaUkljuceno() && v.imaDobrotu()) {
      ++v.pogodaka;
      dobrota = v.dobrota();
      return;
    }
    ++v.promasaja;
    if (PosmatracDobrote) PosmatracDobrote(this);
    dobrota = zbrojKazni(v.vrijednosti(), v.greske());
    v.zapamtiDobrotu(dobrota);
    return;
  }
  if (PosmatracDobrote) PosmatracDobrote(this);
  dobrota = dobrotaPoPozivima(*this);
}
