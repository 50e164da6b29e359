#include "ocjena/vrednovanje.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "evaluator/racun.h"
#include "ocjena/pozivi_stabla.h"

namespace {

// Kinds remembered at once; a search has at most 1000 terminals and nine operators.
constexpr std::size_t BROJ_OPISA = 4096;

// Whether x and y are the same bits: the same operand, whose result a pure
// function gives again (-0 and 0 differ, a NaN is itself).
bool istiBitovi(double x, double y) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// One loop over the points per operation: the dispatch on the kind happens
// once per node, never inside the loop. A costly F (a call into libm) is
// `Skupa`: a point whose operands are those of the point before takes that
// point's result instead of calling again; a constant subtree gives such
// runs over the whole sample.
template <double (*F)(double, double), bool Skupa = false>
void binarna(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const double* __restrict b = d[1]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  const unsigned char* __restrict gb = d[1]->greske();
  if constexpr (Skupa) {
    if (n == 0) return;
    v[0] = F(a[0], b[0]);
    for (std::size_t i = 1; i < n; ++i)
      v[i] = istiBitovi(a[i], a[i - 1]) && istiBitovi(b[i], b[i - 1]) ? v[i - 1] : F(a[i], b[i]);
    // The marks in a loop of their own, which runs many points at a time.
    for (std::size_t i = 0; i < n; ++i) g[i] = ga[i] | gb[i];
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      v[i] = F(a[i], b[i]);
      g[i] = ga[i] | gb[i];
    }
  }
}

// racun::kolicnik at every point, two points at a time where the processor
// allows: a quotient by zero of either sign is 0 and an error. The division
// of such a pair is done and thrown away, which changes no other value.
void kolicnik(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const double* __restrict b = d[1]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  const unsigned char* __restrict gb = d[1]->greske();
  std::size_t i = 0;
#ifdef __SSE2__
  // The error marks of a pair as two bytes, by the pair's zero divisors.
  static constexpr std::uint16_t ZNAKOVI[4] = {0x0000, 0x0001, 0x0100, 0x0101};
  for (; i + 2 <= n; i += 2) {
    const __m128d nazivnik = _mm_loadu_pd(b + i);
    const __m128d nula = _mm_cmpeq_pd(nazivnik, _mm_setzero_pd());
    _mm_storeu_pd(v + i, _mm_andnot_pd(nula, _mm_div_pd(_mm_loadu_pd(a + i), nazivnik)));
    std::uint16_t x, y;
    std::memcpy(&x, ga + i, 2);
    std::memcpy(&y, gb + i, 2);
    x = static_cast<std::uint16_t>(x | y | ZNAKOVI[_mm_movemask_pd(nula)]);
    std::memcpy(g + i, &x, 2);
  }
#endif
  for (; i < n; ++i) {
    int kod = 0;
    v[i] = racun::kolicnik(a[i], b[i], kod);
    g[i] = static_cast<unsigned char>(ga[i] | gb[i] | (kod != 0));
  }
}

// Every unary operation calls into libm, and so reuses as a costly binary one does.
template <double (*F)(double)>
void unarna(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  if (n == 0) return;
  v[0] = F(a[0]);
  for (std::size_t i = 1; i < n; ++i) v[i] = istiBitovi(a[i], a[i - 1]) ? v[i - 1] : F(a[i]);
  std::memcpy(g, ga, n);
}

template <double (*F)(double, int&)>
void unarnaSGreskom(Vrijednosti& w, Vrijednosti* const* d, std::size_t n) {
  double* __restrict v = w.v();
  unsigned char* __restrict g = w.greske();
  const double* __restrict a = d[0]->v();
  const unsigned char* __restrict ga = d[0]->greske();
  int kod = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || !istiBitovi(a[i], a[i - 1])) {
      kod = 0;
      v[i] = F(a[i], kod);
    } else {
      v[i] = v[i - 1];
    }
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
      return kolicnik;
    case Operacija::Potencija:
      return binarna<racun::potencija, true>;
    case Operacija::Sin:
      return unarna<racun::sinus>;
    case Operacija::Cos:
      return unarna<racun::kosinus>;
    case Operacija::Log:
      return unarnaSGreskom<racun::logaritam>;
    case Operacija::Exp:
      return unarna<racun::eksponent>;
    default:
      return nullptr;
  }
}

