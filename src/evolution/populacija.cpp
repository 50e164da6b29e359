#include "evolution/populacija.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Whether a member's dobrota is a NaN; two members at a time where the
// processor allows.
bool imaNan(const std::vector<Jedinka*>& jedinke) {
  const std::size_t n = jedinke.size();
  std::size_t i = 0;
  bool nan = false;
#ifdef __SSE2__
  __m128d neuredjeni = _mm_setzero_pd();
  for (; i + 2 <= n; i += 2) {
    const __m128d par = _mm_loadh_pd(_mm_load_sd(&jedinke[i]->dobrota), &jedinke[i + 1]->dobrota);
    neuredjeni = _mm_or_pd(neuredjeni, _mm_cmpunord_pd(par, par));
  }
  nan = _mm_movemask_pd(neuredjeni) != 0;
#endif
  for (; i < n; ++i) nan |= std::isnan(jedinke[i]->dobrota);
  return nan;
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
  // Without a NaN, plain < on the dobrote gives every comparison the outcome
  // cmpJedPtr gives it, so std::sort makes the same moves, ties included.
  if (imaNan(jedinke))
    std::sort(jedinke.begin(), jedinke.end(), cmpJedPtr());
  else
    std::sort(jedinke.begin(), jedinke.end(),
              [](const Jedinka* a, const Jedinka* b) { return a->dobrota < b->dobrota; });
  return jedinke[0];
}

std::array<Jedinka**, 3> Populacija::Odaberi3() {
  std::array<Jedinka**, 3> odabrani{};
  std::size_t broj = 0;
  while (broj < odabrani.size()) {
    unsigned r = static_cast<unsigned>(rnd());
    Jedinka** kandidat = &jedinke[r % jedinke.size()];
    bool ponovljen = false;
    for (std::size_t i = 0; i < broj; ++i)
      if (odabrani[i] == kandidat) ponovljen = true;
    if (!ponovljen) odabrani[broj++] = kandidat;
  }
  return odabrani;
}
