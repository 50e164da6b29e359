#pragma once

#include "ocjena/vrsta_pretrage.h"
#include "tree/cvor.h"

// The seed of search `k` (counted from 0) of a program seeded with `sjeme`:
// search 0 takes `sjeme` itself, so that one search repeats the program run
// with a single search.
unsigned int SjemePretrage(unsigned int sjeme, int k);

// How many of `broj` searches score by interval means: all but a quarter,
// rounded down, and at least one, so that a single search is the described
// one.
int BrojKratkihPretraga(int broj);

// The kind of search `k` (counted from 0) of `broj`, for an f that is a
// quotient (FunkcijaJeKvocijent) or not.
VrstaPretrage VrstaPretrageBroj(int k, int broj, bool fJeKvocijent = false);

// The kind of search this process runs: that of its search in a child
// PokreniPretrage started, the described one elsewhere. For watching a
// search from outside only: the search hands its kind down itself.
const VrstaPretrage& VrstaOvePretrage();

// Whether a candidate that scores `srednja` by interval means is the
// derivative, so that every search stops: at PragSrednjih, and where f's
// exact derivative is known, equal to it by numbers. Enough free
// coefficients reach the rounding level without the derivative where its
// interval means are not what the rule takes them for (sqrt(x) at 0).
bool JeDerivacija(const Cvor* stablo, double srednja);

// Runs `broj` searches at once, each the eight runs in a child process of
// its own with the seed SjemePretrage(sjeme, k), once the input is read.
// Shows the best of all of them as it improves, keeps every improvement of
// it by the same rule a single search keeps its own (by the described
// fitness), stops every search once a candidate is the derivative
// (JeDerivacija), and ends as Pokreni does: the output of that best, status 0, or 1 after an interrupt or when
// no search could end. A SIGTERM or SIGHUP ends the searches and then the
// program by that signal.
int PokreniPretrage(int broj, unsigned int sjeme);