// The value fparser reads from the call text of a terminal number: strtod of
// its digits, negated when the template starts with a minus.
double vrijednostBroja(const std::string& oblik, Terminal t) {
  if (t == Terminal::NegativanBroj) return racun::suprotno(std::strtod(oblik.c_str() + 1, nullptr));
  return std::strtod(oblik.c_str(), nullptr);
}

std::size_t mjestoOpisa(const VrstaCvora* v) {
  const auto p = reinterpret_cast<std::uintptr_t>(v);
  return (p / alignof(VrstaCvora)) % BROJ_OPISA;
}

std::size_t mjestoUIndeksu(const VrstaCvora* v, std::uint64_t a, std::uint64_t b,
                           std::size_t maska) {
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(v);
  h = (h ^ a) * 0x9E3779B97F4A7C15ULL;
  h = (h ^ b) * 0xC2B2AE3D27D4EB4FULL;
  return static_cast<std::size_t>(h ^ (h >> 29)) & maska;
}

bool istaTocka(const Tocka& a, const Tocka& b) {
  // Bits, not values: a NaN sample value is the same sample, -0 is not 0.
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         a.greska == b.greska;
}

bool ukljuceno = true;

}  // namespace

VrednovanjeStabla::~VrednovanjeStabla() {
  if (korijen) korijen->pusti();
  isprazniZalihu();
  for (Opis& o : opisi)
    if (o.terminal) o.terminal->pusti();
}

void VrednovanjeStabla::noviUzorak(const std::vector<Tocka>& uzorak) {
  bool isti = generacija != 0 && uzorakVrijednosti.size() == uzorak.size();
  // Field by field: the bytes of a Tocka include padding nobody sets.
  for (std::size_t i = 0; isti && i < uzorak.size(); ++i)
    isti = istaTocka(uzorakVrijednosti[i], uzorak[i]);
  if (isti) return;
  // Every value and fitness so far belongs to the old sample.
  ++generacija;
  uzorakVrijednosti = uzorak;
  isprazniZalihu();
  for (Opis& o : opisi)
    if (o.terminal) o.terminal->pusti();
  opisi.assign(BROJ_OPISA, Opis{});
  pripremiZalihu();
}

// Sizes the empty store for the sample's values; the index stays at most half full.
void VrednovanjeStabla::pripremiZalihu() {
  kapacitetZalihe = bajtovaZalihe / Vrijednosti::velicina(uzorakVrijednosti.size());
  zaliha.assign(kapacitetZalihe, nullptr);
  std::size_t v = 1;
  while (v < 2 * kapacitetZalihe) v *= 2;
  indeks.assign(kapacitetZalihe > 0 ? v : 0, nullptr);
}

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
  const std::size_t n = uzorakVrijednosti.size();
  Vrijednosti* w = Vrijednosti::nove(n);
  const double c = t == Terminal::Varijabla ? 0.0 : vrijednostBroja(vrsta->oblik, t);
  for (std::size_t i = 0; i < n; ++i) {
    w->v()[i] = t == Terminal::Varijabla ? uzorakVrijednosti[i].x : c;
    w->greske()[i] = 0;
  }
  w->oznaka = sljedecaOznaka++;
  w->uzorak = generacija;
  w->vrsta = vrsta;
  o.terminal = w;
  return o;
}

Vrijednosti* VrednovanjeStabla::nadi(const VrstaCvora* vrsta, std::uint64_t a,
                                     std::uint64_t b) const {
  if (indeks.empty()) return nullptr;
  const std::size_t maska = indeks.size() - 1;
  for (std::size_t i = mjestoUIndeksu(vrsta, a, b, maska); indeks[i]; i = (i + 1) & maska) {
    Vrijednosti* w = indeks[i];
    if (w->vrsta == vrsta && w->izvori[0] == a && w->izvori[1] == b) return w;
  }
  return nullptr;
}

