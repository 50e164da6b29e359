// Benchmarks of the search on the reference problems in bench/problemi.
//
// Per problem, starting from a population that a seeded search has matured
// (and the fitness memo that search filled):
//  - Korak: search steps per second, KORACI_MJERENJA seeded steps at a time,
//    and in the same iteration fparser alone on the call texts of the trees
//    whose fitness those very steps computed (each parsed once and evaluated
//    at every sample point, with the registered functions): what the same
//    scores would cost with fparser, over the steps' time. The steps are
//    replayed from the same population (sharing its nodes' values), memo and
//    seed each time; a first replay with an observer recorded the trees whose
//    fitness the memo did not answer, and the nodes the steps computed.
//  - KorakBezPamcenja: the same steps with the memo off, every fitness
//    computed: the speed without it.
//  - Dobrota: nadiDobrotu, memo off, per second over a corpus of the
//    individuals those steps evaluated, each tree computed whole (its nodes'
//    values dropped first), and fparser alone on the same corpus.
//
// Afterwards each problem gets a child process (this program again) that runs
// a whole eight-run search with a clock advancing a fixed amount per reading,
// chosen so that the runs make as many steps as they would in real time at
// the measured speed, and reports its peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "evaluator/pozivi.h"
#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "evolution/populacija.h"
#include "input/ulaz.h"
#include "nagibar/opcije.h"
#include "nagibar/pretrage.h"
#include "nagibar/program.h"
#include "ocjena/koeficijenti.h"
#include "ocjena/vrednovanje.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/sat.h"
#include "report/ispis.h"
#include "stanje/stanje.h"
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
// Timed iterations of each benchmark.
constexpr int PONAVLJANJA = 7;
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

// A clock that advances a fixed amount per reading, but never lags behind
// the real time since its start: a run then makes the steps it would make at
// the measured speed, and never lasts longer than a real one. It also
// samples the heap.
class KoracniSat final : public Sat {
 public:
  explicit KoracniSat(double tikovaPoCitanju)
      : korak(tikovaPoCitanju), pocetak(std::chrono::steady_clock::now()) {}
  double citaj() override {
    if (++citanja % CITANJA_PO_UZORKU_HEAPA == 0) uzorkujHeap();
    vrijeme += korak;
    const double stvarno =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - pocetak).count() *
        TIKOVA_U_SEKUNDI;
    if (stvarno > vrijeme) {
      vrijeme = stvarno;
      ++stvarnoIspred;
    }
    return vrijeme;
  }
  void uzorkujHeap() {
    struct mallinfo2 m = mallinfo2();
    vrhunacHeapa = std::max(vrhunacHeapa, m.uordblks + m.hblkhd);
  }

  double korak;
  std::chrono::steady_clock::time_point pocetak;
  double vrijeme = 0;
  long citanja = 0;
  long stvarnoIspred = 0;  // readings at which the real time was ahead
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

double procesorskoVrijeme() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Seconds of this thread's processor time that f takes: the machine's other
// work does not count, only what it does to the caches.
template <typename F>
double izmjeri(F f) {
  const double t0 = procesorskoVrijeme();
  f();
  return procesorskoVrijeme() - t0;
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
  double korak = 0;                  // seconds for KORACI_MJERENJA steps
  double korakBezPamcenja = 0;       // the same, with the memo off
  double fparser = 0;                // seconds of fparser alone on those steps' call texts
  double dobrota = 0;                // seconds of whole-tree nadiDobrotu over the corpus
  double granica = 0;                // seconds of fparser alone on the corpus
  double udio = 0;                   // fparser's share of a step
  std::size_t evaluacijaKoraka = 0;  // evaluations the memo did not answer
  std::size_t pogodakaKoraka = 0;    // and those it answered
  std::size_t velicinaKorpusa = 0;
  long izracunatihKoraka = 0;  // nodes the timed steps computed
};
std::map<std::string, Rezultat> rezultati;

