#pragma once

#include "tree/cvor.h"

// Most levels a term of a tree may have, in a search that bounds its terms
// rather than its whole tree; 0 for no such bound. A tree's terms are what
// its root's sums and differences add up, as the fit of their coefficients
// takes them (koeficijenti.h), so a sum of terms each as deep as this can be
// built. dubinaStabla still bounds the whole tree, the sums above the terms
// included. Set before the search's first tree.
extern int dubinaClana;

// The greatest height of the terms of `n`: n's own height where n is neither
// a sum nor a difference, else the greatest of its operands'. The kept
// heights must be known (OblikStabla).
int VisinaClanova(const Cvor* n);

// How deep within its term the node at the end of `put` lies: 0 at the
// term's root, -1 for a sum or a difference above the terms.
int DubinaUClanu(const Cvor* korijen, const Put& put);
