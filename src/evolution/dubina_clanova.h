#pragma once

#include "tree/cvor.h"

// A tree's terms are what its root's sums and differences add up, as the fit
// of their coefficients takes them (ocjena/koeficijenti.h); a search may
// bound each term's depth (VrstaPretrage::dubinaClana) rather than only the
// whole tree's, so that a sum of terms each that deep can be built.

// The greatest height of the terms of `n`: n's own height where n is neither
// a sum nor a difference, else the greatest of its operands'. The kept
// heights must be known (OblikStabla).
int VisinaClanova(const Cvor* n);

// How deep within its term the node at the end of `put` lies: 0 at the
// term's root, -1 for a sum or a difference above the terms.
int DubinaUClanu(const Cvor* korijen, const Put& put);
