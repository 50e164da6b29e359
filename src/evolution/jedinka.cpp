#include "evolution/jedinka.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/dubina.h"
#include "evolution/dubina_clanova.h"
#include "evolution/fronta.h"
#include "evolution/kazna.h"
#include "evolution/koeficijenti.h"
#include "evolution/pozivi_stabla.h"
#include "evolution/vrednovanje.h"
#include "stanje/stanje.h"
#include "stanje/tocka.h"
#include "tree/bazen.h"

namespace {

// The values of a tree through the evaluator on its call text at every
// abscissa of `tocke`, for a tree that the node-by-node evaluation does not
// know, and the reference for it. One evaluator serves every such call: it
// registers its functions once, and each Parse starts afresh. The buffers
// are kept between calls.
struct PoPozivima {
  Evaluator evaluator;
  std::string pozivi;
  std::vector<double> xs, vrijednosti;
  std::vector<int> greske;

  void izracunaj(const Cvor* korijen, const std::vector<Tocka>& tocke) {
    if (PoziviStabla(korijen, pozivi))
      evaluator.ParsePozive(pozivi);
    else
      evaluator.Parse(korijen->ToStr());
    const std::size_t n = tocke.size();
    xs.resize(n);
    vrijednosti.resize(n);
    greske.resize(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = tocke[i].x;
    evaluator.EvalSve(xs.data(), n, vrijednosti.data(), greske.data());
  }
};

PoPozivima& poPozivima() {
  static PoPozivima p;
  return p;
}

// The front keeps the formula that was scored: the tree with its coefficients
// written in, built only when the front would keep it.
// `dodanih`: the nodes the formula adds to the tree, from DobrotaLinearnog.
void PonudiLinearnoFronti(Jedinka* j, std::size_t dodanih) {
  if (!aktivnaFronta) return;
  OblikStabla(j->korijen);
  if (!aktivnaFronta->primila(j->korijen->velicina + dodanih, j->dobrota)) return;
  Cvor* s = LinearnoStablo(j->korijen);
  aktivnaFronta->ponudi(s, j->dobrota);
  Pusti(s);
}

}  // namespace

double DobrotaStabla(const Cvor* korijen) {
  PoPozivima& p = poPozivima();
  p.izracunaj(korijen, uzorak);
  return ZbrojKazni(uzorak, p.vrijednosti.data(), p.greske.data());
}

double DobrotaSrednjihStabla(const Cvor* korijen) {
  // A sample set without its nodes (as some tests set one) has no such score.
  if (uzorakSrednjih.size() != 3 * uzorak.size()) return std::numeric_limits<double>::quiet_NaN();
  PoPozivima& p = poPozivima();
  p.izracunaj(korijen, uzorakSrednjih);
  return ZbrojKazniSrednjih(uzorak, p.vrijednosti.data(), p.greske.data());
}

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

Jedinka::Jedinka()
    : korijen(rndStablo(najviseCvorova > 0 ? std::min(dubinaStabla, dubinaNovih)
                        : dubinaClana > 0  ? std::min(dubinaStabla, dubinaClana)
                                           : dubinaStabla)) {
  if (najviseCvorova > 0) {
    for (OblikStabla(korijen); korijen->velicina > static_cast<std::uint32_t>(najviseCvorova);
         OblikStabla(korijen)) {
      Pusti(korijen);
      korijen = rndStablo(std::min(dubinaStabla, dubinaNovih));
    }
  }
  nadiDobrotu();
}

Jedinka::Jedinka(const Jedinka* izvor, bool dijeliVrijednosti)
    : korijen(new Cvor(izvor->korijen, dijeliVrijednosti)), dobrota(izvor->dobrota) {}

Jedinka::Jedinka(Cvor* stablo) : korijen(stablo) { nadiDobrotu(); }

Jedinka::~Jedinka() {
  if (korijen) Pusti(korijen);
}

std::string Jedinka::ToStr() const { return korijen->ToStr(); }

std::string Jedinka::ToGnu() const { return korijen->ToGnu(); }

void Jedinka::nadiDobrotu() {
  VrednovanjeStabla& v = vrednovanjeStabla();
  if (v.vrednuj(korijen, poSrednjima ? uzorakSrednjih : uzorak)) {
    // A tree whose root took stored values is one scored before.
    if (PamcenjeDobrotaUkljuceno() && v.imaDobrotu()) {
      ++v.pogodaka;
      dobrota = v.dobrota();
      return;
    }
    ++v.promasaja;
    if (PosmatracDobrote) PosmatracDobrote(this);
    if (linearniKoeficijenti) {
      std::size_t dodanih = 0;
      dobrota = DobrotaLinearnog(korijen, &dodanih);
      // The terms' evaluation took the evaluation's root: back to this tree's.
      v.vrednuj(korijen, uzorakSrednjih);
      v.zapamtiDobrotu(dobrota);
      PonudiLinearnoFronti(this, dodanih);
      return;
    }
    dobrota = poSrednjima ? ZbrojKazniSrednjih(uzorak, v.vrijednosti(), v.greske())
                          : ZbrojKazni(uzorak, v.vrijednosti(), v.greske());
    v.zapamtiDobrotu(dobrota);
    PonudiFronti(this);
    return;
  }
  if (PosmatracDobrote) PosmatracDobrote(this);
  if (linearniKoeficijenti) {
    std::size_t dodanih = 0;
    dobrota = DobrotaLinearnog(korijen, &dodanih);
    PonudiLinearnoFronti(this, dodanih);
    return;
  }
  dobrota = poSrednjima ? DobrotaSrednjihStabla(korijen) : DobrotaStabla(korijen);
  PonudiFronti(this);
}

bool poSrednjima = false;

int dubinaStabla = MAKS_DUBINA;
int najviseCvorova = 0;
int dubinaNovih = MAKS_DUBINA;
