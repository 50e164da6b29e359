#pragma once

#include <array>
#include <cstddef>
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
  // 70 random members of a search of kind `vrsta`, each scored; an interrupt
  // stops the building after the member under way, leaving fewer.
  explicit Populacija(const VrstaPretrage& vrsta = {});
  ~Populacija();
  Populacija(const Populacija&) = delete;
  Populacija& operator=(const Populacija&) = delete;

  // Sorts the members best first and returns the first. It takes the members
  // as changed in any way, so bestNakonZamjene counts afresh after it.
  Jedinka* best();

  // A step's replacement of one member, in two calls: izbaci deletes the
  // member in slot `mjesto` and leaves the slot empty; the caller puts the
  // new member there and calls bestNakonZamjene, which ranks the members as
  // best() does. Nothing else may change in between, nor since the last
  // ranking: the ranking that follows keeps count from it.
  //
  // Every slot then holds the formula and the dobrota that best() would put
  // there, though not always the same member: where all the members of a run
  // of equal dobrota are one formula, which of them stands in which slot
  // changes nothing a search does, so the new member is only put in its place
  // and std::sort is not run. Members found to be the same formula are left
  // sharing one tree.
  void izbaci(std::size_t mjesto);
  Jedinka* bestNakonZamjene(std::size_t mjesto);
  // Tells the population that its members were changed otherwise (put in
  // place from outside, their dobrota or tree set): the next ranking counts
  // afresh.
  void izmijenjena();
  // Three distinct slots drawn at random, in draw order.
  std::array<Jedinka**, 3> Odaberi3();

  std::vector<Jedinka*> jedinke;
  // The kind of search the members are of: how a step breeds and scores them.
  VrstaPretrage vrsta;

  // When set, bestNakonZamjene checks the order and the count it kept, and
  // the program stops if they are wrong: a change izmijenjena was not told
  // of. On in builds with assertions; tests turn it on.
#ifdef NDEBUG
  bool provjeravaj = false;
#else
  bool provjeravaj = true;
#endif

 private:
  // std::sort with cmpJedPtr, as best() ranks; `bezNan` when every member
  // is known to have a number for its dobrota.
  void sortiraj(bool bezNan = false);
  // Over the runs of equal dobrota of the ranked members, the trees beyond
  // the first that each run holds; with `spoji`, a tree found to be the same
  // formula as one before it in its run is replaced by that one first.
  int prebrojiRazlike(bool spoji);
  // Stops the program unless the members are ranked and razlike is right.
  void provjeriPracenje();

  // Set while the members are ranked, every dobrota is a number other than
  // -0 and razlike is their count: what bestNakonZamjene keeps up to date.
  bool pracena = false;
  int razlike = 0;
};
