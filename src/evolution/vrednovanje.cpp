/*
 * Computes a tree's values over a whole sample bottom-up, one array of doubles and one of error
 * flags per node, and reuses the arrays that still fit. A call to vrednuj first drops the last
 * call's temporaries, then compares the sample with the stored one, then recurses from the root.
 * Each computed array gets a fresh tag and records its children's tags, so a change below shows as
 * a tag mismatch in every ancestor. What a kind computes is looked up in a small cache that lives
 * as long as the sample does.
 */
#include "evolution/vrednovanje.h"

#include <bit>
#include <cstdlib>

#include "evaluator/racun.h"
#include "evolution/pozivi_stabla.h"

namespace {

// Kinds remembered at once; a search has at most 1000 terminals and nine operators.
constexpr std::size_t BROJ_OPISA = 4096;

// One loop over the points per operation: the dispatch on the kind happens
// once per node, never inside the loop.
template <double (*F)(double, double)>
void binarna(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  // The output must not overlap an input. The two inputs may be the same array, as in x*x, because
  // they are only read.
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const double* __restrict b = d[1]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  const unsigned char* __restrict gb = d[1]->greske();
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = F(a[i], b[i]);
    g[i] = ga[i] | gb[i];
  }
}

template <double (*F)(double, double, int&)>
void binarnaSGreskom(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const double* __restrict b = d[1]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  const unsigned char* __restrict gb = d[1]->greske();
  for (std::size_t i = 0; i < n; ++i) {
    int kod = 0;
    v[i] = F(a[i], b[i], kod);
    // A point failed below stays failed, whatever F returns for it; its value is still computed,
    // so the loop has no early exit.
    g[i] = ga[i] | gb[i] | (kod != 0);
  }
}

template <double (*F)(double)>
void unarna(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = F(a[i]);
    g[i] = ga[i];
  }
}

template <double (*F)(double, int&)>
void unarnaSGreskom(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  for (std::size_t i = 0; i < n; ++i) {
    int kod = 0;
    v[i] = F(a[i], kod);
    g[i] = ga[i] | (kod != 0);
  }
}

VrednovanjeStabla::Racun racunOperacije(Operacija op) {
  switch (op) {
    case Operacija::Zbroj:
      return binarna<racun::zbroj>;
    case Operacija::Razlika:
      return binarna<racun::razlika>;
    case Operacija::Umnozak:
      return binarna<racun::umnozak>;
    case Operacija::Kolicnik:
      return binarnaSGreskom<racun::kolicnik>;
    case Operacija::Potencija:
      return binarna<racun::potencija>;
    case Operacija::Sin:
      return unarna<racun::sinus>;
    case Operacija::Cos:
      return unarna<racun::kosinus>;
    case Operacija::Log:
      return unarnaSGreskom<racun::logaritam>;
    case Operacija::Exp:
      return unarna<racun::eksponent>;
    default:
      // The caller takes null as a kind it cannot evaluate, and the whole tree is then refused.
      return nullptr;
  }
}

// The value fparser reads from the call text of a terminal number: strtod of
// its digits, negated when the template starts with a minus.
double vrijednostBroja(const std::string& oblik, Terminal t) {
  // For "-2.5" strtod reads "2.5" and suprotno negates it, the same two steps as in the call text.
  if (t == Terminal::NegativanBroj) return racun::suprotno(std::strtod(oblik.c_str() + 1, nullptr));
  return std::strtod(oblik.c_str(), nullptr);
}

std::size_t mjestoOpisa(const VrstaCvora* v) {
  const auto p = reinterpret_cast<std::uintptr_t>(v);
  // Addresses are multiples of the alignment; undivided, with an alignment of 8, they would reach
  // only 512 of the 4096 slots.
  return (p / alignof(VrstaCvora)) % BROJ_OPISA;
}

}  // namespace

VrednovanjeStabla::~VrednovanjeStabla() {
  otpustiPrivremene();
  for (Opis& o : opisi)
    if (o.terminal) o.terminal->pusti();
}

void VrednovanjeStabla::otpustiPrivremene() {
  for (Vrijednosti* w : privremene) w->pusti();
  privremene.clear();
  korijen = nullptr;
}

void VrednovanjeStabla::noviUzorak(const std::vector<Tocka>& uzorak) {
  // Generation 0 means no sample yet: even an empty first sample must go on, since opisi gets its
  // size below.
  bool isti = abscise.size() == uzorak.size() && generacija != 0;
  // Bits are compared, not numbers: 0 and -0 count as different, and a NaN equals itself. Only x
  // matters here, so a change of y alone keeps everything.
  for (std::size_t i = 0; isti && i < uzorak.size(); ++i)
    isti = std::bit_cast<std::uint64_t>(abscise[i]) == std::bit_cast<std::uint64_t>(uzorak[i].x);
  if (isti) return;
  ++generacija;
  abscise.resize(uzorak.size());
  for (std::size_t i = 0; i < uzorak.size(); ++i) abscise[i] = uzorak[i].x;
  // The terminals' values are those of the old sample.
  for (Opis& o : opisi)
    if (o.terminal) o.terminal->pusti();
  opisi.assign(BROJ_OPISA, Opis{});
}

