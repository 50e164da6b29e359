#pragma once

#include <string>
#include <vector>

#include "tree/cvor.h"
#include "tree/gradivo_funkcije.h"

// What a search scores by and how its trees are bounded; by default the
// described search. A search hands it to whatever depends on it: the score,
// the random trees, crossover and mutation, the end of a run.
struct VrstaPretrage {
  bool poSrednjima = false;  // scores by interval means; a run ends at PragSrednjih
  int dubina = MAKS_DUBINA;  // how deep its trees may grow
  // How deep each term of a tree may be (what its root's sums and
  // differences add up, as the fit takes them); 0 for no bound but `dubina`.
  int dubinaClana = 0;
  int najviseCvorova = 0;   // most nodes a tree may have; 0 for no bound
  int cijeleKonstante = 0;  // constants from [-100, 100); above 0, whole ones from -n to n
  // With whole constants, f's own constants and their companions, drawn as
  // often as the whole ones (KonstanteFunkcije); empty: whole ones alone.
  std::vector<std::string> konstanteFunkcije;
  // f's own subexpressions, drawn now and then as a random tree's leaves
  // (GradivoFunkcije); empty: none.
  Gradivo gradivo;
  bool linearni = false;  // fits its terms' coefficients (only with poSrednjima)
  bool nazivnik = false;  // ... and a quotient at the root over its denominator
  // Under a node bound, how deep the random trees are drawn: a search's first
  // ones and those a mutation grows (never deeper than `dubina` allows).
  int dubinaNovih = MAKS_DUBINA;

  // How its new constants are drawn.
  NacinKonstanti konstante() const {
    return {cijeleKonstante, &konstanteFunkcije,
            gradivo.stabla.empty() ? nullptr : &gradivo.stabla};
  }
  // Whether it fits its terms' coefficients (see ocjena/koeficijenti.h).
  bool linearno() const { return poSrednjima && linearni; }
  // Whether a tree whose root is a quotient is fitted over its denominator.
  bool kvocijentUKorijenu() const { return linearno() && nazivnik; }
};
