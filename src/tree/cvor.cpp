#include "tree/cvor.h"

#include "platform/generator.h"

namespace {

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

Cvor::Cvor(const Cvor* izvor) : vrsta(izvor->vrsta) {
  djeca.reserve(izvor->djeca.size());
  for (const Cvor* c : izvor->djeca) djeca.push_back(new Cvor(c));
}

Cvor::~Cvor() { obrisiDjecu(); }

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
