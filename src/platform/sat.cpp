/*
 * Reads time through one replaceable clock, by default the steady clock in microseconds, which sat
 * and ProsloVrijeme share.
 */
#include "platform/sat.h"

#include <chrono>

namespace {

class MonotoniSat final : public Sat {
 public:
  double citaj() override {
    auto t = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::microseconds>(t).count());
  }
};

static_assert(TIKOVA_U_SEKUNDI == 1e6, "the platform clock counts microseconds");

MonotoniSat monotoni;
Sat* trenutni = &monotoni;

}  // namespace

double sat() { return trenutni->citaj(); }

double ProsloVrijeme(double t0) {
  // A difference of 90000000 ticks is 90 seconds, returned as 1.5 minutes.
  double sekunde = (sat() - t0) / TIKOVA_U_SEKUNDI;
  return sekunde / 60;
}

Sat* postaviSat(Sat* s) {
  Sat* prije = trenutni;
  trenutni = s ? s : &monotoni;
  return prije == &monotoni ? nullptr : prije;
}