// The state of the problem whose benchmarks are running. Trees point into the
// kind tables, which only one problem can fill at a time.
struct Priprema {
  std::string ime;
  Populacija* zrela = nullptr;            // the matured population
  Populacija* radna = nullptr;            // the copy that the timed steps change
  std::vector<Vrijednosti*> zaliha;       // the memo as the maturing left it
  std::vector<std::string> poziviKoraka;  // what the timed steps handed to fparser
  std::vector<Jedinka*> korpus;
  std::vector<std::string> poziviKorpusa;
  std::string najboljaNakon;  // the best after the timed steps, to check each replay

  void oslobodi() {
    delete zrela;
    delete radna;
    for (Vrijednosti* w : zaliha) w->pusti();
    for (Jedinka* j : korpus) delete j;
    *this = Priprema();
  }
};
Priprema priprema;

// The timed steps score by interval means, from the population that the
// described search matured (rescored so): the same trees as the described
// steps start from.
bool srednjiKoraci = false;
// ... and fit their terms' coefficients.
bool linearniKoraci = false;
// The population is matured by a search of the kind the default -j's
// fitting searches are (its last), and the timed steps are of that kind: the
// shallow trees with few terms that such a search breeds, not the described
// search's.
bool kratkiKoraci = false;
// The kind of search the timed steps are of, from the three above.
VrstaPretrage vrstaKoraka;

// Puts copies of the matured members into the working population, puts the
// memo back as the maturing left it and seeds the generator: every replay
// then makes the same steps.
void obnovi() {
  vrednovanjeStabla().vratiZalihu(priprema.zaliha);
  for (std::size_t i = 0; i < priprema.radna->jedinke.size(); ++i) {
    delete priprema.radna->jedinke[i];
    priprema.radna->jedinke[i] = new Jedinka(priprema.zrela->jedinke[i], true);
    if (srednjiKoraci) priprema.radna->jedinke[i]->nadiDobrotu(vrstaKoraka);
  }
  priprema.radna->vrsta = vrstaKoraka;
  priprema.radna->izmijenjena();
  posijaj(SJEME_KORAKA);
}

