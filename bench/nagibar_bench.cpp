// Benchmarks of the search on the reference problems in bench/problemi.
//
// Per problem, starting from a population that a seeded search has matured:
//  - Korak: search steps per second, KORACI_MJERENJA seeded steps at a time;
//  - Fparser: fparser alone on the call texts that those very steps evaluated
//    (each parsed once and evaluated at every sample point, with the
//    registered functions): the part of a step no work of ours can remove;
//  - Dobrota, DobrotaGranica: nadiDobrotu per second over a corpus of the
//    individuals those steps evaluated, and fparser alone on the same corpus.
// The evaluator's share of a step is Fparser's time over Korak's: the same
// steps, replayed from the same population and seed, the second time with an
// observer that records what each evaluation hands to fparser.
//
// Afterwards each problem gets a child process (this program again) that runs
// a whole eight-run search with a clock advancing a fixed amount per reading,
// chosen so that the runs make as many steps as they would in real time at
// the measured speed, and reports its peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "input/ulaz.h"
#include "nagibar/program.h"
#include "nagibar/stanje.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/sat.h"
#include "tree/vrsta_cvora.h"

namespace {

const char* const PROBLEMI[] = {"kvadrat", "sinus", "polinom", "eksp_sinus"};

// The search that matures the population the timed steps start from.
constexpr unsigned SJEME_ZRENJA = 12345;
constexpr int KORACI_ZRENJA = 100000;
// The timed steps.
constexpr unsigned SJEME_KORAKA = 54321;
constexpr int KORACI_MJERENJA = 10000;
// Every this many evaluations of the timed steps one joins the corpus.
constexpr int SVAKI_U_KORPUS = 4;
// Timed iterations of each benchmark; the fastest counts.
constexpr int PONAVLJANJA = 3;
// The eight-run search measured for memory.
constexpr unsigned SJEME_PRETRAGE = 12345;
// Clock readings per step of a run: two at the loop head, one for the display
// timer (an improvement reads twice instead).
constexpr double CITANJA_PO_KORAKU = 3;
// The heap in use is sampled at every this many clock readings.
constexpr long CITANJA_PO_UZORKU_HEAPA = 1024;

class TihaKonzola final : public Konzola {
 public:
  void pisi(std::string_view) override {}
};

// A clock that advances a fixed amount per reading and samples the heap.
class KoracniSat final : public Sat {
 public:
  explicit KoracniSat(double tikovaPoCitanju) : korak(tikovaPoCitanju) {}
  double citaj() override {
    if (++citanja % CITANJA_PO_UZORKU_HEAPA == 0) uzorkujHeap();
    vrijeme += korak;
    return vrijeme;
  }
  void uzorkujHeap() {
    struct mallinfo2 m = mallinfo2();
    vrhunacHeapa = std::max(vrhunacHeapa, m.uordblks + m.hblkhd);
  }

  double korak;
  double vrijeme = 0;
  long citanja = 0;
  std::size_t vrhunacHeapa = 0;
};

// Loads a problem's operatori and ulaz as the program does, into fresh tables.
void ucitaj(const std::string& ime) {
  sviOperatori.clear();
  operatori.clear();
  konstante.clear();
  uzorak.clear();
  napuniTabliceVrsta();
  const std::filesystem::path prije = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(NAGIBAR_PROBLEMI) / ime);
  std::string poruka;
  const bool ucitano = ProcitajUlaz(poruka);
  std::filesystem::current_path(prije);
  if (!ucitano) {
    std::fprintf(stderr, "%s: %s", ime.c_str(), poruka.c_str());
    std::exit(1);
  }
}

