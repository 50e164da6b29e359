#include "evolution/jedinka.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "evolution/fronta.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/kazna.h"
#include "ocjena/koeficijenti.h"
#include "ocjena/vrednovanje.h"
#include "stanje/stanje.h"
#include "stanje/tocka.h"
#include "tree/bazen.h"

namespace {

// The front keeps the formula that was scored: the tree with its coefficients
// written in, built only when the front would keep it.
// `dodanih`: the nodes the formula adds to the tree, and `prilagodba` its
// fit, both from DobrotaLinearnog.
void PonudiLinearnoFronti(Jedinka* j, std::size_t dodanih, const VrstaPretrage& vrsta,
                          const Prilagodba& prilagodba) {
  if (!aktivnaFronta) return;
  OblikStabla(j->korijen);
  if (!aktivnaFronta->primila(j->korijen->velicina + dodanih, j->dobrota)) return;
  Cvor* s = LinearnoStablo(j->korijen, vrsta, &prilagodba);
  aktivnaFronta->ponudi(s, j->dobrota);
  Pusti(s);
}

// The fit the front's formula is written from, kept for its room; out of
// nadiDobrotu, whose every call would otherwise test that it is made.
Prilagodba prilagodba;

}  // namespace

void (*PosmatracDobrote)(const Jedinka* jedinka) = nullptr;

namespace {

#ifndef NAGIBAR_BEZ_BAZENA
// Room of a freed individual: the link to the next one, or a whole individual.
// The list only grows to the most individuals alive at once.
union Slobodna {
  Slobodna* sljedeca;
  alignas(Jedinka) unsigned char mjesto[sizeof(Jedinka)];
};
Slobodna* slobodne = nullptr;
#endif

}  // namespace

// Under AddressSanitizer individuals come from the ordinary heap, so that one
// used after it was freed is caught.
void* Jedinka::operator new(std::size_t velicina) {
#ifndef NAGIBAR_BEZ_BAZENA
  if (velicina == sizeof(Jedinka) && slobodne) {
    Slobodna* s = slobodne;
    slobodne = s->sljedeca;
    return s;
  }
  if (velicina == sizeof(Jedinka)) return ::operator new(sizeof(Slobodna));
#endif
  return ::operator new(velicina);
}

void Jedinka::operator delete(void* p, std::size_t velicina) {
  if (!p) return;
#ifndef NAGIBAR_BEZ_BAZENA
  if (velicina == sizeof(Jedinka)) {
    Slobodna* s = static_cast<Slobodna*>(p);
    s->sljedeca = slobodne;
    slobodne = s;
    return;
  }
#else
  (void)velicina;
#endif
  ::operator delete(p);
}

Jedinka::Jedinka(const VrstaPretrage& vrsta)
    : korijen(rndStablo(vrsta.najviseCvorova > 0 ? std::min(vrsta.dubina, vrsta.dubinaNovih)
                        : vrsta.dubinaClana > 0  ? std::min(vrsta.dubina, vrsta.dubinaClana)
                                                 : vrsta.dubina,
                        vrsta.konstante())) {
  if (vrsta.najviseCvorova > 0) {
    for (OblikStabla(korijen); korijen->velicina > static_cast<std::uint32_t>(vrsta.najviseCvorova);
         OblikStabla(korijen)) {
      Pusti(korijen);
      korijen = rndStablo(std::min(vrsta.dubina, vrsta.dubinaNovih), vrsta.konstante());
    }
  }
  nadiDobrotu(vrsta);
}

Jedinka::Jedinka(const Jedinka* izvor, bool dijeliVrijednosti)
    : korijen(new Cvor(izvor->korijen, dijeliVrijednosti)), dobrota(izvor->dobrota) {}

Jedinka::Jedinka(Cvor* stablo, const VrstaPretrage& vrsta) : korijen(stablo) { nadiDobrotu(vrsta); }

Jedinka::~Jedinka() {
  if (korijen) Pusti(korijen);
}

std::string Jedinka::ToStr() const { return korijen->ToStr(); }

std::string Jedinka::ToGnu() const { return korijen->ToGnu(); }

void Jedinka::nadiDobrotu(const VrstaPretrage& vrsta) {
  VrednovanjeStabla& v = vrednovanjeStabla();
  if (v.vrednuj(korijen, vrsta.poSrednjima ? uzorakSrednjih : uzorak)) {
    // A tree whose root took stored values is one scored before.
    if (PamcenjeDobrotaUkljuceno() && v.imaDobrotu()) {
      ++v.pogodaka;
      dobrota = v.dobrota();
      return;
    }
    ++v.promasaja;
    if (PosmatracDobrote) PosmatracDobrote(this);
    if (vrsta.linearno()) {
      std::size_t dodanih = 0;
      dobrota = DobrotaLinearnog(korijen, vrsta, &dodanih, &prilagodba);
      // The terms' evaluation took the evaluation's root: back to this tree's.
      v.vrednuj(korijen, uzorakSrednjih);
      v.zapamtiDobrotu(dobrota);
      PonudiLinearnoFronti(this, dodanih, vrsta, prilagodba);
      return;
    }
    dobrota = vrsta.poSrednjima ? ZbrojKazniSrednjih(uzorak, v.vrijednosti(), v.greske())
                                : ZbrojKazni(uzorak, v.vrijednosti(), v.greske());
    v.zapamtiDobrotu(dobrota);
    PonudiFronti(this);
    return;
  }
  if (PosmatracDobrote) PosmatracDobrote(this);
  if (vrsta.linearno()) {
    std::size_t dodanih = 0;
    dobrota = DobrotaLinearnog(korijen, vrsta, &dodanih, &prilagodba);
    PonudiLinearnoFronti(this, dodanih, vrsta, prilagodba);
    return;
  }
  dobrota = vrsta.poSrednjima ? DobrotaSrednjihStabla(korijen) : DobrotaStabla(korijen);
  PonudiFronti(this);
}