// Kept out of line, so that a profiler can single out the timed steps.
[[gnu::noinline]] Jedinka* koraci() {
  // As a run holds the sample for its steps (Evolucija).
  StalniUzorak stalniUzorak;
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

// Loads the problem and matures its population.
void sazrij(const std::string& ime) {
  priprema.oslobodi();
  ucitaj(ime);
  priprema.ime = ime;
  vrednovanjeStabla().isprazniZalihu();
  if (kratkiKoraci)
    vrstaKoraka = VrstaPretrageBroj(ZADANO_NAJVISE_PRETRAGA - 1, ZADANO_NAJVISE_PRETRAGA,
                                    FunkcijaJeKvocijent(TekstFunkcije));
  posijaj(SJEME_ZRENJA);
  priprema.zrela = new Populacija(kratkiKoraci ? vrstaKoraka : VrstaPretrage{});
  for (int i = 0; i < KORACI_ZRENJA; ++i) Korak(*priprema.zrela);
  // A real search fills the pool of constants while it builds its first
  // population; full, the pool stays the same during every replay.
  while (konstante.size() < MAKS_KONSTANTI) rndKonst();
  priprema.radna = new Populacija();
  priprema.zaliha = vrednovanjeStabla().snimiZalihu();
}

void pripremi(const std::string& ime) {
  if (priprema.ime == ime) return;
  sazrij(ime);
  obnovi();
  snimljenih = 0;
  PosmatracDobrote = snimi;
  const long pogodaka = vrednovanjeStabla().pogodaka;
  const long izracunatih = vrednovanjeStabla().izracunatihCvorova;
  priprema.najboljaNakon = koraci()->ToStr();
  PosmatracDobrote = nullptr;
  rezultati[ime].pogodakaKoraka = vrednovanjeStabla().pogodaka - pogodaka;
  rezultati[ime].izracunatihKoraka = vrednovanjeStabla().izracunatihCvorova - izracunatih;
  rezultati[ime].evaluacijaKoraka = priprema.poziviKoraka.size();
  rezultati[ime].velicinaKorpusa = priprema.korpus.size();
}

// Each iteration times the search's own work and then fparser alone on what
// that work handed it, one right after the other, so that a change in the
// machine's load between them stays small. Rates come from the fastest
// iteration, the share from the middle one of the iterations' own shares.
// The memo is on unless a benchmark turns it off for its own time.
struct BezPamcenja {
  BezPamcenja() { UkljuciPamcenjeDobrota(false); }
  ~BezPamcenja() { UkljuciPamcenjeDobrota(true); }
};

// Times a replay of the seeded steps; false if it went differently.
bool izmjeriKorake(benchmark::State& state, double& t) {
  obnovi();
  Jedinka* b = nullptr;
  t = izmjeri([&] { b = koraci(); });
  if (b->ToStr() != priprema.najboljaNakon) {
    state.SkipWithError("a replay of the seeded steps went differently");
    return false;
  }
  state.SetIterationTime(t);
  return true;
}

void BM_Korak(benchmark::State& state, const char* ime) {
  pripremi(ime);
  Evaluator evaluator;
  Rezultat& r = rezultati[ime];
  r.korak = r.fparser = std::numeric_limits<double>::infinity();
  std::vector<double> udjeli;
  for (auto _ : state) {
    double t = 0;
    if (!izmjeriKorake(state, t)) break;
    const double f = samoFparser(evaluator, priprema.poziviKoraka);
    r.korak = std::min(r.korak, t);
    r.fparser = std::min(r.fparser, f);
    udjeli.push_back(f / t);
  }
  state.SetItemsProcessed(state.iterations() * KORACI_MJERENJA);
  // The middle of the iterations' own shares: each compares two times taken
  // one right after the other.
  if (!udjeli.empty()) {
    std::sort(udjeli.begin(), udjeli.end());
    r.udio = udjeli[udjeli.size() / 2];
  }
  state.counters["fparser_share"] = r.udio;
  state.counters["hit_rate"] =
      static_cast<double>(r.pogodakaKoraka) / (r.pogodakaKoraka + r.evaluacijaKoraka);
  state.counters["evals_per_step"] = static_cast<double>(r.evaluacijaKoraka) / KORACI_MJERENJA;
}

void BM_KorakBezPamcenja(benchmark::State& state, const char* ime) {
  pripremi(ime);
  BezPamcenja bez;
  Rezultat& r = rezultati[ime];
  r.korakBezPamcenja = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    double t = 0;
    if (!izmjeriKorake(state, t)) break;
    r.korakBezPamcenja = std::min(r.korakBezPamcenja, t);
  }
  state.SetItemsProcessed(state.iterations() * KORACI_MJERENJA);
}

// Drops the values of every node, so that the next evaluation computes the whole tree.
void ispusti(Cvor* c) {
  c->postaviVrijednosti(nullptr);
  for (Cvor* d : c->djeca) ispusti(d);
}

void BM_Dobrota(benchmark::State& state, const char* ime) {
  pripremi(ime);
  BezPamcenja bez;
  Evaluator evaluator;
  Rezultat& r = rezultati[ime];
  r.dobrota = r.granica = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    double zbroj = 0;
    for (Jedinka* j : priprema.korpus) ispusti(j->korijen);
    const double t = izmjeri([&] {
      for (Jedinka* j : priprema.korpus) {
        j->nadiDobrotu();
        zbroj += j->dobrota;
      }
    });
    benchmark::DoNotOptimize(zbroj);
    state.SetIterationTime(t);
    r.dobrota = std::min(r.dobrota, t);
    r.granica = std::min(r.granica, samoFparser(evaluator, priprema.poziviKorpusa));
  }
  state.SetItemsProcessed(state.iterations() * priprema.korpus.size());
  state.counters["limit_per_second"] = static_cast<double>(priprema.korpus.size()) / r.granica;
}

