/*
 * Keeps the tables of node kinds and draws kinds from them at random. The tables must be filled
 * before the first draw, as `rndKonst` hands out entry 0 and relies on the reserved room. The
 * draws all advance one generator, so adding or reordering calls changes what a seed yields.
 */
#include "tree/vrsta_cvora.h"

#include <cmath>

#include "platform/generator.h"
#include "platform/konzola.h"

std::vector<VrstaCvora> sviOperatori;
std::vector<VrstaCvora> operatori;
std::vector<VrstaCvora> konstante;

namespace {

// A terminal is the variable when its draw is below this.
constexpr double VJEROJATNOST_VARIJABLE = 0.7;
// Constants are drawn from [DONJA_KONSTANTA, DONJA_KONSTANTA + RASPON_KONSTANTI).
constexpr double DONJA_KONSTANTA = -100.0;
constexpr double RASPON_KONSTANTI = 200.0;
// The share of f's constants among the drawn ones, beside whole constants.
constexpr double UDIO_KONSTANTI_FUNKCIJE = 0.5;

}  // namespace

void napuniTabliceVrsta() {
  sviOperatori.emplace_back("+", "(O)+(O)", "(O)+(O)", 2);
  sviOperatori.emplace_back("-", "(O)-(O)", "(O)-(O)", 2);
  sviOperatori.emplace_back("*", "(O)*(O)", "(O)*(O)", 2);
  sviOperatori.emplace_back("/", "(O)/(O)", "(O)/(O)", 2);
  sviOperatori.emplace_back("^", "(O)^(O)", "(O)**(O)", 2);
  sviOperatori.emplace_back("sin", "sin(O)", "sin(O)", 1);
  sviOperatori.emplace_back("cos", "cos(O)", "cos(O)", 1);
  sviOperatori.emplace_back("ln", "log(O)", "log(O)", 1);
  sviOperatori.emplace_back("exp", "exp(O)", "exp(O)", 1);
  konstante.reserve(MAKS_KONSTANTI);
  konstante.emplace_back("x", "x", "x", 0);
}

double rnd01() {
  return static_cast<double>(rnd() % GENERATOR_MAKS) / static_cast<double>(GENERATOR_MAKS);
}

VrstaCvora* rndOp() {
  unsigned r = static_cast<unsigned>(rnd());
  return &operatori[r % operatori.size()];
}

VrstaCvora* rndKonst(NacinKonstanti nacin) {
  double v = rnd01();
  if (v < VJEROJATNOST_VARIJABLE) return &konstante[0];
  if (konstante.size() < MAKS_KONSTANTI) {
    double c = rnd01() * RASPON_KONSTANTI + DONJA_KONSTANTA;
    // With cijele = 10, c = -37.26 scales to -3.726 and rounds to -4. Adding 0.0 turns a rounded
    // -0 into 0, which would otherwise be written -0.000000.
    if (nacin.cijele > 0) c = std::round(c * nacin.cijele / -DONJA_KONSTANTA) + 0.0;
    std::string tekst = formatiraj("%lf", c);
    const std::vector<std::string>* f = nacin.izFunkcije;
    // The share is tested last, so this `rnd01` is drawn only when there are texts to choose from.
    if (nacin.cijele > 0 && f && !f->empty() && rnd01() < UDIO_KONSTANTI_FUNKCIJE)
      tekst = (*f)[static_cast<unsigned>(rnd()) % f->size()];
    konstante.emplace_back("K", tekst, tekst, 0);
    return &konstante.back();
  }
  // The pool is full: an existing kind is reused, whatever `nacin` asks, since growing past the
  // reserve would move entries.
  unsigned r = static_cast<unsigned>(rnd());
  return &konstante[r % MAKS_KONSTANTI];
}
