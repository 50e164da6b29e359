/*
 * Keeps the current receiver in one file-wide pointer that is never null, so callers need no
 * check.
 */
#include "evolution/prikaz.h"

namespace {

class TihiPrikaz final : public Prikaz {
 public:
  void poboljsanje(const Jedinka*) override {}
  void osvjezi(const Jedinka*) override {}
};

TihiPrikaz tihi;
Prikaz* trenutni = &tihi;

}  // namespace

Prikaz& trenutniPrikaz() { return *trenutni; }

Prikaz* postaviPrikaz(Prikaz* p) {
  Prikaz* prije = trenutni;
  trenutni = p ? p : &tihi;
  // Passing this result back to postaviPrikaz restores the earlier receiver, the silent one
  // included.
  return prije == &tihi ? nullptr : prije;
}