template <typename F>
double izmjeri(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// fparser alone: each call text parsed once and evaluated at every sample point.
double samoFparser(Evaluator& evaluator, const std::vector<std::string>& pozivi) {
  double zbroj = 0;
  int greske = 0;
  const double t = izmjeri([&] {
    for (const std::string& p : pozivi) {
      evaluator.ParsePozive(p);
      for (const Tocka& tocka : uzorak) {
        zbroj += evaluator.Eval(tocka.x);
        greske += evaluator.EvalError();
      }
    }
  });
  benchmark::DoNotOptimize(zbroj);
  benchmark::DoNotOptimize(greske);
  return t;
}

struct Rezultat {
  double korak = 0;    // seconds for KORACI_MJERENJA steps
  double fparser = 0;  // seconds of fparser alone on those steps' call texts
  double dobrota = 0;  // seconds of nadiDobrotu over the corpus
  double granica = 0;  // seconds of fparser alone on the corpus
  std::size_t evaluacijaKoraka = 0;
  std::size_t velicinaKorpusa = 0;
};
std::map<std::string, Rezultat> rezultati;

// The state of the problem whose benchmarks are running. Trees point into the
// kind tables, which only one problem can fill at a time.
struct Priprema {
  std::string ime;
  Populacija* zrela = nullptr;  // the matured population
  Populacija* radna = nullptr;  // the copy that the timed steps change
  std::vector<std::string> poziviKoraka;  // what the timed steps handed to fparser
  std::vector<Jedinka*> korpus;
  std::vector<std::string> poziviKorpusa;
  std::string najboljaNakon;  // the best after the timed steps, to check each replay

  void oslobodi() {
    delete zrela;
    delete radna;
    for (Jedinka* j : korpus) delete j;
    *this = Priprema();
  }
};
Priprema priprema;

// Puts copies of the matured members into the working population and seeds
// the generator: every replay then makes the same steps.
void obnovi() {
  for (std::size_t i = 0; i < priprema.radna->jedinke.size(); ++i) {
    delete priprema.radna->jedinke[i];
    priprema.radna->jedinke[i] = new Jedinka(priprema.zrela->jedinke[i]);
  }
  posijaj(SJEME_KORAKA);
}

Jedinka* koraci() {
  Jedinka* b = nullptr;
  for (int i = 0; i < KORACI_MJERENJA; ++i) b = Korak(*priprema.radna);
  return b;
}

Prevoditelj prevoditeljSnimanja;
long snimljenih = 0;

// Records what the evaluator hands fparser for this individual: the
// translation of its evaluator form.
void snimi(const Jedinka* j) {
  std::string pozivi;
  prevoditeljSnimanja.uPozive(j->ToStr(), pozivi);
  if (snimljenih++ % SVAKI_U_KORPUS == 0) {
    priprema.korpus.push_back(new Jedinka(j));
    priprema.poziviKorpusa.push_back(pozivi);
  }
  priprema.poziviKoraka.push_back(std::move(pozivi));
}

void pripremi(const std::string& ime) {
  if (priprema.ime == ime) return;
  priprema.oslobodi();
  ucitaj(ime);
  priprema.ime = ime;
  posijaj(SJEME_ZRENJA);
  priprema.zrela = new Populacija();
  for (int i = 0; i < KORACI_ZRENJA; ++i) Korak(*priprema.zrela);
  // A real search fills the pool of constants while it builds its first
  // population; full, the pool stays the same during every replay.
  while (konstante.size() < MAKS_KONSTANTI) rndKonst();
  priprema.radna = new Populacija();

  obnovi();
  snimljenih = 0;
  PosmatracDobrote = snimi;
  priprema.najboljaNakon = koraci()->ToStr();
  PosmatracDobrote = nullptr;
  rezultati[ime].evaluacijaKoraka = priprema.poziviKoraka.size();
  rezultati[ime].velicinaKorpusa = priprema.korpus.size();
}

void zabiljezi(benchmark::State& state, double& najbolje, double t) {
  state.SetIterationTime(t);
  najbolje = std::min(najbolje, t);
}

void BM_Korak(benchmark::State& state, const char* ime) {
  pripremi(ime);
  double najbolje = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    obnovi();
    Jedinka* b = nullptr;
    const double t = izmjeri([&] { b = koraci(); });
    if (b->ToStr() != priprema.najboljaNakon) {
      state.SkipWithError("a replay of the seeded steps went differently");
      break;
    }
    zabiljezi(state, najbolje, t);
  }
  state.SetItemsProcessed(state.iterations() * KORACI_MJERENJA);
  rezultati[ime].korak = najbolje;
}