// Two kinds that share a slot evict each other, which costs a new reading but no correctness. The
// reference returned holds only until the next call. An unknown template is remembered too, with
// both pointers null.
const VrednovanjeStabla::Opis& VrednovanjeStabla::opis(const VrstaCvora* vrsta) {
  Opis& o = opisi[mjestoOpisa(vrsta)];
  if (o.vrsta == vrsta && o.oblik == vrsta->oblik) return o;
  if (o.terminal) o.terminal->pusti();
  o = Opis{vrsta, vrsta->oblik, nullptr, nullptr};
  if (vrsta->brojOperanada > 0) {
    Operacija op;
    if (OperacijaOblika(vrsta->oblik, vrsta->brojOperanada, op)) o.racun = racunOperacije(op);
    return o;
  }
  const Terminal t = VrstaTerminala(vrsta->oblik);
  if (t == Terminal::Nepoznat) return o;
  const std::size_t n = abscise.size();
  Vrijednosti* w = Vrijednosti::nove(n);
  const double c = t == Terminal::Varijabla ? 0.0 : vrijednostBroja(vrsta->oblik, t);
  for (std::size_t i = 0; i < n; ++i) {
    w->v()[i] = t == Terminal::Varijabla ? abscise[i] : c;
    w->greske()[i] = 0;
  }
  w->oznaka = sljedecaOznaka++;
  w->uzorak = generacija;
  w->vrsta = vrsta;
  o.terminal = w;
  return o;
}

Vrijednosti* VrednovanjeStabla::cvor(Cvor* c, int dubina) {
  // Deeper trees take the translator's road, which may refuse them.
  if (dubina > NAJVECA_IZRAVNA_DUBINA) return nullptr;
  Vrijednosti* w = c->vrijednosti;
  const std::size_t k = c->djeca.size();
  // Kept values need the same kind and sample; for an operator this is not yet enough, its
  // children's tags must match too.
  const bool svoje = w && w->vrsta == c->vrsta && w->uzorak == generacija;
  if (k == 0) {
    if (svoje) return w;
    const Opis& o = opis(c->vrsta);
    if (!o.terminal || c->vrsta->brojOperanada != 0) return nullptr;
    c->postaviVrijednosti(o.terminal);
    return o.terminal;
  }
  Vrijednosti* d[MAKS_OPERANADA] = {};
  // Children go first even when this node has values, as only their current tags tell whether
  // those are stale. In (x+2)*sin(x) with 2 changed to 3, the sum and the product are computed
  // again and sin(x) is reused.
  for (std::size_t i = 0; i < k; ++i)
    if (!(d[i] = cvor(c->djeca[i], dubina + 1))) return nullptr;
  // Tags start at 1, so 0 can stand for the missing second operand.
  if (svoje && w->izvori[0] == d[0]->oznaka && w->izvori[1] == (k > 1 ? d[1]->oznaka : 0)) return w;
  const Opis& o = opis(c->vrsta);
  if (!o.racun || static_cast<std::size_t>(c->vrsta->brojOperanada) != k) return nullptr;
  Vrijednosti* nove = Vrijednosti::nove(abscise.size());
  o.racun(*nove, d, abscise.size());
  ++izracunatihCvorova;
  nove->oznaka = sljedecaOznaka++;
  nove->izvori[0] = d[0]->oznaka;
  nove->izvori[1] = k > 1 ? d[1]->oznaka : 0;
  nove->uzorak = generacija;
  nove->vrsta = c->vrsta;
  if (Vrijednosti::uUporabi() * Vrijednosti::velicina(abscise.size()) <= granica) {
    c->postaviVrijednosti(nove);
    // The node holds its own reference by now; this gives up the one from creation.
    nove->pusti();
  } else {
    c->postaviVrijednosti(nullptr);
    // The list keeps the array alive for the ancestors still to be computed and, if it is the
    // root's, for the caller until the next call.
    privremene.push_back(nove);
  }
  return nove;
}

bool VrednovanjeStabla::vrednuj(Cvor* stablo, const std::vector<Tocka>& uzorak) {
  otpustiPrivremene();
  noviUzorak(uzorak);
  korijen = cvor(stablo, 0);
  return korijen != nullptr;
}

VrednovanjeStabla& vrednovanjeStabla() {
  static VrednovanjeStabla v;
  return v;
}
