#pragma once

#include "tree/cvor.h"

// What a search scores by and how its trees are bounded; by default the
// described search. A search hands it to whatever depends on it: the score,
// the random trees, crossover and mutation, the end of a run.
struct VrstaPretrage {
  bool poSrednjima = false;  // scores by interval means; a run ends at PragSrednjih
  int dubina = MAKS_DUBINA;  // how deep its trees may grow
  int najviseCvorova = 0;    // most nodes a tree may have; 0 for no bound
  int cijeleKonstante = 0;   // constants from [-100, 100); above 0, whole ones from -n to n
  bool linearni = false;     // fits its terms' coefficients (only with poSrednjima)
  bool nazivnik = false;     // ... and a quotient at the root over its denominator
  // Under a node bound, how deep the random trees are drawn: a search's first
  // ones and those a mutation grows (never deeper than `dubina` allows).
  int dubinaNovih = MAKS_DUBINA;

  // Whether it fits its terms' coefficients (see ocjena/koeficijenti.h).
  bool linearno() const { return poSrednjima && linearni; }
  // Whether a tree whose root is a quotient is fitted over its denominator.
  bool kvocijentUKorijenu() const { return linearno() && nazivnik; }
};
