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

// The (k+1)-th node in post-order of n's subtree whose height is at most
// `granica`, n lying at depth d, its depth written to `dubina`; null when the
// subtree holds no more than k such nodes (k is then reduced by their
// number). A subtree no higher than the limit is passed over or gone down by
// its counts alone.
// The operand taken at each level goes to `put`, as far as it reaches.
Cvor* nadi(Cvor* n, int granica, std::uint32_t& k, int d, int& dubina, Put& put) {
  if (n->visina <= granica) {
    if (k >= n->velicina) {
      k -= n->velicina;
      return nullptr;
    }
    // Post-order: the children's subtrees in turn, then the node itself.
    for (;;) {
      Cvor* dalje = nullptr;
      std::size_t i = 0;
      for (; i < n->djeca.size(); ++i) {
        Cvor* c = n->djeca[i];
        if (k < c->velicina) {
          dalje = c;
          break;
        }
        k -= c->velicina;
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
  for (std::size_t i = 0; i < n->djeca.size(); ++i) {
    if (d < NAJDULJI_PUT) put.grane[d] = static_cast<unsigned char>(i);
    if (Cvor* r = nadi(n->djeca[i], granica, k, d + 1, dubina, put)) return r;
  }
  return nullptr;  // n itself is higher than the limit
}

}  // namespace

Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina, Put* put) {
  Put mjesto;
  if (!put) put = &mjesto;
  put->duljina = -1;
  // The nodes and their order are those IzbrojiCvorove counts and NadiNtog
  // walks; the kept heights and counts spare walking what lies below the limit.
  OblikStabla(korijen);
  const std::uint32_t broj = brojDo(korijen, granica);
  if (broj == 0) return nullptr;  // only a negative limit gets here
  std::uint32_t k = static_cast<std::uint32_t>(rnd() % static_cast<int>(broj));
  return nadi(korijen, granica, k, 0, dubina, *put);
}
