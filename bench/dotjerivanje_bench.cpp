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
//
// With `--pretrage N` it runs instead N whole eight-run searches (real
// clock, seeds 1 to N) on every problem of bench/problemi and examples/,
// six at a time, each in a child process that tunes its result as the
// program does, and tabulates how often the row appears and what it gains.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/program.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "report/dotjerivanje.h"
#include "report/fronta_izlaz.h"
#include "report/ispis.h"
#include "stanje/stanje.h"
#include "tablice.h"
#include "tree/cvor.h"
#include "tree/vrsta_cvora.h"

namespace {

constexpr unsigned SJEME = 2024;
constexpr int BROJ_STABALA = 10;
constexpr int BROJ_KONSTANTI = 99;

void pripremi(const std::vector<const char*>& imena) {
  pripremiTablice(imena);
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
  int redaka = 0;
  mjeri(state, s, [&](Cvor* c) {
    std::optional<Dotjerano> d = Dotjeraj(c);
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

// The end's work on a front of the largest trees: BROJ_CLANOVA members, the
// full(12) trees above with 0, 1, 2, ... of their lowest operators cut to a
// leaf (8191, 8189, ... nodes), each given the fitness of its own tree and
// offered as if each size bought accuracy; and a front of full(d) trees for
// d from 1 to 12 (3 to 8191 nodes). Reports the slowest front.
constexpr int BROJ_CLANOVA = 40;

std::vector<Fronta::Clan> clanovi(const std::vector<Cvor*>& stabla) {
  std::vector<Fronta::Clan> c;
  for (Cvor* s : stabla)
    c.push_back({static_cast<std::size_t>(cvorova(s)), Jedinka(new Cvor(s)).dobrota, s});
  std::sort(c.begin(), c.end(), [](const Fronta::Clan& a, const Fronta::Clan& b) {
    return a.cvorova < b.cvorova;
  });
  // The work depends on the trees, not on their order of fitness: each
  // larger one is taken as a little better, so that every one is a member.
  for (std::size_t i = 1; i < c.size(); ++i)
    c[i].dobrota = std::min(c[i].dobrota, c[i - 1].dobrota * 0.9);
  return c;
}

void BM_Fronta(benchmark::State& state, std::vector<const char*> imena, bool najvece) {
  pripremi(imena);
  std::vector<Cvor*> s;
  if (najvece) {
    Cvor* izvor = stablo();
    for (int k = 0; k < BROJ_CLANOVA; ++k) {
      Cvor* c = new Cvor(izvor);
      // Cuts the k lowest operators (those whose operands are leaves) to a leaf.
      std::vector<Cvor*> stog{c};
      int rezano = 0;
      while (!stog.empty() && rezano < k) {
        Cvor* n = stog.back();
        stog.pop_back();
        if (!n->djeca.empty() && n->djeca[0]->djeca.empty()) {
          n->obrisiDjecu();
          n->vrsta = &konstante[0];
          ++rezano;
          continue;
        }
        for (Cvor* d : n->djeca) stog.push_back(d);
      }
      s.push_back(c);
    }
    delete izvor;
  } else {
    for (int d = 1; d <= MAKS_DUBINA; ++d) s.push_back(full(d));
  }
  const std::vector<Fronta::Clan> c = clanovi(s);
  double najsporiji = 0;
  std::size_t redaka = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    redaka = RedoviFronte(c).size();
    std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - t0;
    najsporiji = std::max(najsporiji, t.count());
  }
  state.counters["najsporiji_ms"] = najsporiji;
  state.counters["redaka"] = static_cast<double>(redaka);
  state.counters["clanova"] = static_cast<double>(c.size());
  for (Cvor* t : s) delete t;
}

BENCHMARK_CAPTURE(BM_Fronta, najvece_plus_minus_puta_kroz,
                  std::vector<const char*>{"+", "-", "*", "/"}, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Fronta, najvece_svih_devet,
                  std::vector<const char*>{"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"},
                  true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Fronta, dubine_plus_minus_puta_kroz,
                  std::vector<const char*>{"+", "-", "*", "/"}, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

class TihaKonzola final : public Konzola {
 public:
  void pisi(std::string_view) override {}
};

// The child: the problem in directory `put`, searched as Pokreni does with
// seed `sjeme`, then tuned. Prints the search's fitness, whether the row is
// shown, its Kazna, the milliseconds the row took, the nodes and constants.
int pretrazi(const char* put, unsigned sjeme) {
  napuniTabliceVrsta();
  std::filesystem::current_path(put);
  std::string poruka;
  if (!ProcitajUlaz(poruka)) {
    std::fprintf(stderr, "%s: %s", put, poruka.c_str());
    return 1;
  }
  TihaKonzola konzola;
  postaviKonzolu(&konzola);
  PrikazNaZaslonu zaslon;  // as Pokreni draws
  postaviPrikaz(&zaslon);
  posijaj(sjeme);
  Jedinka* najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA; ++pokretanje) Evolucija(najbolja);
  auto t0 = std::chrono::steady_clock::now();
  std::optional<Dotjerano> d = Dotjeraj(najbolja->korijen);
  std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - t0;
  const Predlozak p(najbolja->korijen);
  std::printf("%.17g %d %.17g %.3f %d %zu\n", najbolja->dobrota, d.has_value(),
              d ? d->kazna : najbolja->dobrota, t.count(), cvorova(najbolja->korijen),
              p.konstante.size());
  postaviPrikaz(nullptr);
  postaviKonzolu(nullptr);
  return 0;
}

struct Ishod {
  double dobrota, kazna, ms;
  int prikazan, cvorova;
  std::size_t konstanti;
};

double medijan(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The parent: every problem N times, six children at a time.
int pretrage(const std::string& program, int n) {
  std::vector<std::pair<std::string, std::string>> problemi;  // name, directory
  for (const char* korijen : {NAGIBAR_PROBLEMI, NAGIBAR_PRIMJERI})
    for (const auto& d : std::filesystem::directory_iterator(korijen))
      problemi.emplace_back(
          std::filesystem::path(korijen).filename().string() + "/" + d.path().filename().string(),
          d.path().string());
  std::sort(problemi.begin(), problemi.end());
  std::vector<std::pair<std::size_t, int>> poslovi;
  for (int s = 1; s <= n; ++s)
    for (std::size_t i = 0; i < problemi.size(); ++i) poslovi.emplace_back(i, s);
  std::map<std::string, std::vector<Ishod>> ishodi;
  std::mutex zastita;
  std::atomic<std::size_t> sljedeci{0};
  auto radnik = [&] {
    for (std::size_t k; (k = sljedeci++) < poslovi.size();) {
      const auto& [i, sjeme] = poslovi[k];
      const std::string naredba =
          "'" + program + "' --pretraga '" + problemi[i].second + "' " + std::to_string(sjeme);
      std::FILE* f = popen(naredba.c_str(), "r");
      if (!f) continue;
      Ishod r{};
      const bool ok = std::fscanf(f, "%lf %d %lf %lf %d %zu", &r.dobrota, &r.prikazan, &r.kazna,
                                  &r.ms, &r.cvorova, &r.konstanti) == 6;
      if (pclose(f) == 0 && ok) {
        std::lock_guard<std::mutex> z(zastita);
        ishodi[problemi[i].first].push_back(r);
      }
    }
  };
  std::vector<std::thread> radnici;
  for (int i = 0; i < 6; ++i) radnici.emplace_back(radnik);
  for (std::thread& t : radnici) t.join();

  // Before: the search's fitness; after: the row's Kazna where it is shown,
  // else the search's; the ratios are after over before, for the rows shown.
  std::printf("%-22s %5s %5s %13s %13s %13s %10s %7s\n", "problem", "runs", "rows", "median before",
              "median after", "median ratio", "best ratio", "max ms");
  for (const auto& [ime, v] : ishodi) {
    std::vector<double> prije, poslije, dobitak;
    double najbolji = 1, najsporiji = 0;
    int redaka = 0;
    for (const Ishod& r : v) {
      prije.push_back(r.dobrota);
      poslije.push_back(r.kazna);
      najsporiji = std::max(najsporiji, r.ms);
      if (!r.prikazan) continue;
      ++redaka;
      dobitak.push_back(r.kazna / r.dobrota);
      najbolji = std::min(najbolji, r.kazna / r.dobrota);
    }
    std::printf("%-22s %5zu %5d %13.3g %13.3g %13s %10s %7.1f\n", ime.c_str(), v.size(), redaka,
                medijan(prije), medijan(poslije),
                redaka ? formatiraj("%.3g", medijan(dobitak)).c_str() : "-",
                redaka ? formatiraj("%.3g", najbolji).c_str() : "-", najsporiji);
    for (const Ishod& r : v)
      std::printf("    %.6g -> %.6g%s, %d nodes, %zu constants, %.1f ms\n", r.dobrota, r.kazna,
                  r.prikazan ? "" : " (no row)", r.cvorova, r.konstanti, r.ms);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pretraga") == 0)
    return pretrazi(argv[2], static_cast<unsigned>(std::atoi(argv[3])));
  if (argc == 3 && std::strcmp(argv[1], "--pretrage") == 0)
    return pretrage(std::filesystem::canonical("/proc/self/exe").string(), std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
