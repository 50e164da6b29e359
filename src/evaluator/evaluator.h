#pragma once

#include <cstddef>
#include <string>

#include "evaluator/racun.h"

// Parses and evaluates expressions in the one variable x. fparser runs them,
// but only as nested calls of functions registered here: its own operators
// and functions give wrong values, corrupt memory or depart from the
// semantics the search needs, so it never sees them.
class Evaluator {
 public:
  // Registers the functions with a fresh fparser instance; done once, Parse
  // may then be called any number of times.
  Evaluator();
  ~Evaluator();
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // Parses `tekst`; -1 on success, otherwise the position of the fault.
  int Parse(const std::string& tekst);
  // Parses a call text such as Prevoditelj::uPozive writes, skipping the
  // translation: it must hold nothing but x, unsigned numbers, calls of the
  // registered functions and the inline variables uPozive defines, the
  // markers of an if only where uPozive puts them.
  // The operations after Abs are registered by the first successful Parse;
  // before it, a call text may use only those up to Abs.
  // -1 on success, otherwise fparser's fault position.
  int ParsePozive(const std::string& pozivi);
  // Value of the parsed expression at x; 0 after an error.
  double Eval(double x);
  // 0, or the code of the first error of the last Eval.
  int EvalError() const;
  // Eval, then EvalError, at each of the n abscissae x[0..n): the values go
  // to `vrijednosti`, the error codes to `greske`. One call for a whole
  // sample, so that the per-point cost is fparser's own.
  void EvalSve(const double* x, std::size_t n, double* vrijednosti, int* greske);

 private:
  // Registers the operations after Abs, once.
  void dodajJezik();

  struct Stanje;
  Stanje* stanje;  // owned: fparser, the translator and the call text
  int greska = 0;
  bool parsirano = false;
};
