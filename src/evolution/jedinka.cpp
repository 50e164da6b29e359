#include "evolution/jedinka.h"

#include <cmath>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/pamcenje_dobrota.h"
#include "evolution/pozivi_stabla.h"
#include "evolution/tocka.h"
#include "nagibar/stanje.h"

namespace {

// Candidate values are clamped to +-GRANICA_VRIJEDNOSTI before they are compared.
constexpr double GRANICA_VRIJEDNOSTI = 1e9;
// Largest cost of one point; an evaluation error costs as much.
constexpr double MAKS_KAZNA_TOCKE = 1e4;

}  // namespace

void (*PosmatracDobrote)(const Jedinka* jedinka) = nullptr;

Jedinka::Jedinka() : korijen(rndStablo(MAKS_DUBINA)) { nadiDobrotu(); }

Jedinka::Jedinka(const Jedinka* izvor) : korijen(new Cvor(izvor->korijen)), dobrota(izvor->dobrota) {}

Jedinka::Jedinka(Cvor* stablo) : korijen(stablo) { nadiDobrotu(); }

Jedinka::~Jedinka() { delete korijen; }

std::string Jedinka::ToStr() const { return korijen->ToStr(); }

std::string Jedinka::ToGnu() const { return korijen->ToGnu(); }

void Jedinka::nadiDobrotu() {
  // One evaluator serves every fitness: it registers its functions once, and
  // each Parse starts afresh. The call text is written straight from the
  // tree; the buffers are kept between calls.
  static Evaluator evaluator;
  static std::string pozivi;
  static std::vector<double> xs, vrijednosti;
  static std::vector<int> greske;
  const bool izravno = PoziviStabla(korijen, pozivi);
  PamcenjeDobrota& pamcenje = pamcenjeDobrota();
  const bool pamti = izravno && PamcenjeDobrotaUkljuceno();
  if (pamti && pamcenje.nadi(pozivi, uzorak, dobrota)) return;
  if (PosmatracDobrote) PosmatracDobrote(this);
  if (izravno)
    evaluator.ParsePozive(pozivi);
  else
    evaluator.Parse(ToStr());
  const std::size_t n = uzorak.size();
  xs.resize(n);
  vrijednosti.resize(n);
  greske.resize(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = uzorak[i].x;
  evaluator.EvalSve(xs.data(), n, vrijednosti.data(), greske.data());

  double suma = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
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
  dobrota = suma;
  if (pamti) pamcenje.zapamti(pozivi, suma);
}
