#include "tree/cvor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/generator.h"
#include "tree/bazen.h"

static_assert(sizeof(Cvor) == 9 * sizeof(void*), "a node holds its counts by height in place");

namespace {

#ifndef NAGIBAR_BEZ_BAZENA
// Room of a free node: the link to the next free one, or a whole node.
union Slobodan {
  Slobodan* sljedeci;
  alignas(Cvor) unsigned char mjesto[sizeof(Cvor)];
};

// Nodes are carved from blocks of this many. A freed node goes back on the
// free list; blocks are kept until the program ends, like the kind tables.
constexpr std::size_t CVOROVA_PO_BLOKU = 4096;

struct Blok {
  Blok* prethodni;  // every block stays reachable from the last one
  Slobodan cvorovi[CVOROVA_PO_BLOKU];
};

Blok* zadnjiBlok = nullptr;
Slobodan* slobodni = nullptr;

void dodajBlok() {
  Blok* b = new Blok;
  b->prethodni = zadnjiBlok;
  zadnjiBlok = b;
  for (std::size_t i = CVOROVA_PO_BLOKU; i-- > 0;) {
    b->cvorovi[i].sljedeci = slobodni;
    slobodni = &b->cvorovi[i];
  }
}
#endif

// A grow node below the root is an operator when its draw is below this.
constexpr double VJEROJATNOST_OPERATORA = 0.7;
// The share of leaves that are one of f's subexpressions, where one fits.
constexpr double UDIO_GRADIVA = 0.2;

// A leaf with `d` levels left below it: a terminal, or, now and then, a copy
// of one of the trees of `nacin.gradivo` that fits in those levels. Without
// such trees it draws exactly what rndKonst draws.
Cvor* list(int d, NacinKonstanti nacin) {
  if (nacin.gradivo) {
    unsigned stane = 0;
    for (const Cvor* g : *nacin.gradivo) stane += g->visina <= d ? 1 : 0;
    if (stane > 0 && rnd01() < UDIO_GRADIVA) {
      unsigned k = static_cast<unsigned>(rnd()) % stane;
      for (const Cvor* g : *nacin.gradivo)
        if (g->visina <= d && k-- == 0) return new Cvor(g);
    }
  }
  Cvor* n = new Cvor();
  n->vrsta = rndKonst(nacin);
  return n;
}

// Replaces each capital O of the template by the rendering of the next child.
template <auto Oblik, typename Renderiraj>
void renderiraj(const Cvor* n, std::string& izlaz, Renderiraj djete) {
  std::size_t k = 0;
  for (char c : n->vrsta->*Oblik) {
    if (c == 'O')
      djete(n->djeca[k++], izlaz);
    else
      izlaz += c;
  }
}

void dodajStr(const Cvor* n, std::string& izlaz) {
  renderiraj<&VrstaCvora::oblik>(n, izlaz, dodajStr);
}

void dodajGnu(const Cvor* n, std::string& izlaz) {
  renderiraj<&VrstaCvora::oblikGnu>(n, izlaz, dodajGnu);
}

}  // namespace

Djeca& Djeca::operator=(std::initializer_list<Cvor*> lista) {
  clear();
  for (Cvor* c : lista) push_back(c);
  return *this;
}

void Djeca::push_back(Cvor* c) {
  if (broj == MAKS_OPERANADA) std::abort();  // no kind has more operands
  clanovi[broj++] = c;
}

// Under AddressSanitizer nodes come from the ordinary heap, so that a node
// used after it was freed is caught.
void* Cvor::operator new(std::size_t velicina) {
#ifdef NAGIBAR_BEZ_BAZENA
  return ::operator new(velicina);
#else
  static_assert(sizeof(Slobodan) == sizeof(Cvor));
  (void)velicina;  // always sizeof(Cvor): the class is final
  if (!slobodni) dodajBlok();
  Slobodan* s = slobodni;
  slobodni = s->sljedeci;
  return s;
#endif
}

void Cvor::operator delete(void* p) {
#ifdef NAGIBAR_BEZ_BAZENA
  ::operator delete(p);
#else
  if (!p) return;
  Slobodan* s = static_cast<Slobodan*>(p);
  s->sljedeci = slobodni;
  slobodni = s;
#endif
}

