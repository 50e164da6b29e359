// Benchmark of the final output's algebra: simplifying a search result and
// comparing it with the exact derivative of f, on the largest trees a search
// can hold (depth 12, thousands of nodes) and on large texts of f.
//
// Each benchmark goes over a fixed, seeded set of inputs; besides the mean
// it reports the slowest single input ("najsporiji_ms"), which is what the
// user waits for at the end of a search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "platform/generator.h"
#include "tablice.h"
#include "tree/cvor.h"
#include "tree/vrsta_cvora.h"

namespace {

constexpr unsigned SJEME = 2024;
constexpr int BROJ_STABALA = 40;

// The abscissae of an ordinary sample: midpoints of 100 steps over [0, 1].
std::vector<double> apscise() {
  std::vector<double> a;
  for (int i = 0; i < 100; ++i) a.push_back((i + 0.5) / 100);
  return a;
}

// Times `posao` on each input in turn; the slowest one becomes a counter.
template <typename Posao>
void mjeri(benchmark::State& state, int brojUlaza, Posao posao) {
  double najsporiji = 0;
  for (auto _ : state) {
    for (int i = 0; i < brojUlaza; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      posao(i);
      std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - t0;
      najsporiji = std::max(najsporiji, t.count());
    }
  }
  state.counters["najsporiji_ms"] = najsporiji;
  state.SetItemsProcessed(state.iterations() * brojUlaza);
}

// Nodes of a tree.
int cvorova(const Cvor* c) {
  int n = 1;
  for (const Cvor* d : c->djeca) n += cvorova(d);
  return n;
}

// Depth-12 trees with the given operators, against the derivative of
// x^3+x^2+x. Either from full(12), every leaf at depth 12 (the most nodes,
// mostly without a finite value once exp and ^ nest), or (`konacna`) from
// rndStablo(12) with at least 50 nodes and finite values at 0.25, 0.5 and
// 0.75, as a search keeps them (of the first 200000 drawn).
void BM_SazmiDubina12(benchmark::State& state, std::vector<const char*> imena, bool konacna) {
  pripremiTablice(imena);
  posijaj(SJEME);
  std::vector<Cvor*> stabla;
  Evaluator evaluator;
  for (int pokusaj = 0; static_cast<int>(stabla.size()) < BROJ_STABALA && pokusaj < 200000;
       ++pokusaj) {
    Cvor* c = konacna ? rndStablo(MAKS_DUBINA) : full(MAKS_DUBINA);
    bool uzmi = !konacna;
    if (konacna && cvorova(c) >= 50 && evaluator.Parse(c->ToStr()) == -1) {
      uzmi = true;
      for (double x : {0.25, 0.5, 0.75}) {
        double y = evaluator.Eval(x);
        uzmi = uzmi && evaluator.EvalError() == 0 && std::isfinite(y);
      }
    }
    if (uzmi)
      stabla.push_back(c);
    else
      delete c;
  }
  const std::string f = "x^3+x^2+x";
  const std::vector<double> a = apscise();
  int prikazano = 0;
  mjeri(state, static_cast<int>(stabla.size()), [&](int i) {
    Sazetak s = SazmiRezultat(stabla[i], f, a);
    prikazano += s.sazeto.has_value();
    benchmark::DoNotOptimize(s);
  });
  state.counters["stabala"] = static_cast<double>(stabla.size());
  state.counters["sa_sazetkom"] = static_cast<double>(prikazano) / state.iterations();
  for (Cvor* c : stabla) delete c;
}

// Large texts of f, each just within the bounds of what is differentiated:
// a polynomial of 166 terms, 99 nested sines, a product of 250 sums.
void BM_DerivacijaVelikeF(benchmark::State& state) {
  std::string zbroj = "x", ugnijezdeno = "x", umnozak = "(x+1)";
  for (int i = 1; i < 166; ++i) {
    const std::string n = std::to_string(i);
    zbroj.append("+").append(n).append("*x^").append(n);
  }
  for (int i = 0; i < 99; ++i) ugnijezdeno = std::string("sin(").append(ugnijezdeno).append(")");
  for (int i = 2; i < 251; ++i) umnozak.append("*(x+").append(std::to_string(i)).append(")");
  const std::vector<std::string> tekstovi = {zbroj, ugnijezdeno, umnozak};
  mjeri(state, static_cast<int>(tekstovi.size()),
        [&](int i) { benchmark::DoNotOptimize(DerivacijaFunkcije(tekstovi[i])); });
}

const std::vector<const char*> SVIH_DEVET = {"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"};

BENCHMARK_CAPTURE(BM_SazmiDubina12, plus_puta, std::vector<const char*>{"+", "*"}, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SazmiDubina12, svih_devet, SVIH_DEVET, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SazmiDubina12, potencija_puta, std::vector<const char*>{"^", "*"}, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SazmiDubina12, plus_puta_konacna, std::vector<const char*>{"+", "*"}, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SazmiDubina12, svih_devet_konacna, SVIH_DEVET, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SazmiDubina12, bez_potencije_konacna,
                  std::vector<const char*>{"+", "-", "*", "/", "sin", "cos", "ln", "exp"}, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DerivacijaVelikeF)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
