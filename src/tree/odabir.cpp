#include "tree/odabir.h"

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

Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina) {
  int m = 0;
  int broj = IzbrojiCvorove(korijen, granica, 0, m);
  if (broj == 0) return nullptr;  // only a negative limit gets here
  int k = rnd() % broj;
  m = 0;
  return NadiNtog(korijen, granica, k, 0, m, dubina);
}
