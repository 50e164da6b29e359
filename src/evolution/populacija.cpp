#include "evolution/populacija.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// A dobrota whose equals are the same bits, as the count of trees by run
// takes for granted: a number, and not -0 (which a sum of costs never is).
bool pracenaDobrota(double d) { return !std::isnan(d) && !(d == 0 && std::signbit(d)); }

// Makes b share a's tree.
void dijeliStablo(const Jedinka* a, Jedinka* b) {
  Cvor* zajednicko = Dijeli(a->korijen);
  Pusti(b->korijen);
  b->korijen = zajednicko;
}

}  // namespace

bool cmpJedPtr::operator()(const Jedinka* a, const Jedinka* b) const {
  return bolja(a->dobrota, b->dobrota);
}

bool cmpJedPtrPtr::operator()(Jedinka* const* p, Jedinka* const* q) const {
  return bolja((*p)->dobrota, (*q)->dobrota);
}

Populacija::Populacija(const VrstaPretrage& vrsta) : vrsta(vrsta) {
  jedinke.reserve(VELICINA_POPULACIJE);
  for (int i = 0; i < VELICINA_POPULACIJE && !prekidZatrazen; ++i)
    jedinke.push_back(new Jedinka(vrsta));
}

Populacija::~Populacija() {
  for (Jedinka* j : jedinke) delete j;
}

void Populacija::sortiraj(bool bezNan) {
  // Without a NaN, plain < on the dobrote gives every comparison the outcome
  // cmpJedPtr gives it, so std::sort makes the same moves, ties included.
  if (!bezNan && imaNan(jedinke))
    std::sort(jedinke.begin(), jedinke.end(), cmpJedPtr());
  else
    std::sort(jedinke.begin(), jedinke.end(),
              [](const Jedinka* a, const Jedinka* b) { return a->dobrota < b->dobrota; });
}

Jedinka* Populacija::best() {
  // The members may have been changed in any way since the last ranking.
  pracena = false;
  sortiraj();
  return jedinke[0];
}

int Populacija::prebrojiRazlike(bool spoji) {
  int broj = 0;
  const std::size_t n = jedinke.size();
  // A run's different trees, each the first member that has it.
  std::vector<Jedinka*> razliciti;
  razliciti.reserve(n);
  for (std::size_t i = 0; i < n;) {
    std::size_t kraj = i + 1;
    while (kraj < n && jedinke[kraj]->dobrota == jedinke[i]->dobrota) ++kraj;
    razliciti.clear();
    for (std::size_t k = i; k < kraj; ++k) {
      Jedinka* j = jedinke[k];
      bool nadjen = false;
      for (const Jedinka* r : razliciti) {
        if (r->korijen == j->korijen) nadjen = true;
        if (!nadjen && spoji && IstaStabla(r->korijen, j->korijen)) {
          dijeliStablo(r, j);
          nadjen = true;
        }
        if (nadjen) break;
      }
      if (!nadjen) razliciti.push_back(j);
    }
    broj += static_cast<int>(razliciti.size()) - 1;
    i = kraj;
  }
  return broj;
}

void Populacija::izbaci(std::size_t mjesto) {
  Jedinka* j = jedinke[mjesto];
  if (pracena) {
    // Its run loses a tree if no other member there has it.
    const double d = j->dobrota;
    bool druga = false, ista = false;
    for (std::size_t i = mjesto; !ista && i-- > 0 && jedinke[i]->dobrota == d;) {
      druga = true;
      ista = jedinke[i]->korijen == j->korijen;
    }
    for (std::size_t i = mjesto + 1; !ista && i < jedinke.size() && jedinke[i]->dobrota == d; ++i) {
      druga = true;
      ista = jedinke[i]->korijen == j->korijen;
    }
    if (druga && !ista) --razlike;
  }
  delete j;
  jedinke[mjesto] = nullptr;
}

Jedinka* Populacija::bestNakonZamjene(std::size_t mjesto) {
  Jedinka* novi = jedinke[mjesto];
  const double d = novi->dobrota;
  if (!pracena || !pracenaDobrota(d)) {
    // Whether the members can be counted does not depend on their order; if
    // they can, none is a NaN and the sort need not look for one.
    pracena = std::all_of(jedinke.begin(), jedinke.end(),
                          [](const Jedinka* j) { return pracenaDobrota(j->dobrota); });
    sortiraj(pracena);
    if (pracena) razlike = prebrojiRazlike(true);
    return jedinke[0];
  }
  // The new member goes after every other member not worse than it, so that
  // among equal formulas it is the one to take the tree of another.
  const auto pocetak = jedinke.begin();
  const auto nijeLosiji = [d](const Jedinka* j) { return !(d < j->dobrota); };
  const std::size_t cilj =
      static_cast<std::size_t>(std::partition_point(pocetak, pocetak + mjesto, nijeLosiji) -
                               pocetak) +
      static_cast<std::size_t>(
          std::partition_point(pocetak + mjesto + 1, jedinke.end(), nijeLosiji) -
          (pocetak + mjesto + 1));
  const auto premjesti = [pocetak](std::size_t od, std::size_t na) {
    if (na < od)
      std::rotate(pocetak + na, pocetak + od, pocetak + od + 1);
    else if (na > od)
      std::rotate(pocetak + od, pocetak + od + 1, pocetak + na + 1);
  };
  premjesti(mjesto, cilj);
  // Its run, just before it, gains a tree unless a member there is its formula.
  bool druga = false, ista = false;
  const Cvor* uporeden = nullptr;  // the tree last compared, not to be compared again at once
  for (std::size_t i = cilj; !ista && i-- > 0 && jedinke[i]->dobrota == d;) {
    druga = true;
    const Jedinka* j = jedinke[i];
    if (j->korijen == novi->korijen) {
      ista = true;
    } else if (j->korijen != uporeden) {
      uporeden = j->korijen;
      if (IstaStabla(j->korijen, novi->korijen)) {
        dijeliStablo(j, novi);
        ista = true;
      }
    }
  }
  if (druga && !ista) ++razlike;
  if (razlike != 0) {
    // Different formulas tie: std::sort decides their order, from the slots
    // as they were. None of them is a NaN, or they would not be counted.
    premjesti(cilj, mjesto);
    sortiraj(true);
  }
  if (provjeravaj) provjeriPracenje();
  return jedinke[0];
}

void Populacija::izmijenjena() { pracena = false; }

void Populacija::provjeriPracenje() {
  if (std::is_sorted(jedinke.begin(), jedinke.end(), cmpJedPtr()) &&
      razlike == prebrojiRazlike(false))
    return;
  std::fputs("Populacija: members were changed between steps without izmijenjena()\n", stderr);
  std::abort();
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