Cvor::Cvor(const Cvor* izvor, bool dijeliVrijednosti)
    : vrsta(izvor->vrsta), visina(izvor->visina), velicina(izvor->velicina) {
  for (const Cvor* c : izvor->djeca) djeca.push_back(new Cvor(c, dijeliVrijednosti));
  if (dijeliVrijednosti) {
    postaviVrijednosti(izvor->vrijednosti);
    provjeren = izvor->provjeren;
  }
}

namespace {

// A node like `n`, holding its operands and values once more.
Cvor* plitkaKopija(const Cvor* n) {
  Cvor* c = new Cvor();
  c->vrsta = n->vrsta;
  for (Cvor* d : n->djeca) c->djeca.push_back(Dijeli(d));
  c->postaviVrijednosti(n->vrijednosti);
  c->provjeren = n->provjeren;
  c->visina = n->visina;
  c->velicina = n->velicina;
  return c;
}

bool nadiPut(const Cvor* n, const Cvor* cvor, Put& put, int dubina) {
  if (n == cvor) {
    put.duljina = dubina;
    return true;
  }
  if (dubina == NAJDULJI_PUT) return false;
  for (std::size_t i = 0; i < n->djeca.size(); ++i) {
    put.grane[dubina] = static_cast<unsigned char>(i);
    if (nadiPut(n->djeca[i], cvor, put, dubina + 1)) return true;
  }
  return false;
}

}  // namespace

bool NadiPut(const Cvor* korijen, const Cvor* cvor, Put& put) {
  put.duljina = -1;
  return nadiPut(korijen, cvor, put, 0);
}

Cvor* KopijaSCijepom(Cvor* izvor, const Put& put, Cvor* zamjena) {
  const Cvor* put_[NAJDULJI_PUT];
  const Cvor* n = izvor;
  for (int i = 0; i < put.duljina; ++i) {
    put_[i] = n;
    n = n->djeca[put.grane[i]];
  }
  // From the graft up: each new node holds the one below and shares the rest.
  Cvor* dolje = Dijeli(zamjena);
  for (int i = put.duljina; i-- > 0;) {
    const Cvor* s = put_[i];
    Cvor* c = new Cvor();
    c->vrsta = s->vrsta;
    int visina = 0;
    std::uint32_t velicina = 1;
    bool poznato = true;
    for (std::size_t j = 0; j < s->djeca.size(); ++j) {
      Cvor* d = j == put.grane[i] ? dolje : Dijeli(s->djeca[j]);
      c->djeca.push_back(d);
      visina = std::max(visina, d->visina + 1);
      velicina += d->velicina;
      poznato = poznato && d->velicina != 0;
    }
    c->postaviVrijednosti(s->vrijednosti);
    c->visina = static_cast<std::uint16_t>(visina);
    c->velicina = poznato ? velicina : 0;
    dolje = c;
  }
  return dolje;
}

Cvor* KopijaSCijepom(Cvor* izvor, const Cvor* mjesto, Cvor* zamjena) {
  Put put;
  if (!NadiPut(izvor, mjesto, put)) return Dijeli(izvor);
  return KopijaSCijepom(izvor, put, zamjena);
}

Cvor* VlastitiPut(Cvor*& korijen, const Put& put) {
  Cvor** mjesto = &korijen;
  for (int i = 0;; ++i) {
    Cvor* n = *mjesto;
    if (n->dijeljenja > 0) {
      Cvor* c = plitkaKopija(n);
      Pusti(n);
      *mjesto = n = c;
    }
    n->provjeren = false;
    n->velicina = 0;
    n->doVisine[0] = 0;
    if (i == put.duljina) return n;
    mjesto = &n->djeca[put.grane[i]];
  }
}

bool OznaciPromjenu(Cvor* korijen, const Cvor* cvor) {
  bool nadjen = korijen == cvor;
  for (Cvor* c : korijen->djeca)
    if (!nadjen) nadjen = OznaciPromjenu(c, cvor);
  if (nadjen) {
    korijen->provjeren = false;
    korijen->velicina = 0;
    korijen->doVisine[0] = 0;
  }
  return nadjen;
}

