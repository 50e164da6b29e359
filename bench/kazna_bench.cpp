// Both figures of formulas on the problem in the working directory (its
// "operatori" and "ulaz"): for each line of standard input, a formula in the
// evaluator's syntax, prints its described Kazna, its score by interval
// means, whether it equals f's exact derivative by numbers
// (JednakostBrojevima: 1 or 0, - where f has no derivative here) and its
// score by interval means on the check sample (SrednjeProvjere). For comparing the results of two
// builds of the program on the same problem, whatever precision their own output has.
//
// With --derivacija, the figures of f's exact derivative instead, with the
// rounding level (PragSrednjih), the score's ratio to it and the steps that
// take more nodes than three: whether the interval measure holds the true
// derivative at the level; and its score on the check sample, the check's
// level, and whether the check agrees (SlazeSProvjerom).
//
// Usage: nagibar_bench_kazna [--derivacija] < formulas
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "algebra/sazimanje.h"
#include "input/ulaz.h"
#include "platform/konzola.h"
#include "report/dotjerivanje.h"
#include "report/jednakost.h"
#include "report/provjera.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

int main(int argc, char** argv) {
  napuniTabliceVrsta();
  std::string poruka;
  if (!ProcitajUlaz(poruka)) {
    std::fprintf(stderr, "%s", poruka.c_str());
    return 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--derivacija") == 0) {
    const std::optional<std::string> d = DerivacijaFunkcije(TekstFunkcije);
    if (!d) {
      std::fprintf(stderr, "no derivative of %s\n", TekstFunkcije.c_str());
      return 1;
    }
    const Kazne k = KazneTeksta(*d);
    std::printf(
        "%s: Kazna %.3g, by interval means %.3g, level %.3g, ratio %.3g, %zu steps with "
        "%zu nodes of their own; check %.3g, its level %.3g, %s\n",
        d->c_str(), k.kazna, k.srednje, PragSrednjih, k.srednje / PragSrednjih, gustiKoraci.size(),
        tezineGustih.size(), SrednjeProvjere(*d), uzorakProvjere.prag,
        SlazeSProvjerom(*d, k.srednje) ? "agrees" : "REJECTED");
    return 0;
  }
  const JednakostBrojevima brojevi;
  for (std::string redak; std::getline(std::cin, redak);) {
    const Kazne k = KazneTeksta(redak);
    std::printf("%.17g %.17g %s %.17g\n", k.kazna, k.srednje,
                !brojevi.poznata()       ? "-"
                : brojevi.jednako(redak) ? "1"
                                         : "0",
                SrednjeProvjere(redak));
  }
  return 0;
}
