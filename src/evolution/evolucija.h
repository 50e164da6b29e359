#pragma once

#include <vector>

#include "ocjena/vrsta_pretrage.h"

class Jedinka;
class Populacija;

// An improvement counts when it is below this fraction of the best before:
// the population's best against the overall best, and a tuned result
// against the search's.
inline constexpr double OMJER_POBOLJSANJA = 0.99;
// The run ends once the overall best is below this ...
inline constexpr double CILJ = 1e-6;
// ... or, in a search of kind `vrsta` that scores by interval means, at or
// below PragSrednjih (OMJER_CILJA_LINEARNIH of it where the search fits
// coefficients).
bool DosegnutCilj(double dobrota, const VrstaPretrage& vrsta = {});

// The time limits of a run, in minutes; by default the described ones.
struct RokoviPokretanja {
  // A run lasts at most this long ...
  double trajanje = 0.66;
  // ... and ends sooner after this long without an improvement.
  double stagnacija = 0.16;
};

// The limits of every run of this process's search; a time budget for the
// whole search replaces them before the first run.
extern RokoviPokretanja rokovi;

// One step: the worst of three drawn members is replaced by the crossover
// child of the other two, which is offered to mutation, all as the
// population's kind of search does it; returns the population's best after
// the step.
Jedinka* Korak(Populacija& populacija);

// Every improvement of the overall best, oldest first; owned until the program ends.
extern std::vector<Jedinka*> MeduRezultati;

// One timed run of the search; `najbolja` is the overall best, which the run
// may replace (the caller then owns the new one). A recorded interrupt ends
// the run between two steps, or right after the population is built. Each
// kept improvement and each timed redraw goes to trenutniPrikaz(). The run
// is of a search of kind `vrsta`. Its target and stagnation go by the
// overall best, but where the search fits coefficients the target goes by
// the run's own best: such a run takes its steps even where the overall best
// is at the target, and its best at the target goes to trenutniPrikaz()
// whether or not kept.
void Evolucija(Jedinka*& najbolja, const VrstaPretrage& vrsta = {});
