#include "tree/odabir.h"

#include <algorithm>
#include <vector>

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

struct Kandidat {
  Cvor* cvor;
  int dubina;
};

// Appends, in post-order, each node of n's subtree whose height is at most
// `granica`, with its depth; returns n's height. The same nodes in the same
// order as IzbrojiCvorove counts and NadiNtog walks, in one pass.
int skupi(Cvor* n, int granica, int dubina, std::vector<Kandidat>& kandidati) {
  int visina = 0;
  for (Cvor* c : n->djeca) visina = std::max(visina, skupi(c, granica, dubina + 1, kandidati) + 1);
  if (visina <= granica) kandidati.push_back({n, dubina});
  return visina;
}

}  // namespace

Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina) {
  // Kept between calls: a search selects twice a step.
  static std::vector<Kandidat> kandidati;
  kandidati.clear();
  skupi(korijen, granica, 0, kandidati);
  if (kandidati.empty()) return nullptr;  // only a negative limit gets here
  const int k = rnd() % static_cast<int>(kandidati.size());
  dubina = kandidati[k].dubina;
  return kandidati[k].cvor;
}
