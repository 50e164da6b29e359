// Benchmark of tuning the result's constants: the time the row "Dotjerano"
// adds to the end of a search, on the largest trees depth 12 allows.
//
// The trees are full(12) over binary operators, 8191 nodes, with 99 of
// their 4096 leaves constants (one fewer than the sample has points, the
// most that is tuned) and the rest x, against the derivative sample of
// x^3+x^2+x on [-1, 1]. `Prilagodi` is the tuning alone, bounded by its
// budget of evaluations; `Dotjeraj` the whole row (tuning, simplifying,
// scoring the writings). Besides the mean each reports the slowest single
// tree ("najsporiji_ms") and the evaluations made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/stanje.h"
#include "platform/generator.h"
#include "report/dotjerivanje.h"
#include "tree/cvor.h"
#include "tree/vrsta_cvora.h"

namespace {

constexpr unsigned SJEME = 2024;
constexpr int BROJ_STABALA = 10;
constexpr int BROJ_KONSTANTI = 99;

void pripremi(const std::vector<const char*>& imena) {
  sviOperatori.clear();
  operatori.clear();
  konstante.clear();
  napuniTabliceVrsta();
  for (const char* ime : imena)
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == ime) operatori.push_back(v);
  DonjaGranica = -1;
  GornjaGranica = 1;
  parsiraj("x^3+x^2+x");
  // The constants the trees share, drawn as the search draws them.
  posijaj(SJEME);
  while (konstante.size() < BROJ_KONSTANTI + 1) rndKonst();
}

std::vector<Cvor*> listovi(Cvor* c) {
  std::vector<Cvor*> l;
  std::vector<Cvor*> stog{c};
  while (!stog.empty()) {
    Cvor* n = stog.back();
    stog.pop_back();
    if (n->djeca.empty()) l.push_back(n);
    for (Cvor* d : n->djeca) stog.push_back(d);
  }
  return l;
}

// A full(12) tree with BROJ_KONSTANTI constants spread over its leaves.
Cvor* stablo() {
  Cvor* c = full(MAKS_DUBINA);
  std::vector<Cvor*> l = listovi(c);
  const std::size_t svaki = std::max<std::size_t>(1, l.size() / BROJ_KONSTANTI);
  std::size_t k = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    l[i]->vrsta = &konstante[0];
    if (i % svaki == 0 && k < BROJ_KONSTANTI) l[i]->vrsta = &konstante[1 + k++];
  }
  return c;
}

int cvorova(const Cvor* c) {
  int n = 1;
  for (const Cvor* d : c->djeca) n += cvorova(d);
  return n;
}

template <typename Posao>
void mjeri(benchmark::State& state, const std::vector<Cvor*>& stabla, Posao posao) {
  double najsporiji = 0;
  long evaluacija = 0;
  for (auto _ : state) {
    for (Cvor* c : stabla) {
      auto t0 = std::chrono::steady_clock::now();
      evaluacija += posao(c);
      std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - t0;
      najsporiji = std::max(najsporiji, t.count());
    }
  }
  state.counters["najsporiji_ms"] = najsporiji;
  state.counters["evaluacija"] =
      static_cast<double>(evaluacija) / static_cast<double>(state.iterations() * stabla.size());
  state.counters["cvorova"] = cvorova(stabla[0]);
  state.SetItemsProcessed(state.iterations() * stabla.size());
}

std::vector<Cvor*> stabla(const std::vector<const char*>& imena) {
  pripremi(imena);
  std::vector<Cvor*> s;
  for (int i = 0; i < BROJ_STABALA; ++i) s.push_back(stablo());
  return s;
}

void BM_Prilagodi(benchmark::State& state, std::vector<const char*> imena) {
  std::vector<Cvor*> s = stabla(imena);
  mjeri(state, s, [](Cvor* c) {
    long evaluacija = 0;
    const Predlozak p(c);
    benchmark::DoNotOptimize(PrilagodiKonstante(
        p, BudzetDotjerivanja(static_cast<std::size_t>(cvorova(c))), &evaluacija));
    return evaluacija;
  });
  for (Cvor* c : s) delete c;
}

void BM_Dotjeraj(benchmark::State& state, std::vector<const char*> imena) {
  std::vector<Cvor*> s = stabla(imena);
  std::vector<double> dobrote;
  for (Cvor* c : s) dobrote.push_back(Jedinka(new Cvor(c)).dobrota);
  std::size_t i = 0;
  int redaka = 0;
  mjeri(state, s, [&](Cvor* c) {
    std::optional<Dotjerano> d = Dotjeraj(c, dobrote[i++ % s.size()]);
    redaka += d.has_value();
    return 0L;
  });
  state.counters["s_retkom"] =
      static_cast<double>(redaka) / static_cast<double>(state.iterations() * s.size());
  for (Cvor* c : s) delete c;
}

BENCHMARK_CAPTURE(BM_Prilagodi, plus_minus_puta_kroz, std::vector<const char*>{"+", "-", "*", "/"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Prilagodi, plus_puta, std::vector<const char*>{"+", "*"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Prilagodi, potencija_puta, std::vector<const char*>{"^", "*"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Prilagodi, svih_devet,
                  std::vector<const char*>{"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Dotjeraj, plus_minus_puta_kroz, std::vector<const char*>{"+", "-", "*", "/"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Dotjeraj, plus_puta, std::vector<const char*>{"+", "*"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
