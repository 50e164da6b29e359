#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "evolution/jedinka.h"

// The lowest fitness seen at each node count, with a copy of a tree that has
// it: what a search can offer for every size, not only its best.
class Fronta {
 public:
  Fronta() = default;
  ~Fronta();
  Fronta(const Fronta&) = delete;
  Fronta& operator=(const Fronta&) = delete;

  // A member: the node count, its fitness and the kept tree (owned by the front).
  struct Clan {
    std::size_t cvorova;
    double dobrota;
    const Cvor* stablo;
  };

  // Offers a scored tree; it is copied only when it beats its size's entry
  // (a fitness that is not a number never does). Fills the tree's kept node
  // counts where they are not known yet, which changes nothing else.
  void ponudi(Cvor* korijen, double dobrota);
  // Whether a tree of that node count and fitness would be kept: a search
  // that offers another tree than it scored builds that one only then.
  bool primila(std::size_t cvorova, double dobrota) const;
  // The members, by increasing node count, whose fitness is below that of
  // every smaller member: the sizes that buy some accuracy.
  std::vector<Clan> nedominirani() const;
  // Every size that has a member.
  std::size_t velicina() const;
  // Every member, by increasing node count.
  std::vector<Clan> clanovi() const;

 private:
  // By node count; an empty size has no tree.
  std::vector<double> dobrote;
  std::vector<Cvor*> stabla;
  // The fitness of the member of one node; an infinity until there is one
  // (a comparison with it also turns away a fitness that is not a number).
  double jednoCvorna = HUGE_VAL;
};

// Offers every member of `izvor`, smallest first, to `cilj` with its score
// by interval means (DobrotaSrednjihStabla), until `dosta` says so (asked
// with each member before it is scored). A front kept by the described fitness holds, at each
// size, a member that the other score may rank otherwise, and the derivative
// itself, at a size where a smaller member has the lower described fitness,
// is no member that nedominirani gives.
void PonudiPoSrednjima(const Fronta& izvor, Fronta& cilj,
                       const std::function<bool(const Fronta::Clan&)>& dosta);

// The front that every individual nadiDobrotu scores is offered to; none
// while it is null. It only observes: no draw and no fitness depends on it.
extern Fronta* aktivnaFronta;

// Offers j to aktivnaFronta, if there is one.
inline void PonudiFronti(Jedinka* j) {
  if (aktivnaFronta) aktivnaFronta->ponudi(j->korijen, j->dobrota);
}
