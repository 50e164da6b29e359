#pragma once

// Number of search runs.
inline constexpr int BROJ_POKRETANJA = 8;

// Seeds the generator, installs the interrupt handler, fills the kind tables
// and shows the title screen.
void Init();

// The SIGINT handler: before the input is read it ends the program at once
// with status 1, writing nothing; afterwards it only records the interrupt,
// which the program acts on at the next point where its data are complete.
void prekid(int);

// Acts on a recorded interrupt: during the search it writes the latest
// improvement (or a fresh random individual) as the result, and the status
// is 1.
void ProvjeriPrekid();

// The whole program: input, eight runs, output. Returns the exit status.
int Pokreni();