// What a child process reports about its eight-run search.
struct Pamcenje {
  long vrhunacRssKb = 0;
  std::size_t vrhunacHeapa = 0;
  long evaluacija = 0;      // made by the evaluator
  long pogodaka = 0;        // answered by the memo
  long odbacivanja = 0;     // values the memo let go of to make room
  double sekundi = 0;       // clock time the eight runs took
  double udioStvarnog = 0;  // share of readings the real time decided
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
  // Drawn as Pokreni draws, so that the clock is read as often.
  PrikazNaZaslonu zaslon;
  postaviPrikaz(&zaslon);
  KoracniSat sat(tikovaPoCitanju);
  postaviSat(&sat);
  PosmatracDobrote = brojiEvaluaciju;
  posijaj(SJEME_PRETRAGE);
  Jedinka* najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA; ++pokretanje) Evolucija(najbolja);
  sat.uzorkujHeap();
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  const VrednovanjeStabla& p = vrednovanjeStabla();
  std::printf("%ld %zu %ld %ld %ld %.17g %.17g\n", r.ru_maxrss, sat.vrhunacHeapa,
              evaluacijaPretrage, p.pogodaka, p.izbacenih, sat.vrijeme / TIKOVA_U_SEKUNDI,
              sat.citanja > 0 ? static_cast<double>(sat.stvarnoIspred) / sat.citanja : 0.0);
  delete najbolja;
  postaviSat(nullptr);
  postaviPrikaz(nullptr);
  postaviKonzolu(nullptr);
  return 0;
}

// Starts one child per problem whose steps were timed, all at once, and
// collects what they report.
std::map<std::string, Pamcenje> izmjeriPamcenje(const std::string& program) {
  std::map<std::string, std::FILE*> djeca;
  for (const auto& [ime, r] : rezultati) {
    if (!(r.korak > 0 && std::isfinite(r.korak))) continue;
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
    m.uspjelo =
        std::fscanf(f, "%ld %zu %ld %ld %ld %lf %lf", &m.vrhunacRssKb, &m.vrhunacHeapa,
                    &m.evaluacija, &m.pogodaka, &m.odbacivanja, &m.sekundi, &m.udioStvarnog) == 7;
    m.uspjelo = pclose(f) == 0 && m.uspjelo;
    p[ime] = m;
  }
  return p;
}

void ispisiSazetak(const std::map<std::string, Pamcenje>& pamcenje) {
  auto na = [](double kolicina, double t) { return t > 0 ? kolicina / t : 0.0; };
  std::printf("\n%-11s %8s %8s %6s %6s %6s %6s %8s %8s %7s %7s\n", "problem", "steps/s", "no memo",
              "gain", "hits", "ev/st", "nd/st", "evals/s", "limit/s", "ev fp", "step fp");
  for (const char* ime : PROBLEMI) {
    auto it = rezultati.find(ime);
    if (it == rezultati.end()) continue;
    const Rezultat& r = it->second;
    const double koraka = na(KORACI_MJERENJA, r.korak);
    const double bez = na(KORACI_MJERENJA, r.korakBezPamcenja);
    std::printf("%-11s %8.0f %8.0f %5.2fx %5.1f%% %6.3f %6.2f %8.0f %8.0f %6.1f%% %6.1f%%\n", ime,
                koraka, bez, na(koraka, bez),
                100 * na(r.pogodakaKoraka, r.pogodakaKoraka + r.evaluacijaKoraka),
                na(r.evaluacijaKoraka, KORACI_MJERENJA), na(r.izracunatihKoraka, KORACI_MJERENJA),
                na(r.velicinaKorpusa, r.dobrota), na(r.velicinaKorpusa, r.granica),
                100 * na(r.granica, r.dobrota), 100 * r.udio);
  }
  if (pamcenje.empty()) return;
  std::printf("\n%-11s %9s %9s %10s %6s %6s %7s %6s   (eight-run search)\n", "problem", "peak RSS",
              "peak heap", "evals", "hits", "drops", "time", "real");
  for (const auto& [ime, m] : pamcenje) {
    if (!m.uspjelo) {
      std::printf("%-11s failed\n", ime.c_str());
      continue;
    }
    std::printf("%-11s %6.1f MB %6.1f MB %10ld %5.1f%% %6ld %6.0fs %5.1f%%\n", ime.c_str(),
                m.vrhunacRssKb / 1024.0, m.vrhunacHeapa / 1048576.0, m.evaluacija,
                100 * na(m.pogodaka, m.pogodaka + m.evaluacija), m.odbacivanja, m.sekundi,
                100 * m.udioStvarnog);
  }
}