void BM_Fparser(benchmark::State& state, const char* ime) {
  pripremi(ime);
  Evaluator evaluator;
  double najbolje = std::numeric_limits<double>::infinity();
  for (auto _ : state) zabiljezi(state, najbolje, samoFparser(evaluator, priprema.poziviKoraka));
  state.SetItemsProcessed(state.iterations() * priprema.poziviKoraka.size());
  rezultati[ime].fparser = najbolje;
}

void BM_Dobrota(benchmark::State& state, const char* ime) {
  pripremi(ime);
  double najbolje = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    double zbroj = 0;
    const double t = izmjeri([&] {
      for (Jedinka* j : priprema.korpus) {
        j->nadiDobrotu();
        zbroj += j->dobrota;
      }
    });
    benchmark::DoNotOptimize(zbroj);
    zabiljezi(state, najbolje, t);
  }
  state.SetItemsProcessed(state.iterations() * priprema.korpus.size());
  rezultati[ime].dobrota = najbolje;
}

void BM_DobrotaGranica(benchmark::State& state, const char* ime) {
  pripremi(ime);
  Evaluator evaluator;
  double najbolje = std::numeric_limits<double>::infinity();
  for (auto _ : state) zabiljezi(state, najbolje, samoFparser(evaluator, priprema.poziviKorpusa));
  state.SetItemsProcessed(state.iterations() * priprema.poziviKorpusa.size());
  rezultati[ime].granica = najbolje;
}

// What a child process reports about its eight-run search.
struct Pamcenje {
  long vrhunacRssKb = 0;
  std::size_t vrhunacHeapa = 0;
  long evaluacija = 0;
  double sekundi = 0;
  std::size_t poboljsanja = 0;
  bool uspjelo = false;
};

long evaluacijaPretrage = 0;
void brojiEvaluaciju(const Jedinka*) { ++evaluacijaPretrage; }

// The child: a whole search as Pokreni makes it, without input and output
// files, its clock advancing `tikovaPoCitanju` per reading.
int pretrazi(const std::string& ime, double tikovaPoCitanju) {
  ucitaj(ime);
  TihaKonzola konzola;
  postaviKonzolu(&konzola);
  KoracniSat sat(tikovaPoCitanju);
  postaviSat(&sat);
  PosmatracDobrote = brojiEvaluaciju;
  posijaj(SJEME_PRETRAGE);
  Jedinka* najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA; ++pokretanje) Evolucija(najbolja);
  sat.uzorkujHeap();
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  std::printf("%ld %zu %ld %.17g %zu\n", r.ru_maxrss, sat.vrhunacHeapa, evaluacijaPretrage,
              sat.vrijeme / TIKOVA_U_SEKUNDI, MeduRezultati.size());
  delete najbolja;
  postaviSat(nullptr);
  postaviKonzolu(nullptr);
  return 0;
}

// Starts one child per problem whose steps were timed, all at once, and
// collects what they report.
std::map<std::string, Pamcenje> izmjeriPamcenje(const std::string& program) {
  std::map<std::string, std::FILE*> djeca;
  for (const auto& [ime, r] : rezultati) {
    if (r.korak <= 0) continue;
    const double koraka = KORACI_MJERENJA / r.korak;
    const double tikovaPoCitanju = TIKOVA_U_SEKUNDI / (koraka * CITANJA_PO_KORAKU);
    const std::string naredba =
        "'" + program + "' --pretraga " + ime + " " + std::to_string(tikovaPoCitanju);
    djeca[ime] = popen(naredba.c_str(), "r");
  }
  std::map<std::string, Pamcenje> p;
  for (auto& [ime, f] : djeca) {
    if (!f) continue;
    Pamcenje m;
    m.uspjelo = std::fscanf(f, "%ld %zu %ld %lf %zu", &m.vrhunacRssKb, &m.vrhunacHeapa,
                            &m.evaluacija, &m.sekundi, &m.poboljsanja) == 5;
    m.uspjelo = pclose(f) == 0 && m.uspjelo;
    p[ime] = m;
  }
  return p;
}

