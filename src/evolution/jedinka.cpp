#include "evolution/jedinka.h"

#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/kazna.h"
#include "evolution/pamcenje_dobrota.h"
#include "evolution/pozivi_stabla.h"
#include "evolution/tocka.h"
#include "nagibar/stanje.h"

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

  const double suma = ZbrojKazni(uzorak, vrijednosti.data(), greske.data());
  dobrota = suma;
  if (pamti) pamcenje.zapamti(pozivi, suma);
}
