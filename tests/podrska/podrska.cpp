/*
 * Puts fakes in the place of the program's draws, clock and console, and gives tests a second way
 * to compute what the program computes. The fixture empties the shared globals, rebuilds the kind
 * tables and installs the fakes; its builders then make trees whose nodes point into those tables,
 * so they work only after SetUp. The shape check and the two scoring functions walk the tree or
 * run the text through Evaluator, reading the sample from the same globals as the program.
 */
#include "podrska/podrska.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "evolution/prikaz.h"
#include "input/ulaz.h"
#include "ocjena/vrednovanje.h"
#include "platform/prekid.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

int SkriptiraniGenerator::sljedeci() {
  ++brojVucenja;
  if (!skripta.empty()) {
    int r = skripta.front();
    skripta.pop_front();
    return r;
  }
  stanje = stanje * 6364136223846793005ULL + 1442695040888963407ULL;
  // The multiplication wraps modulo 2^64, and the shift leaves the top 31 bits, so a fallback draw
  // is never negative. Scripted draws skip this and come out as given.
  return static_cast<int>((stanje >> 33) & 0x7fffffff);
}

int PrekidNaVucenju::sljedeci() {
  // The flag is raised before the wrapped draw, which still delivers its value. The count then
  // runs on below zero, so later draws do not raise it again.
  if (--ostalo == 0) prekidZatrazen = 1;
  return generator.sljedeci();
}

double PrekidNaCitanju::citaj() {
  if (--ostalo == 0) prekidZatrazen = 1;
  return sat.citaj();
}

void NagibarTest::SetUp() {
  sviOperatori.clear();
  operatori.clear();
  konstante.clear();
  napuniTabliceVrsta();
  // The store's values are keyed by the kinds of the tables just rebuilt: a
  // test starts with it empty, as a process does.
  vrednovanjeStabla().isprazniZalihu();
  uzorak.clear();
  uzorakSrednjih.clear();
  gustiKoraci.clear();
  tezineGustih.clear();
  uzorakProvjere = UzorakProvjere{};
  PragSrednjih = 0;
  for (Jedinka* j : MeduRezultati) delete j;
  MeduRezultati.clear();
  Amplituda = 0;
  TekstFunkcije.clear();
  GornjaGranica = DonjaGranica = 0;
  TekstFunkcije.clear();
  PocetnoVrijeme = 0;
  pokretanje = 0;
  rokovi = RokoviPokretanja{};
  prekidZatrazen = 0;
  postaviGenerator(&generator);
  postaviSat(&lazniSat);
  postaviKonzolu(&konzola);
  postaviPrikaz(nullptr);
}

void NagibarTest::uzorakOd(const char* f, double a, double b) {
  DonjaGranica = a;
  GornjaGranica = b;
  // The bounds go in first, since parsiraj is given only the text. A failed assertion leaves this
  // helper alone, not the calling test.
  ASSERT_EQ(parsiraj(f), PARSIRAJ_USPJEH) << f;
}

void NagibarTest::TearDown() {
  for (Jedinka* j : MeduRezultati) delete j;
  MeduRezultati.clear();
  rokovi = RokoviPokretanja{};
  prekidZatrazen = 0;
  // The fakes are members of the fixture and die with it, so no global may go on pointing at them.
  postaviGenerator(nullptr);
  postaviSat(nullptr);
  postaviKonzolu(nullptr);
  postaviPrikaz(nullptr);
}

void NagibarTest::omoguci(std::initializer_list<const char*> imena) {
  for (const char* ime : imena)
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == ime) operatori.push_back(v);
}

Cvor* NagibarTest::op(const char* ime, std::initializer_list<Cvor*> djeca) {
  Cvor* n = new Cvor();
  for (VrstaCvora& v : sviOperatori)
    if (v.naziv == ime) n->vrsta = &v;
  n->djeca = djeca;
  return n;
}

namespace {

// Counts the nodes whose kept figures differ from a walk of their subtree;
// writes the walk's height and count.
int netocnih(const Cvor* n, int& visina, int& velicina) {
  int pogresnih = 0;
  visina = 0;
  velicina = 1;
  for (const Cvor* c : n->djeca) {
    int v = 0, b = 0;
    pogresnih += netocnih(c, v, b);
    visina = std::max(visina, v + 1);
    velicina += b;
  }
  if (n->visina != visina || static_cast<int>(n->velicina) != velicina) ++pogresnih;
  // A filled table of counts by height must hold what BrojDoVisine would
  // count by walking.
  if (n->visina > 0 && n->doVisine[0] != 0) {
    // Counts the nodes whose own height is at most h: for (x*x)+x that is 3 at h = 0 and 4 at h =
    // 1.
    std::function<int(const Cvor*, int, int&)> broj = [&](const Cvor* c, int h, int& v) {
      int b = 0, vc = 0;
      v = 0;
      for (const Cvor* d : c->djeca) {
        b += broj(d, h, vc);
        v = std::max(v, vc + 1);
      }
      return b + (v <= h ? 1 : 0);
    };
    for (int h = 0; h < std::min(visina, MAKS_DUBINA); ++h) {
      int v = 0;
      if (n->doVisine[h] != broj(n, h, v)) {
        ++pogresnih;
        break;
      }
    }
  }
  return pogresnih;
}

}  // namespace

