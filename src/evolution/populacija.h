#pragma once

#include <array>
#include <vector>

#include "evolution/jedinka.h"

// Members of one run.
inline constexpr int VELICINA_POPULACIJE = 70;

// Better-than on members: strictly lower dobrota; a NaN ranks after every number.
struct cmpJedPtr {
  bool operator()(const Jedinka* a, const Jedinka* b) const;
};

// The same order on slot references.
struct cmpJedPtrPtr {
  bool operator()(Jedinka* const* p, Jedinka* const* q) const;
};

// The 70 owned members of one run.
class Populacija {
 public:
  // 70 random members, each scored; an interrupt stops the building after the
  // member under way, leaving fewer.
  Populacija();
  ~Populacija();
  Populacija(const Populacija&) = delete;
  Populacija& operator=(const Populacija&) = delete;

  // Sorts the members best first and returns the first.
  Jedinka* best();
  // Three distinct slots drawn at random, in draw order.
  std::array<Jedinka**, 3> Odaberi3();

  std::vector<Jedinka*> jedinke;
};