void ispisiSazetak(const std::map<std::string, Pamcenje>& pamcenje) {
  std::printf("\n%-11s %10s %10s %12s %8s %10s %10s %12s\n", "problem", "steps/s", "evals/s",
              "limit ev/s", "share", "peak RSS", "peak heap", "search steps");
  for (const char* ime : PROBLEMI) {
    auto it = rezultati.find(ime);
    if (it == rezultati.end()) continue;
    const Rezultat& r = it->second;
    auto na = [](double kolicina, double t) { return t > 0 ? kolicina / t : 0.0; };
    std::printf("%-11s %10.0f %10.0f %12.0f %7.1f%%", ime, na(KORACI_MJERENJA, r.korak),
                na(r.velicinaKorpusa, r.dobrota), na(r.velicinaKorpusa, r.granica),
                r.korak > 0 && r.fparser > 0 ? 100 * r.fparser / r.korak : 0.0);
    auto m = pamcenje.find(ime);
    if (m != pamcenje.end() && m->second.uspjelo) {
      // Each step makes one evaluation, and mutation another one in twenty.
      std::printf(" %7.1f MB %7.1f MB %12.0f", m->second.vrhunacRssKb / 1024.0,
                  m->second.vrhunacHeapa / 1048576.0, m->second.evaluacija / 1.05);
    }
    std::printf("\n");
  }
}

// For a profiler: the maturing search alone, `koraka` steps of it.
int samoKoraci(const std::string& ime, int koraka) {
  ucitaj(ime);
  posijaj(SJEME_ZRENJA);
  Populacija populacija;
  Jedinka* b = nullptr;
  for (int i = 0; i < koraka; ++i) b = Korak(populacija);
  std::printf("%s: best after %d steps %.17g\n", ime.c_str(), koraka, b ? b->dobrota : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pretraga") == 0)
    return pretrazi(argv[2], std::atof(argv[3]));
  if (argc == 4 && std::strcmp(argv[1], "--koraci") == 0) return samoKoraci(argv[2], std::atoi(argv[3]));
  // For profiling the steps alone: no eight-run searches afterwards.
  bool pamcenje = true;
  if (argc > 1 && std::strcmp(argv[argc - 1], "--bez_pamcenja") == 0) {
    pamcenje = false;
    --argc;
  }

  TihaKonzola konzola;
  postaviKonzolu(&konzola);
  for (const char* ime : PROBLEMI) {
    benchmark::RegisterBenchmark((std::string("Korak/") + ime).c_str(), BM_Korak, ime)
        ->UseManualTime()->Iterations(PONAVLJANJA)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Fparser/") + ime).c_str(), BM_Fparser, ime)
        ->UseManualTime()->Iterations(PONAVLJANJA)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Dobrota/") + ime).c_str(), BM_Dobrota, ime)
        ->UseManualTime()->Iterations(PONAVLJANJA)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("DobrotaGranica/") + ime).c_str(),
                                 BM_DobrotaGranica, ime)
        ->UseManualTime()->Iterations(PONAVLJANJA)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  priprema.oslobodi();

  if (pamcenje) {
    std::fprintf(stderr, "\nRunning an eight-run search per problem for its peak memory "
                         "(as long as the real searches, up to about 5.5 minutes)...\n");
    ispisiSazetak(izmjeriPamcenje(std::filesystem::read_symlink("/proc/self/exe").string()));
  } else {
    ispisiSazetak({});
  }
  postaviKonzolu(nullptr);
  return 0;
}
