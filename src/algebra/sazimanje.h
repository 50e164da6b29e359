#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evaluator/pozivi.h"

class Cvor;

// What the final screen shows below the formula.
struct Sazetak {
  std::optional<std::string> sazeto;      // the result in its simplest form
  std::optional<std::string> derivacija;  // d/dx of f, simplified the same way
  // " (jednako)" or " (najvece odstupanje: ...)": set only beside both texts.
  std::optional<std::string> ocjena;
};

// The tree in its simplest form, in the evaluator's syntax; nullopt when it
// cannot be built (an unknown kind, a pole such as 1/(x-x), a complex or
// unbounded constant). Bounded in time whatever the tree.
std::optional<std::string> SazmiStablo(const Cvor* korijen);

// d/dx of the expression that Prevoditelj parsed from `tekst` (its stablo()),
// simplified; nullopt where the parse holds an operation that has no
// derivative here, or is too large to differentiate quickly.
std::optional<std::string> DerivacijaFunkcije(const std::vector<Prevoditelj::Element>& f,
                                              const std::string& tekst);

// Both texts and their comparison over the abscissae: equal when their
// difference simplifies to zero, otherwise the largest absolute difference.
// `f` may be null (f unknown); every part that cannot be built stays unset.
Sazetak SazmiRezultat(const Cvor* korijen, const std::vector<Prevoditelj::Element>* f,
                      const std::string& tekst, const std::vector<double>& apscise);
