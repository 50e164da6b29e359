#pragma once

#include "tree/cvor.h"

// The fitness of a tree against uzorak through the evaluator on its call
// text: what nadiDobrotu gives for it, without the node-by-node evaluation.
double DobrotaStabla(const Cvor* korijen);
// The score by interval means of a tree (ZbrojKazniSrednjih), through the
// evaluator at uzorakSrednjih: the reference way, for any tree. Not a number
// when uzorakSrednjih is not the 3n points of uzorak.
double DobrotaSrednjihStabla(const Cvor* korijen);