int NetocnihOblika(Cvor* n) {
  OblikStabla(n);
  int v = 0, b = 0;
  return netocnih(n, v, b);
}

Cvor* NagibarTest::x() {
  Cvor* n = new Cvor();
  n->vrsta = &konstante[0];
  return n;
}

Cvor* NagibarTest::k(const char* tekst) {
  // Nodes point into konstante, as the program's do: growing it past what the
  // tables reserved would move the kinds from under the nodes built before.
  if (konstante.size() == konstante.capacity()) {
    ADD_FAILURE() << "more constants than konstante holds: " << tekst;
    std::abort();
  }
  // Each call adds a kind of its own, even for a text used before.
  konstante.emplace_back("K", tekst, tekst, 0);
  Cvor* n = new Cvor();
  n->vrsta = &konstante.back();
  return n;
}

void KonzolaNaStderr::pisi(std::string_view tekst) {
  fwrite(tekst.data(), 1, tekst.size(), stderr);
  fflush(stderr);
}

void NagibarTest::uzorakPostavi(const std::vector<double>& xs, std::function<double(double)> f) {
  uzorak.clear();
  for (double x : xs) uzorak.emplace_back(x, f(x), 0);
}

PrivremeniDirektorij::PrivremeniDirektorij() {
  std::string predlozak = (std::filesystem::temp_directory_path() / "nagibar-XXXXXX").string();
  // mkdtemp writes the name into predlozak itself, hence the mutable string.
  put = mkdtemp(predlozak.data());
  prijasnji = std::filesystem::current_path().string();
  std::filesystem::current_path(put);
}

PrivremeniDirektorij::~PrivremeniDirektorij() {
  // Steps out of the directory before deleting it; the error code keeps a failed removal from
  // throwing out of the destructor.
  std::filesystem::current_path(prijasnji);
  std::error_code ec;
  std::filesystem::remove_all(put, ec);
}

void PrivremeniDirektorij::zapisi(const std::string& ime, const std::string& sadrzaj) const {
  std::ofstream(put + "/" + ime) << sadrzaj;
}

std::string PrivremeniDirektorij::procitaj(const std::string& ime) const {
  std::ifstream f(put + "/" + ime);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool PrivremeniDirektorij::postoji(const std::string& ime) const {
  return std::filesystem::exists(put + "/" + ime);
}

double KaznaPrekoEvaluatora(const std::string& tekst) {
  Evaluator e;
  EXPECT_EQ(e.Parse(tekst), -1) << tekst;
  double suma = 0;
  for (const Tocka& t : uzorak) {
    double v = e.Eval(t.x);
    // A miss of 3 adds 9; a miss of 200 adds 1e4, not 40000.
    suma += e.EvalError() != 0 ? 1e4 : std::min((t.y - v) * (t.y - v), 1e4);
  }
  return suma;
}

// The points lie in three blocks of n, one per node, followed by those of the steps' own rules.
// With n = 100, step 4 reads points 4, 104 and 204, while point 300 takes tezineGustih[0]. Tests
// compare the result with EXPECT_EQ, so even the order of the additions matters.
double SrednjePrekoEvaluatora(const std::string& tekst) {
  Evaluator e;
  EXPECT_EQ(e.Parse(tekst), -1) << tekst;
  const std::size_t n = uzorak.size();
  EXPECT_EQ(uzorakSrednjih.size(), 3 * n + tezineGustih.size());
  double suma = 0;
  std::size_t g = 0;
  for (std::size_t i = 0; i < n && uzorakSrednjih.size() >= 3 * n; ++i) {
    double srednja = 0;
    bool greska = false;
    // The cursor g moves only on a match, so gustiKoraci must be in ascending order of tocka.
    if (g < gustiKoraci.size() && gustiKoraci[g].tocka == i) {
      // A step with a rule of its own: its weights in order.
      for (std::size_t p = gustiKoraci[g].od; p < gustiKoraci[g].od + gustiKoraci[g].broj; ++p) {
        srednja += tezineGustih[p - 3 * n] * e.Eval(uzorakSrednjih[p].x);
        greska = greska || e.EvalError() != 0;
      }
      ++g;
    } else {
      double v[3];
      for (std::size_t b = 0; b < 3; ++b) {
        v[b] = e.Eval(uzorakSrednjih[b * n + i].x);
        greska = greska || e.EvalError() != 0;
      }
      srednja = (5 * v[0] + 8 * v[1] + 5 * v[2]) / 18;
    }
    const double y = uzorak[i].y;
    // One failed point costs its whole step the cap.
    suma += greska ? 1e4 : std::min((y - srednja) * (y - srednja), 1e4);
  }
  return suma;
}
