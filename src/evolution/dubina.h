#pragma once

#include "tree/cvor.h"

// How deep the trees of this process's search may grow: the random trees it
// starts from, those a mutation grows and the crossover children. Lower than
// MAKS_DUBINA only in a search aimed at short formulas; set before its
// first tree.
extern int dubinaStabla;

// Most nodes a tree of this process's search may have; 0 for no bound, the
// described search. Under a bound a random tree too large is drawn again, and
// crossover and mutation draw again what would make a child too large.
extern int najviseCvorova;
// Under a node bound, how deep the random trees are drawn: a search's first
// ones and those a mutation grows (never deeper than dubinaStabla allows).
extern int dubinaNovih;
