#pragma once

#include <cstddef>
#include <string>

#include "tree/cvor.h"

// One candidate formula: an expression tree and its fitness (lower is better).
class Jedinka {
 public:
  // A random tree of depth at most 12, scored at once.
  Jedinka();
  // A deep copy that takes the fitness over without evaluating. It shares
  // the values of the nodes when `dijeliVrijednosti` is set (a child that
  // reuses what it took over); otherwise it holds none (an archived copy).
  explicit Jedinka(const Jedinka* izvor, bool dijeliVrijednosti = false);
  // Takes the given tree over and scores it.
  explicit Jedinka(Cvor* stablo);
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
  // Scores the tree against uzorak and stores the result in dobrota; a tree
  // already scored against this sample is taken from the fitness memo.
  void nadiDobrotu();
  // With probability 0.05, rebuilds everything below one random node.
  void Mutiraj();
  // Mutiraj without the evaluation; true when it changed the tree.
  bool MutirajStablo();

  Cvor* korijen = nullptr;
  double dobrota = 0;

 private:
  // MutirajStablo under a node bound, at the drawn node.
  bool mutirajUGranici(Cvor* mjesto, int d, const Put& put);
};

// The fitness of a tree against uzorak through the evaluator on its call
// text: what nadiDobrotu gives for it, without the node-by-node evaluation.
double DobrotaStabla(const Cvor* korijen);
// The score by interval means of a tree (ZbrojKazniSrednjih), through the
// evaluator at uzorakSrednjih: the reference way, for any tree. Not a number
// when uzorakSrednjih is not the 3n points of uzorak.
double DobrotaSrednjihStabla(const Cvor* korijen);

// When set, nadiDobrotu scores by interval means (ZbrojKazniSrednjih over
// uzorakSrednjih) instead of the described fitness, and a run's target is
// PragSrednjih. Set only in the process of a search that scores so, before
// its first tree: the fitness memo holds one kind of score.
extern bool poSrednjima;

// When set, shown every individual whose fitness nadiDobrotu computes (not
// those the fitness memo answers); the benchmark collects with it exactly
// what a search evaluates.
extern void (*PosmatracDobrote)(const Jedinka* jedinka);
