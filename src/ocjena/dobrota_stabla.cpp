#include "ocjena/dobrota_stabla.h"

#include <limits>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "ocjena/kazna.h"
#include "ocjena/pozivi_stabla.h"
#include "stanje/stanje.h"
#include "stanje/tocka.h"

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

}  // namespace

double DobrotaStabla(const Cvor* korijen) {
  PoPozivima& p = poPozivima();
  p.izracunaj(korijen, uzorak);
  return ZbrojKazni(uzorak, p.vrijednosti.data(), p.greske.data());
}

double DobrotaSrednjihStabla(const Cvor* korijen) {
  // A sample set without its nodes (as some tests set one) has no such score.
  if (!ImaCvorova()) return std::numeric_limits<double>::quiet_NaN();
  PoPozivima& p = poPozivima();
  p.izracunaj(korijen, uzorakSrednjih);
  return ZbrojKazniSrednjih(uzorak, p.vrijednosti.data(), p.greske.data());
}
