#include "tree/odabir.h"

#include <cstdint>

#include "platform/generator.h"

int IzbrojiCvorove(Cvor* n, int granica, int dubina, int& maks) {
  int broj = 0;
  int s = dubina;
  for (Cvor* c : n->djeca) broj += IzbrojiCvorove(c, granica, dubina + 1, s);
  if (s - dubina <= granica) ++broj;
  if (s > maks) maks = s;
  return broj;
}

Cvor* NadiNtog(Cvor* n, int granica, int& k, int dubina, int& maks, int& nadena) {
  int s = dubina;
  for (Cvor* c : n->djeca) {
    Cvor* r = NadiNtog(c, granica, k, dubina + 1, s, nadena);
    if (r) return r;
  }
  if (s > maks) maks = s;
  if (s - dubina > granica) return nullptr;
  --k;
  if (k >= 0) return nullptr;
  nadena = dubina;
  return n;
}

namespace {

// The (k+1)-th node in post-order of the tree rooted at n whose height is at
// most `granica`, its depth written to `dubina` and the operand taken at each
// level to `put`. Each level is passed over or gone down by its operands'
// counts under the limit: the walk is one way down.
Cvor* nadi(Cvor* n, int granica, std::uint32_t k, int& dubina, Put& put) {
  int d = 0;
  for (;;) {
    // Post-order: the operands' subtrees in turn, then the node itself.
    Cvor* dalje = nullptr;
    std::size_t i = 0;
    for (; i < n->djeca.size(); ++i) {
      const std::uint32_t broj = BrojDoVisine(n->djeca[i], granica);
      if (k < broj) {
        dalje = n->djeca[i];
        break;
      }
      k -= broj;
    }
    if (!dalje) break;  // k is 0 and n is the one
    if (d < NAJDULJI_PUT) put.grane[d] = static_cast<unsigned char>(i);
    n = dalje;
    ++d;
  }
  dubina = d;
  put.duljina = d <= NAJDULJI_PUT ? d : -1;
  return n;
}

}  // namespace

Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina, Put* put) {
  Put mjesto;
  if (!put) put = &mjesto;
  put->duljina = -1;
  // The nodes and their order are those IzbrojiCvorove counts and NadiNtog
  // walks; the kept heights and counts spare walking what lies below the limit.
  OblikStabla(korijen);
  const std::uint32_t broj = BrojDoVisine(korijen, granica);
  if (broj == 0) return nullptr;  // only a negative limit gets here
  const std::uint32_t k = static_cast<std::uint32_t>(rnd() % static_cast<int>(broj));
  return nadi(korijen, granica, k, dubina, *put);
}
