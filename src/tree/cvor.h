#pragma once

#include <string>
#include <vector>

#include "tree/vrsta_cvora.h"

// Deepest level a node may lie at; the root is at depth 0.
inline constexpr int MAKS_DUBINA = 12;

// A node of an expression tree: its kind (not owned) and its operands (owned).
class Cvor {
 public:
  Cvor() = default;
  // Deep copy of the tree rooted at `izvor`.
  explicit Cvor(const Cvor* izvor);
  ~Cvor();
  Cvor(const Cvor&) = delete;
  Cvor& operator=(const Cvor&) = delete;

  // Evaluator form of the subtree.
  std::string ToStr() const;
  // Gnuplot form of the subtree.
  std::string ToGnu() const;

  // Destroys every child and empties the child list.
  void obrisiDjecu();

  VrstaCvora* vrsta = nullptr;
  std::vector<Cvor*> djeca;
};

// A random tree: each node below the root is an operator with probability 0.7
// while budget remains; a budget of 12 forces an operator.
Cvor* grow(int d);
// A random tree whose every leaf lies at depth d.
Cvor* full(int d);
// full(d) or grow(d), with equal chance.
Cvor* rndStablo(int d);
