#pragma once

#include "tree/cvor.h"

// How deep the trees of this process's search may grow: the random trees it
// starts from, those a mutation grows and the crossover children. Lower than
// MAKS_DUBINA only in a search aimed at short formulas; set before its
// first tree.
extern int dubinaStabla;
