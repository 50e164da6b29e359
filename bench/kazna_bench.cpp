// Both figures of formulas on the problem in the working directory (its
// "operatori" and "ulaz"): for each line of standard input, a formula in the
// evaluator's syntax, prints its described Kazna and its score by interval
// means. For comparing the results of two builds of the program on the same
// problem, whatever precision their own output has.
//
// Usage: nagibar_bench_kazna < formulas
#include <cstdio>
#include <iostream>
#include <string>

#include "input/ulaz.h"
#include "platform/konzola.h"
#include "report/dotjerivanje.h"
#include "tree/vrsta_cvora.h"

int main() {
  napuniTabliceVrsta();
  std::string poruka;
  if (!ProcitajUlaz(poruka)) {
    std::fprintf(stderr, "%s", poruka.c_str());
    return 1;
  }
  for (std::string redak; std::getline(std::cin, redak);) {
    const Kazne k = KazneTeksta(redak);
    std::printf("%.17g %.17g\n", k.kazna, k.srednje);
  }
  return 0;
}