std::uint32_t BrojDoVisineIzracunaj(Cvor* n, int granica) {
  if (granica < 0) return 0;
  if (n->visina <= granica) return n->velicina;
  // Counts beyond 16 bits, or limits beyond the table, are walked.
  if (granica >= MAKS_DUBINA || n->velicina > UINT16_MAX) {
    std::uint32_t broj = 0;
    for (Cvor* c : n->djeca) broj += BrojDoVisine(c, granica);
    return broj;
  }
  if (n->doVisine[0] == 0) {
    // The table is kept whole, its entries from the node's height on being
    // the node count, so that a parent's is its operands' added up.
    std::uint16_t broj[MAKS_DUBINA] = {};
    for (Cvor* c : n->djeca) {
      if (c->visina == 0) {
        for (int h = 0; h < MAKS_DUBINA; ++h) ++broj[h];
        continue;
      }
      if (c->doVisine[0] == 0) BrojDoVisineIzracunaj(c, 0);  // fills c's table
      for (int h = 0; h < MAKS_DUBINA; ++h)
        broj[h] = static_cast<std::uint16_t>(broj[h] + c->doVisine[h]);
    }
    // From its own height on, the node itself counts too.
    for (int h = 0; h < MAKS_DUBINA; ++h)
      broj[h] = static_cast<std::uint16_t>(broj[h] + (h >= n->visina ? 1 : 0));
    std::copy(broj, broj + MAKS_DUBINA, n->doVisine);
  }
  return n->doVisine[granica];
}

bool IstaStabla(const Cvor* a, const Cvor* b) {
  if (a == b) return true;
  if (a->vrsta != b->vrsta || a->djeca.size() != b->djeca.size()) return false;
  if (a->velicina != 0 && b->velicina != 0 && a->velicina != b->velicina) return false;
  for (std::size_t i = 0; i < a->djeca.size(); ++i)
    if (!IstaStabla(a->djeca[i], b->djeca[i])) return false;
  return true;
}

void OblikStabla(Cvor* n) {
  if (n->velicina != 0) return;
  int visina = 0;
  std::uint32_t velicina = 1;
  for (Cvor* c : n->djeca) {
    OblikStabla(c);
    if (c->visina + 1 > visina) visina = c->visina + 1;
    velicina += c->velicina;
  }
  n->visina = static_cast<std::uint16_t>(visina);
  n->velicina = velicina;
}

Cvor::~Cvor() {
  obrisiDjecu();
  if (vrijednosti) vrijednosti->pusti();
}

void Cvor::postaviVrijednosti(Vrijednosti* w) {
  provjeren = false;
  if (w) w->zadrzi();
  if (vrijednosti) vrijednosti->pusti();
  vrijednosti = w;
}

void Cvor::obrisiDjecu() {
  for (Cvor* c : djeca) Pusti(c);
  djeca.clear();
}

std::string Cvor::ToStr() const {
  std::string s;
  dodajStr(this, s);
  return s;
}

std::string Cvor::ToGnu() const {
  std::string s;
  dodajGnu(this, s);
  return s;
}

Cvor* grow(int d, NacinKonstanti nacin) {
  double v = rnd01();
  if (!((v < VJEROJATNOST_OPERATORA && d > 0) || d == MAKS_DUBINA)) return list(d, nacin);
  Cvor* n = new Cvor();
  n->vrsta = rndOp();
  for (int i = 0; i < n->vrsta->brojOperanada; ++i) n->djeca.push_back(grow(d - 1, nacin));
  return n;
}

Cvor* full(int d, NacinKonstanti nacin) {
  if (d <= 0) return list(d, nacin);
  Cvor* n = new Cvor();
  n->vrsta = rndOp();
  for (int i = 0; i < n->vrsta->brojOperanada; ++i) n->djeca.push_back(full(d - 1, nacin));
  return n;
}

Cvor* rndStablo(int d, NacinKonstanti nacin) { return (rnd() % 2 != 0) ? full(d, nacin) : grow(d, nacin); }
