// Test helper for SazetakTest.TheSameTreesGiveTheSameTextsInEveryProcess:
// prints the simplified text and the exact derivative of a fixed, seeded
// set of random trees, one line per tree, so that two processes with
// different memory layouts can be compared.
//
// Usage: nagibar_ispis_sazetaka TREES BLOCKS
// BLOCKS small blocks of assorted sizes are allocated first and kept to the
// end, so that the heap lies differently from a run with another count.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "algebra/sazimanje.h"
#include "platform/generator.h"
#include "tree/cvor.h"
#include "tree/vrsta_cvora.h"

namespace {

constexpr unsigned SJEME = 2024;
// Deep enough for sums among the factors of products, small enough to be quick.
constexpr int DUBINA = 5;

const char* ili(const std::optional<std::string>& t) { return t ? t->c_str() : "-"; }

}  // namespace

// GiNaC leaks the expression it was building when it throws (a pole in the
// derivative of some random trees), which the algebra catches: in a
// sanitized build the leak checker would fail this helper for GiNaC's
// leaks, which the comparison is not about. The sanitizers' other checks
// stay on.
extern "C" int __lsan_is_turned_off() { return 1; }

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TREES BLOCKS\n", argv[0]);
    return 2;
  }
  const int stabala = std::atoi(argv[1]);
  const int blokova = std::atoi(argv[2]);
  std::vector<void*> blokovi;
  for (int i = 0; i < blokova; ++i) blokovi.push_back(std::malloc(16 + (i * 37) % 500));

  napuniTabliceVrsta();
  for (const char* ime : {"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"})
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == ime) operatori.push_back(v);
  posijaj(SJEME);
  for (int i = 0; i < stabala; ++i) {
    Cvor* c = rndStablo(DUBINA);
    std::printf("%s | %s\n", ili(SazmiStablo(c)), ili(DerivacijaFunkcije(c->ToStr())));
    delete c;
  }
  for (void* b : blokovi) std::free(b);
  std::fflush(stdout);
  return 0;
}
