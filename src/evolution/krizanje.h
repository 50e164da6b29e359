#pragma once

#include "evolution/jedinka.h"

// A copy of `a` in which a random subtree is replaced by a copy of a random
// subtree of `b` that fits the bounds of a search of kind `vrsta`; evaluated
// as that search scores. Neither parent changes.
Jedinka* Krizaj(const Jedinka* a, const Jedinka* b, const VrstaPretrage& vrsta = {});
// Krizaj without the evaluation: the child still holds a's dobrota, and the
// caller scores it.
Jedinka* KrizajStabla(const Jedinka* a, const Jedinka* b, const VrstaPretrage& vrsta = {});
