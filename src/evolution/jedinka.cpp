#include "evolution/jedinka.h"

#include <cmath>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/tocka.h"
#include "nagibar/stanje.h"

namespace {

// Candidate values are clamped to +-GRANICA_VRIJEDNOSTI before they are compared.
constexpr double GRANICA_VRIJEDNOSTI = 1e9;
// Largest cost of one point; an evaluation error costs as much.
constexpr double MAKS_KAZNA_TOCKE = 1e4;

}  // namespace

Jedinka::Jedinka() : korijen(rndStablo(MAKS_DUBINA)) { nadiDobrotu(); }

Jedinka::Jedinka(const Jedinka* izvor) : korijen(new Cvor(izvor->korijen)), dobrota(izvor->dobrota) {}

Jedinka::Jedinka(Cvor* stablo) : korijen(stablo) { nadiDobrotu(); }

Jedinka::~Jedinka() { delete korijen; }

std::string Jedinka::ToStr() const { return korijen->ToStr(); }

std::string Jedinka::ToGnu() const { return korijen->ToGnu(); }

void Jedinka::nadiDobrotu() {
  Evaluator evaluator;
  evaluator.Parse(ToStr());
  std::vector<Tocka> model;
  model.reserve(uzorak.size());
  for (const Tocka& t : uzorak) {
    double v = evaluator.Eval(t.x);
    if (std::isnan(v)) v = GRANICA_VRIJEDNOSTI;
    if (v < -GRANICA_VRIJEDNOSTI) v = -GRANICA_VRIJEDNOSTI;
    if (v > GRANICA_VRIJEDNOSTI) v = GRANICA_VRIJEDNOSTI;
    model.emplace_back(t.x, v, evaluator.EvalError());
  }
  double suma = 0.0;
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    if (uzorak[i].greska != 0) continue;
    if (model[i].greska != 0) {
      suma += MAKS_KAZNA_TOCKE;
      continue;
    }
    double d = uzorak[i].y - model[i].y;
    double e = d * d;
    if (e > MAKS_KAZNA_TOCKE) e = MAKS_KAZNA_TOCKE;
    suma += e;
  }
  dobrota = suma;
}
