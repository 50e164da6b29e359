#include "evolution/krizanje.h"

#include "tree/odabir.h"

namespace {

// Mutation happens when the draw is at most this.
constexpr double VJEROJATNOST_MUTACIJE = 0.05;

}  // namespace

Jedinka* Krizaj(const Jedinka* a, const Jedinka* b) {
  Jedinka* dijete = KrizajStabla(a, b);
  dijete->nadiDobrotu();
  return dijete;
}

Jedinka* KrizajStabla(const Jedinka* a, const Jedinka* b) {
  // The child shares the values of what it takes over unchanged, so that
  // only the nodes above the graft are computed again.
  Jedinka* dijete = new Jedinka(a, true);
  int dR = 0;
  int dD = 0;
  Cvor* R = SlucajniCvor(dijete->korijen, MAKS_DUBINA, dR);
  Cvor* D = SlucajniCvor(b->korijen, MAKS_DUBINA - dR, dD);
  R->vrsta = D->vrsta;
  R->obrisiDjecu();
  for (const Cvor* c : D->djeca) R->djeca.push_back(new Cvor(c, true));
  R->postaviVrijednosti(D->vrijednosti);
  return dijete;
}

void Jedinka::Mutiraj() {
  if (MutirajStablo()) nadiDobrotu();
}

bool Jedinka::MutirajStablo() {
  if (rnd01() > VJEROJATNOST_MUTACIJE) return false;
  int d = 0;
  Cvor* P = SlucajniCvor(korijen, MAKS_DUBINA, d);
  for (Cvor*& dijete : P->djeca) {
    delete dijete;
    dijete = rndStablo(MAKS_DUBINA - 1 - d);
  }
  return true;
}
