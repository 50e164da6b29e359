#pragma once

#include <optional>

#include "evolution/evolucija.h"

// Number of search runs.
inline constexpr int BROJ_POKRETANJA = 8;

// Under a time budget each run may last an equal share of it, and ends after
// this fraction of its share without an improvement: about the proportion
// of the described limits, 0.16 to 0.66 minutes.
inline constexpr int DIJELOVA_STAGNACIJE = 4;

struct Opcije;

// The limits of each run when the whole search has `sekunde` seconds: a
// run lasts at most an eighth of them, and a quarter of that without an
// improvement.
RokoviPokretanja RokoviVremena(int sekunde);

// Seeds the generator with `sjeme`, installs the interrupt handler, fills the
// kind tables and shows the title screen with the seed, and the time budget
// when there is one.
void Init(unsigned int sjeme, std::optional<int> vrijeme = std::nullopt);

// The SIGINT handler: before the input is read it ends the program at once
// with status 1, writing nothing; afterwards it only records the interrupt,
// which ends the search between two steps.
void prekid(int);

// The whole program: input, eight runs, output. Returns the exit status: 0,
// or 1 after an interrupt, whose output is the latest improvement (or a
// fresh random individual when none was kept). With several searches they
// run at once, in child processes, and the output is the best of them all.
// Without a seed in the options, the clock gives one.
int Pokreni(const Opcije& opcije);
int Pokreni();
