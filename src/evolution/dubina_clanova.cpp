/*
 * Walks down through the binary + and - nodes at a tree's top, measuring heights and depths from
 * where they end.
 */
#include "evolution/dubina_clanova.h"

#include <algorithm>

namespace {

bool zbrajanje(const Cvor* c) {
  return c->djeca.size() == 2 && (c->vrsta->naziv == "+" || c->vrsta->naziv == "-");
}

}  // namespace

int VisinaClanova(const Cvor* n) {
  if (!zbrajanje(n)) return n->visina;
  return std::max(VisinaClanova(n->djeca[0]), VisinaClanova(n->djeca[1]));
}

int DubinaUClanu(const Cvor* korijen, const Put& put) {
  const Cvor* n = korijen;
  int d = 0;
  for (; d < put.duljina && zbrajanje(n); ++d) n = n->djeca[put.grane[d]];
  // With sums at the root and its child, a path of length 3 gives 3 - 2 = 1.
  return zbrajanje(n) ? -1 : put.duljina - d;
}