void VrednovanjeStabla::spremi(Vrijednosti* w) {
  if (kapacitetZalihe == 0) return;
  if (uZalihi == kapacitetZalihe) izbaciNajstarije();
  w->zadrzi();
  zaliha[(prvaUZalihi + uZalihi++) % kapacitetZalihe] = w;
  const std::size_t maska = indeks.size() - 1;
  std::size_t i = mjestoUIndeksu(w->vrsta, w->izvori[0], w->izvori[1], maska);
  while (indeks[i]) i = (i + 1) & maska;
  indeks[i] = w;
}

// Drops the oldest entry; the index closes the gap by moving later entries of
// the same run back, so that no search stops early at it.
void VrednovanjeStabla::izbaciNajstarije() {
  Vrijednosti* w = zaliha[prvaUZalihi];
  prvaUZalihi = (prvaUZalihi + 1) % kapacitetZalihe;
  --uZalihi;
  ++izbacenih;
  const std::size_t maska = indeks.size() - 1;
  std::size_t i = mjestoUIndeksu(w->vrsta, w->izvori[0], w->izvori[1], maska);
  while (indeks[i] != w) i = (i + 1) & maska;
  indeks[i] = nullptr;
  for (std::size_t j = (i + 1) & maska; indeks[j]; j = (j + 1) & maska) {
    const std::size_t k =
        mjestoUIndeksu(indeks[j]->vrsta, indeks[j]->izvori[0], indeks[j]->izvori[1], maska);
    // An entry moves back into the gap unless its home lies after the gap,
    // on the way from the gap to it.
    if (((j - k) & maska) >= ((j - i) & maska)) {
      indeks[i] = indeks[j];
      indeks[j] = nullptr;
      i = j;
    }
  }
  w->pusti();
}

void VrednovanjeStabla::isprazniZalihu() {
  while (uZalihi > 0) izbaciNajstarije();
  prvaUZalihi = 0;
}

void VrednovanjeStabla::postaviZalihu(std::size_t bajtova) {
  isprazniZalihu();
  bajtovaZalihe = bajtova;
  pripremiZalihu();
}

std::vector<Vrijednosti*> VrednovanjeStabla::snimiZalihu() const {
  std::vector<Vrijednosti*> unosi;
  for (std::size_t i = 0; i < uZalihi; ++i) {
    unosi.push_back(zaliha[(prvaUZalihi + i) % kapacitetZalihe]);
    unosi.back()->zadrzi();
  }
  return unosi;
}

void VrednovanjeStabla::vratiZalihu(const std::vector<Vrijednosti*>& unosi) {
  isprazniZalihu();
  for (Vrijednosti* w : unosi)
    if (w->uzorak == generacija) spremi(w);
}

void VrednovanjeStabla::zapamtiDobrotu(double d) {
  korijen->dobrota = d;
  korijen->imaDobrotu = true;
}

// Stops the program unless the values of c and of every node below belong to
// them as the evaluation would find.
void VrednovanjeStabla::provjeri(const Cvor* c) const {
  const Vrijednosti* w = c->vrijednosti;
  const std::size_t k = c->djeca.size();
  bool dobro = c->provjeren && w && w->vrsta == c->vrsta && w->uzorak == generacija;
  int visina = 0;
  for (std::size_t i = 0; dobro && i < MAKS_OPERANADA; ++i) {
    const Vrijednosti* d = i < k ? c->djeca[i]->vrijednosti : nullptr;
    dobro = i < k ? d && w->izvori[i] == d->oznaka : w->izvori[i] == 0 || k == 0;
    if (dobro && d) visina = std::max(visina, d->visina + 1);
  }
  if (!dobro || w->visina != visina) {
    std::fputs("VrednovanjeStabla: a tree was changed in place without OznaciPromjenu\n", stderr);
    std::abort();
  }
  for (const Cvor* d : c->djeca) provjeri(d);
}

