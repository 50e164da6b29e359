#pragma once

#include "tree/cvor.h"

// Number of nodes in n's subtree whose own height is at most `granica`; n lies
// at depth `dubina`. Raises `maks` to the greatest depth in the subtree.
int IzbrojiCvorove(Cvor* n, int granica, int dubina, int& maks);

// The (k+1)-th node in post-order whose height is at most `granica`, its depth
// written to `nadena`; null when the subtree holds no more than k such nodes
// (k is then reduced by their number).
Cvor* NadiNtog(Cvor* n, int granica, int& k, int dubina, int& maks, int& nadena);

// A node of the tree whose height is at most `granica` (0 or more), each with
// equal chance; its depth is written to `dubina`, and the way down to it to
// `put` when one is given.
Cvor* SlucajniCvor(Cvor* korijen, int granica, int& dubina, Put* put = nullptr);
