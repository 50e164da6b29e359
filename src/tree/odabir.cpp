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

// Number of nodes in n's subtree whose height is at most `granica`: a subtree
// no higher than that counts whole, without a walk.
std::uint32_t brojDo(const Cvor* n, int granica) {
  if (n->visina <= granica) return n->velicina;
  std::uint32_t broj = 0;
  for (const Cvor* c : n->djeca) broj += brojDo(c, granica);
  return broj;
}

}  // namespace

Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina) {
  // The nodes and their order are those IzbrojiCvorove counts and NadiNtog
  // walks; the kept heights and counts lead to the drawn one down one path.
  OblikStabla(korijen);
  const std::uint32_t broj = brojDo(korijen, granica);
  if (broj == 0) return nullptr;  // only a negative limit gets here
  std::uint32_t k = static_cast<std::uint32_t>(rnd() % static_cast<int>(broj));
  Cvor* n = korijen;
  int d = 0;
  // Post-order: the children's subtrees in turn, then the node itself, which
  // counts only when no higher than the limit.
  for (;;) {
    Cvor* dalje = nullptr;
    for (Cvor* c : n->djeca) {
      const std::uint32_t b = brojDo(c, granica);
      if (k < b) {
        dalje = c;
        break;
      }
      k -= b;
    }
    if (!dalje) break;  // k is 0 and n is the one
    n = dalje;
    ++d;
  }
  dubina = d;
  return n;
}
