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
  // The nodes are drawn in the parents, whose shape the child's copy has, and
  // the copy is made with the graft in place: the subtree it replaces is
  // never copied. The child shares the values of what it takes over
  // unchanged, so that only the nodes above the graft are computed again.
  int dR = 0;
  int dD = 0;
  const Cvor* R = SlucajniCvor(a->korijen, MAKS_DUBINA, dR);
  const Cvor* D = SlucajniCvor(b->korijen, MAKS_DUBINA - dR, dD);
  return new Jedinka(KopijaSCijepom(a->korijen, R, D), a->dobrota);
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
  OznaciPromjenu(korijen, P);
  return true;
}
