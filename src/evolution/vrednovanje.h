#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "evolution/tocka.h"
#include "tree/cvor.h"

// Evaluates a tree at every abscissa of a sample, node by node, with the
// evaluator's own arithmetic (racun): each value is bit for bit what the
// evaluator gives at that point for the tree's call text, and a point is
// marked where any node of the tree fails there, as the evaluator reports an
// error. A node keeps its values (Cvor::vrijednosti), and copies of it share
// them: a subtree whose values still belong to it (same kind, same values
// below, same sample) is not computed again, so after crossover or mutation
// only the nodes above the change are.
//
// The values kept with nodes are bounded: beyond `granica` bytes in use, a
// node's new values serve the evaluation in progress only.
class VrednovanjeStabla {
 public:
  static constexpr std::size_t GRANICA = std::size_t{32} << 20;

  // Evaluates the tree; false when it holds a kind whose template is not one
  // of the nine operators, x or a "%lf" number, or is deeper than the call
  // text is written directly (the trees PoziviStabla leaves to the translator).
  // The results stay valid until the next call.
  bool vrednuj(Cvor* korijen, const std::vector<Tocka>& uzorak);
  const double* vrijednosti() const { return korijen->v(); }
  // Nonzero where the tree cannot be evaluated.
  const unsigned char* greske() const { return korijen->greske(); }

  // Most bytes of values kept with nodes; tests lower it.
  std::size_t granica = GRANICA;
  // Nodes computed by the calls so far, for tests and benchmarks.
  long izracunatihCvorova = 0;

  ~VrednovanjeStabla();

  // Fills a node's values from its children's, over n points.
  using Racun = void (*)(Vrijednosti& w, Vrijednosti* const* djeca, std::size_t n);

 private:
  // What a kind computes, read once from its template.
  struct Opis {
    const VrstaCvora* vrsta = nullptr;
    std::string oblik;      // the template it was read from, against a kind rebuilt in place
    Racun racun = nullptr;  // an operator's
    Vrijednosti* terminal = nullptr;  // a terminal's values, held here
  };

  Vrijednosti* cvor(Cvor* c, int dubina);
  const Opis& opis(const VrstaCvora* vrsta);
  void noviUzorak(const std::vector<Tocka>& uzorak);
  void otpustiPrivremene();

  Vrijednosti* korijen = nullptr;
  std::vector<double> abscise;   // of the sample the values belong to
  std::uint64_t generacija = 0;  // of that sample
  std::uint64_t sljedecaOznaka = 1;
  std::vector<Opis> opisi;               // by kind, direct-mapped
  std::vector<Vrijednosti*> privremene;  // new values not kept with their node
};

// The evaluation nadiDobrotu uses.
VrednovanjeStabla& vrednovanjeStabla();
