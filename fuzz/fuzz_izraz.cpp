// Feeds arbitrary text to our parser of f(x) and evaluates what it accepts
// at ordinary and awkward abscissae. One evaluator lives across inputs, as in
// a long search, and a fresh one is made for each: both must agree.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "evaluator/evaluator.h"

namespace {

const double APSCISE[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    -2.75,
    3.14159,
    1e-300,
    -1e-300,
    1e300,
    -1e300,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

void provjeri(bool uvjet, const char* sto, const std::string& tekst) {
  if (uvjet) return;
  std::fprintf(stderr, "fuzz_izraz: %s for \"%s\"\n", sto, tekst.c_str());
  std::abort();
}

bool isti(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* podaci, size_t n) {
  static Evaluator trajni;
  const std::string tekst(reinterpret_cast<const char*>(podaci), n);
  Evaluator svjezi;
  const int p1 = trajni.Parse(tekst);
  const int p2 = svjezi.Parse(tekst);
  provjeri(p1 == p2, "parse results differ between evaluators", tekst);
  provjeri(p1 == -1 || (p1 >= 0 && static_cast<size_t>(p1) <= n),
           "a fault position outside the text", tekst);
  for (double x : APSCISE) {
    const double a = trajni.Eval(x);
    const int ga = trajni.EvalError();
    const double b = svjezi.Eval(x);
    const int gb = svjezi.EvalError();
    provjeri(ga == gb && isti(a, b), "evaluators disagree", tekst);
    if (p1 != -1) {
      provjeri(ga != 0 && a == 0.0, "a value without a parsed text", tekst);
    } else if (ga != 0) {
      provjeri(a == 0.0, "a value other than 0 after an error", tekst);
    }
  }
  return 0;
}
