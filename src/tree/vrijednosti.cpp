#include "tree/vrijednosti.h"

#include <new>

#include "tree/bazen.h"

static_assert(sizeof(Vrijednosti) % alignof(double) == 0, "the values follow the header");

namespace {

#ifndef NAGIBAR_BEZ_BAZENA
// Freed buffers of one size wait here: a search frees and takes them by the
// million, all of the sample's size. A buffer of another size is freed.
struct Slobodna {
  Slobodna* sljedeca;
};
Slobodna* slobodne = nullptr;
std::size_t velicinaSlobodnih = 0;
#endif
std::size_t zivih_ = 0;
std::size_t uUporabi_ = 0;

void* uzmi(std::size_t bajtova) {
#ifndef NAGIBAR_BEZ_BAZENA
  if (bajtova == velicinaSlobodnih && slobodne) {
    Slobodna* s = slobodne;
    slobodne = s->sljedeca;
    return s;
  }
#endif
  ++zivih_;
  return ::operator new(bajtova);
}

void vrati(void* p, std::size_t bajtova) {
#ifndef NAGIBAR_BEZ_BAZENA
  if (bajtova != velicinaSlobodnih) {
    // The sample changed size: the waiting buffers are of no further use.
    while (slobodne) {
      Slobodna* s = slobodne;
      slobodne = s->sljedeca;
      ::operator delete(s);
      --zivih_;
    }
    velicinaSlobodnih = bajtova;
  }
  Slobodna* s = static_cast<Slobodna*>(p);
  s->sljedeca = slobodne;
  slobodne = s;
#else
  (void)bajtova;
  ::operator delete(p);
  --zivih_;
#endif
}

}  // namespace

std::size_t Vrijednosti::velicina(std::size_t n) {
  return sizeof(Vrijednosti) + n * (sizeof(double) + sizeof(unsigned char));
}

Vrijednosti* Vrijednosti::nove(std::size_t n) {
  Vrijednosti* w = new (uzmi(velicina(n))) Vrijednosti;
  ++uUporabi_;
  w->n = static_cast<std::uint32_t>(n);
  return w;
}

void Vrijednosti::pusti() {
  if (--drzaca != 0) return;
  const std::size_t bajtova = velicina(n);
  --uUporabi_;
  this->~Vrijednosti();
  vrati(this, bajtova);
}

std::size_t Vrijednosti::zivih() { return zivih_; }

std::size_t Vrijednosti::uUporabi() { return uUporabi_; }
