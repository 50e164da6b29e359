#pragma once

#include <cstddef>
#include <string>

#include "ocjena/vrsta_pretrage.h"
#include "tree/cvor.h"

// One candidate formula: an expression tree and its fitness (lower is better).
class Jedinka {
 public:
  // A random tree as a search of kind `vrsta` draws it (by default of depth
  // at most 12), scored at once. Under a node bound a random tree too large
  // is drawn again.
  explicit Jedinka(const VrstaPretrage& vrsta = {});
  // A deep copy that takes the fitness over without evaluating. It shares
  // the values of the nodes when `dijeliVrijednosti` is set (a child that
  // reuses what it took over); otherwise it holds none (an archived copy).
  explicit Jedinka(const Jedinka* izvor, bool dijeliVrijednosti = false);
  // Takes the given tree over and scores it.
  explicit Jedinka(Cvor* stablo, const VrstaPretrage& vrsta = {});
  // Takes the given tree over with the given fitness, not scoring it.
  Jedinka(Cvor* stablo, double dobrota) : korijen(stablo), dobrota(dobrota) {}
  ~Jedinka();
  Jedinka(const Jedinka&) = delete;
  Jedinka& operator=(const Jedinka&) = delete;

  // Individuals come from a free list of their own: a search makes one and
  // frees one in every step.
  static void* operator new(std::size_t velicina);
  static void operator delete(void* p, std::size_t velicina);

  // The tree in evaluator form.
  std::string ToStr() const;
  // The tree in gnuplot form.
  std::string ToGnu() const;
  // Scores the tree as a search of kind `vrsta` does and stores the result
  // in dobrota: against uzorak, or by interval means (ZbrojKazniSrednjih over
  // uzorakSrednjih), its terms' coefficients fitted where the kind fits them.
  // A tree already scored against this sample is taken from the fitness
  // memo, which holds one kind of score: a process scores by one kind.
  void nadiDobrotu(const VrstaPretrage& vrsta = {});
  // With probability 0.05, rebuilds everything below one random node, within
  // the bounds of `vrsta`.
  void Mutiraj(const VrstaPretrage& vrsta = {});
  // Mutiraj without the evaluation; true when it changed the tree.
  bool MutirajStablo(const VrstaPretrage& vrsta = {});

  Cvor* korijen = nullptr;
  double dobrota = 0;

 private:
  // MutirajStablo under a node bound, at the drawn node.
  bool mutirajUGranici(Cvor* mjesto, int d, const Put& put, const VrstaPretrage& vrsta);
};

// When set, shown every individual whose fitness nadiDobrotu computes (not
// those the fitness memo answers); the benchmark collects with it exactly
// what a search evaluates.
extern void (*PosmatracDobrote)(const Jedinka* jedinka);