Vrijednosti* VrednovanjeStabla::cvor(Cvor* c, int dubina) {
  // Deeper trees take the translator's road, which may refuse them.
  if (dubina > NAJVECA_IZRAVNA_DUBINA) return nullptr;
  Vrijednosti* w = c->vrijednosti;
  const std::size_t k = c->djeca.size();
  const bool svoje = w && w->vrsta == c->vrsta && w->uzorak == generacija;
  // Nothing below changed since every value there was found to belong: the
  // walk below would take them all as they are.
  if (svoje && c->provjeren && dubina + w->visina <= NAJVECA_IZRAVNA_DUBINA) {
    if (provjeravaj) provjeri(c);
    w->zadrzi();
    return w;
  }
  c->provjeren = false;
  if (k == 0) {
    if (!svoje) {
      const Opis& o = opis(c->vrsta);
      if (!o.terminal || c->vrsta->brojOperanada != 0) return nullptr;
      c->postaviVrijednosti(o.terminal);
      w = o.terminal;
    }
    c->provjeren = true;
    w->zadrzi();
    return w;
  }
  Vrijednosti* d[MAKS_OPERANADA] = {};
  bool djecaProvjerena = true;
  for (std::size_t i = 0; i < k; ++i) {
    d[i] = cvor(c->djeca[i], dubina + 1);
    if (!d[i]) {
      if (i > 0) d[0]->pusti();
      return nullptr;
    }
    djecaProvjerena = djecaProvjerena && c->djeca[i]->provjeren;
  }
  const std::uint64_t a = d[0]->oznaka, b = k > 1 ? d[1]->oznaka : 0;
  Vrijednosti* nove = nullptr;
  if (svoje && w->izvori[0] == a && w->izvori[1] == b) {
    nove = w;
    nove->zadrzi();
  } else if (Vrijednosti* s = pamti ? nadi(c->vrsta, a, b) : nullptr) {
    ++izZalihe;
    nove = s;
    nove->zadrzi();
    c->postaviVrijednosti(nove);
  } else {
    const Opis& o = opis(c->vrsta);
    if (!o.racun || static_cast<std::size_t>(c->vrsta->brojOperanada) != k) {
      for (std::size_t i = 0; i < k; ++i) d[i]->pusti();
      return nullptr;
    }
    nove = Vrijednosti::nove(uzorakVrijednosti.size());
    o.racun(*nove, d, uzorakVrijednosti.size());
    ++izracunatihCvorova;
    nove->oznaka = sljedecaOznaka++;
    nove->izvori[0] = a;
    nove->izvori[1] = b;
    nove->uzorak = generacija;
    nove->vrsta = c->vrsta;
    nove->visina = static_cast<std::uint8_t>(
        1 + (k > 1 ? std::max(d[0]->visina, d[1]->visina) : d[0]->visina));
    if (pamti) spremi(nove);
    const bool ima_mjesta =
        Vrijednosti::uUporabi() * Vrijednosti::velicina(uzorakVrijednosti.size()) <= granica;
    c->postaviVrijednosti(ima_mjesta ? nove : nullptr);
  }
  // Only a subtree that holds all its values is taken over unlooked at, so
  // that one short of room is computed again as before.
  c->provjeren = djecaProvjerena && c->vrijednosti == nove;
  for (std::size_t i = 0; i < k; ++i) d[i]->pusti();
  return nove;
}

bool VrednovanjeStabla::vrednuj(Cvor* stablo, const std::vector<Tocka>& uzorak) {
  if (korijen) korijen->pusti();
  pamti = ukljuceno;
  if (stalnihUzoraka == 0 || zadnjiUzorak != &uzorak) {
    noviUzorak(uzorak);
    zadnjiUzorak = stalnihUzoraka > 0 ? &uzorak : nullptr;
  }
  korijen = cvor(stablo, 0);
  return korijen != nullptr;
}

VrednovanjeStabla& vrednovanjeStabla() {
  static VrednovanjeStabla v;
  return v;
}

StalniUzorak::StalniUzorak() { ++vrednovanjeStabla().stalnihUzoraka; }

StalniUzorak::~StalniUzorak() {
  VrednovanjeStabla& v = vrednovanjeStabla();
  if (--v.stalnihUzoraka == 0) v.zadnjiUzorak = nullptr;
}

void UkljuciPamcenjeDobrota(bool u) { ukljuceno = u; }

bool PamcenjeDobrotaUkljuceno() { return ukljuceno; }
