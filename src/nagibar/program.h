#pragma once

// Number of search runs.
inline constexpr int BROJ_POKRETANJA = 8;

struct Opcije;

// Seeds the generator with `sjeme`, installs the interrupt handler, fills the
// kind tables and shows the title screen with the seed.
void Init(unsigned int sjeme);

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