// The same steps once, unprofiled and offering to no front: the buffers of
// the values they free fill the pool, as the values the memo lets go of do
// in a search, and as every replay but the first finds it. Without it the
// profiled steps would take each new buffer from the heap.
[[gnu::noinline]] void zagrijavanje() {
  Fronta* f = aktivnaFronta;
  aktivnaFronta = nullptr;
  StalniUzorak stalniUzorak;
  for (int i = 0; i < KORACI_MJERENJA; ++i) Korak(*priprema.radna);
  aktivnaFronta = f;
}

// For a profiler: the timed steps once, in koraci(), without the recording.
// The front is on, as in the program: from the maturing on, so that the
// timed steps offer to a front as full as a search's.
int samoKoraci(const std::string& ime) {
  Fronta fronta;
  aktivnaFronta = &fronta;
  sazrij(ime);
  if (!kratkiKoraci) {
    vrstaKoraka.poSrednjima = srednjiKoraci;
    vrstaKoraka.linearni = linearniKoraci;
    // As the program's searches fit: a quotient at the root where f is one.
    vrstaKoraka.nazivnik = linearniKoraci && FunkcijaJeKvocijent(TekstFunkcije);
  }
  obnovi();
  zagrijavanje();
  obnovi();
  const long promasaja = vrednovanjeStabla().promasaja;
  Jedinka* b = koraci();
  std::printf(
      "%s: best after the timed steps %.17g (front: %zu sizes, %.3f scores computed a step)\n",
      ime.c_str(), b->dobrota, fronta.velicina(),
      static_cast<double>(vrednovanjeStabla().promasaja - promasaja) / KORACI_MJERENJA);
  aktivnaFronta = nullptr;
  priprema.oslobodi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pretraga") == 0)
    return pretrazi(argv[2], std::atof(argv[3]));
  // "srednje" after the problem: the same steps scored by interval means;
  // "linearni": so, with their terms' coefficients fitted; "kratki": the
  // steps of a fitting search from a population such a search matured.
  if ((argc == 3 || (argc == 4 && (std::strcmp(argv[3], "srednje") == 0 ||
                                   std::strcmp(argv[3], "linearni") == 0 ||
                                   std::strcmp(argv[3], "kratki") == 0))) &&
      std::strcmp(argv[1], "--koraci") == 0) {
    kratkiKoraci = argc == 4 && std::strcmp(argv[3], "kratki") == 0;
    srednjiKoraci = argc == 4;
    linearniKoraci = argc == 4 && std::strcmp(argv[3], "linearni") == 0;
    return samoKoraci(argv[2]);
  }
  // For profiling the steps alone: no eight-run searches afterwards.
  bool pamcenje = true;
  if (argc > 1 && std::strcmp(argv[argc - 1], "--bez_pamcenja") == 0) {
    pamcenje = false;
    --argc;
  }

  TihaKonzola konzola;
  postaviKonzolu(&konzola);
  for (const char* ime : PROBLEMI) {
    const std::pair<const char*, void (*)(benchmark::State&, const char*)> mjere[] = {
        {"Korak/", BM_Korak},
        {"KorakBezPamcenja/", BM_KorakBezPamcenja},
        {"Dobrota/", BM_Dobrota},
    };
    for (const auto& [naziv, mjera] : mjere)
      benchmark::RegisterBenchmark((std::string(naziv) + ime).c_str(), mjera, ime)
          ->UseManualTime()
          ->Iterations(PONAVLJANJA)
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  priprema.oslobodi();

  if (pamcenje) {
    std::fprintf(stderr,
                 "\nRunning an eight-run search per problem for its peak memory "
                 "(as long as the real searches, up to about 5.5 minutes)...\n");
    ispisiSazetak(izmjeriPamcenje(std::filesystem::read_symlink("/proc/self/exe").string()));
  } else {
    ispisiSazetak({});
  }
  postaviKonzolu(nullptr);
  return 0;
}
