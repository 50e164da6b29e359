#include "tree/cvor.h"

#include <cstdlib>
#include <new>

#include "platform/generator.h"
#include "tree/bazen.h"

static_assert(sizeof(Cvor) == 5 * sizeof(void*), "the mark takes no room of its own");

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

// KopijaSCijepom below `izvor`; `ispod` is set when the graft lies in it.
Cvor* kopijaSCijepom(const Cvor* izvor, const Cvor* mjesto, const Cvor* zamjena, bool& ispod) {
  if (izvor == mjesto) {
    ispod = true;
    return new Cvor(zamjena, true);
  }
  Cvor* n = new Cvor();
  n->vrsta = izvor->vrsta;
  bool cijepIspod = false;
  // Past the graft, the rest is a plain copy.
  for (const Cvor* c : izvor->djeca)
    n->djeca.push_back(cijepIspod ? new Cvor(c, true)
                                  : kopijaSCijepom(c, mjesto, zamjena, cijepIspod));
  n->postaviVrijednosti(izvor->vrijednosti);
  n->provjeren = izvor->provjeren && !cijepIspod;
  // Above the graft the shape is new; elsewhere it is the source's.
  n->visina = izvor->visina;
  n->velicina = cijepIspod ? 0 : izvor->velicina;
  ispod = ispod || cijepIspod;
  return n;
}

}  // namespace

Cvor* KopijaSCijepom(const Cvor* izvor, const Cvor* mjesto, const Cvor* zamjena) {
  bool ispod = false;
  return kopijaSCijepom(izvor, mjesto, zamjena, ispod);
}

bool OznaciPromjenu(Cvor* korijen, const Cvor* cvor) {
  bool nadjen = korijen == cvor;
  for (Cvor* c : korijen->djeca)
    if (!nadjen) nadjen = OznaciPromjenu(c, cvor);
  if (nadjen) {
    korijen->provjeren = false;
    korijen->velicina = 0;
  }
  return nadjen;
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
  for (Cvor* c : djeca) delete c;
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

Cvor* grow(int d) {
  Cvor* n = new Cvor();
  double v = rnd01();
  if ((v < VJEROJATNOST_OPERATORA && d > 0) || d == MAKS_DUBINA)
    n->vrsta = rndOp();
  else
    n->vrsta = rndKonst();
  for (int i = 0; i < n->vrsta->brojOperanada; ++i) n->djeca.push_back(grow(d - 1));
  return n;
}

Cvor* full(int d) {
  Cvor* n = new Cvor();
  n->vrsta = d > 0 ? rndOp() : rndKonst();
  for (int i = 0; i < n->vrsta->brojOperanada; ++i) n->djeca.push_back(full(d - 1));
  return n;
}

Cvor* rndStablo(int d) { return (rnd() % 2 != 0) ? full(d) : grow(d); }
