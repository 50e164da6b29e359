#include "evolution/krizanje.h"

#include <cstdlib>

#include "evolution/dubina.h"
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
  // The nodes are drawn in the parents, whose shape the child has. The child
  // is new only on the way down to the graft; it shares with its parents
  // every other subtree and the grafted one, nodes and values, so that only
  // the nodes above the graft are computed again.
  int dR = 0;
  int dD = 0;
  Put put;
  SlucajniCvor(a->korijen, dubinaStabla, dR, &put);
  Cvor* D = SlucajniCvor(b->korijen, dubinaStabla - dR, dD);
  return new Jedinka(KopijaSCijepom(a->korijen, put, D), a->dobrota);
}

void Jedinka::Mutiraj() {
  if (MutirajStablo()) nadiDobrotu();
}

bool Jedinka::MutirajStablo() {
  if (rnd01() > VJEROJATNOST_MUTACIJE) return false;
  int d = 0;
  Put put;
  SlucajniCvor(korijen, dubinaStabla, d, &put);
  // The tree may share the way down with others: it gets its own first.
  if (put.duljina < 0) std::abort();  // no tree of the search is that deep
  Cvor* P = VlastitiPut(korijen, put);
  for (Cvor*& dijete : P->djeca) {
    Pusti(dijete);
    dijete = rndStablo(dubinaStabla - 1 - d);
  }
  return true;
}
