#pragma once

#include <string>

#include "tree/cvor.h"

// Writes into `pozivi` the call text that the evaluator's translator makes of
// the tree's evaluator form, straight from the tree: the same text, without
// rendering ToStr() and parsing it back. False, with `pozivi` unspecified,
// when a kind's template is not one of those it knows or the tree is deeper
// than it writes; the caller then takes the translator's road.
bool PoziviStabla(const Cvor* korijen, std::string& pozivi);
