#include "evolution/populacija.h"

#include <algorithm>
#include <cmath>

#include "platform/generator.h"
#include "platform/prekid.h"

namespace {

// Strictly less, with NaN after every number, so that sorting stays a strict
// weak order whatever the sample holds.
bool bolja(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

bool cmpJedPtr::operator()(const Jedinka* a, const Jedinka* b) const {
  return bolja(a->dobrota, b->dobrota);
}

bool cmpJedPtrPtr::operator()(Jedinka* const* p, Jedinka* const* q) const {
  return bolja((*p)->dobrota, (*q)->dobrota);
}

Populacija::Populacija() {
  jedinke.reserve(VELICINA_POPULACIJE);
  for (int i = 0; i < VELICINA_POPULACIJE && !prekidZatrazen; ++i) jedinke.push_back(new Jedinka());
}

Populacija::~Populacija() {
  for (Jedinka* j : jedinke) delete j;
}

Jedinka* Populacija::best() {
  std::sort(jedinke.begin(), jedinke.end(), cmpJedPtr());
  return jedinke[0];
}

std::vector<Jedinka**> Populacija::Odaberi3() {
  std::vector<Jedinka**> odabrani;
  odabrani.reserve(3);
  while (odabrani.size() < 3) {
    unsigned r = static_cast<unsigned>(rnd());
    Jedinka** kandidat = &jedinke[r % jedinke.size()];
    bool ponovljen = false;
    for (Jedinka** o : odabrani)
      if (o == kandidat) ponovljen = true;
    if (!ponovljen) odabrani.push_back(kandidat);
  }
  return odabrani;
}
