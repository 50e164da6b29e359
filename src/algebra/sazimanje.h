#pragma once

#include <optional>
#include <string>
#include <vector>

class Cvor;

// What the final screen shows below the formula.
struct Sazetak {
  std::optional<std::string> sazeto;      // the result in its simplest form
  std::optional<std::string> derivacija;  // d/dx of f, as DerivacijaFunkcije writes it
  // " (jednako)" or " (najvece odstupanje: ...)": set only beside both texts.
  std::optional<std::string> ocjena;
};

// The tree in its simplest form, in the evaluator's syntax; nullopt when it
// cannot be built (a text the evaluator's parser refuses, a pole such as
// 1/(x-x), a complex or unbounded constant). Bounded in time whatever the tree.
std::optional<std::string> SazmiStablo(const Cvor* korijen);

// A formula's text in the evaluator's syntax in its simplest form, as
// SazmiStablo gives it, its numbers written with at most `znamenaka`
// significant digits; but a number that is one of the values of `tocni`
// (texts of numbers, "(3/10*6.283185307179586)"), or its negative, in the
// shortest digits that read back to its double: a constant that is exact
// keeps every digit where the others are cut.
std::optional<std::string> SazmiTekst(const std::string& tekst, int znamenaka,
                                      const std::vector<std::string>& tocni = {});

// d/dx of f, a text in the evaluator's syntax, simplified, its numbers that
// are not whole in the shortest digits that read back to their doubles (the
// 2*pi of sin(2*pi*x) as 6.283185307179586, not 6.28319); nullopt where f
// does not parse, holds an operation that has no derivative here, or is too
// large to differentiate quickly.
std::optional<std::string> DerivacijaFunkcije(const std::string& f);

// Whether f, a text in the evaluator's syntax, brought over one denominator
// has x in it (x/(1+x^2), 1/x+x); false where it does not parse or is too
// large, as for DerivacijaFunkcije.
bool FunkcijaJeKvocijent(const std::string& f);

// The exact derivative of f in doubles at each abscissa, NaN where it has
// no finite value; nothing where DerivacijaFunkcije has no derivative.
std::optional<std::vector<double>> VrijednostiDerivacije(const std::string& f,
                                                         const std::vector<double>& apscise);

// Both texts and their comparison over the abscissae: equal when their
// difference simplifies to zero, otherwise the largest absolute difference.
// The comparison takes the formula of `usporedba` instead of the tree when
// that text is given (a better formula shown beside the tree's).
// `f` may be empty (f unknown); every part that cannot be built stays unset.
Sazetak SazmiRezultat(const Cvor* korijen, const std::string& f, const std::vector<double>& apscise,
                      const std::optional<std::string>& usporedba = std::nullopt);

// For each formula text, its comparison with the exact derivative of f as
// SazmiRezultat makes it (" (jednako)" or " (najvece odstupanje: ...)"),
// f differentiated once for all; unset where it cannot be made.
std::vector<std::optional<std::string>> OcjeneTekstova(const std::vector<std::string>& tekstovi,
                                                       const std::string& f,
                                                       const std::vector<double>& apscise);

// The formula's text without the terms of its sums that are rounding
// noise: those whose largest magnitude over the abscissae is at most
// `udio` of their sum's (a fitted constant 1e-16 beside terms of size 1,
// at the top or inside, as in -1.88*(5.6e-17+x)*4.85^(-x)), each number
// written with the fewest digits that read back to it. Only a term with a
// finite value at every abscissa goes. Nothing when no term goes or the
// text cannot be read.
std::optional<std::string> BezSitnihClanova(const std::string& tekst,
                                            const std::vector<double>& apscise, double udio);

// How far the terms of the formula's sum cancel each other: the largest,
// over the abscissae where it has a value, of their magnitudes summed,
// against the formula's largest magnitude there; 1 for a formula that is
// no sum, at least 1 for any. Nothing when it cannot be evaluated.
std::optional<double> PonistavanjeClanova(const std::string& tekst,
                                          const std::vector<double>& apscise);

// One writing of a formula that equals the exact derivative of f.
struct JednakiZapis {
  std::string tekst;
  bool derivacija;  // the derivative's own text, equal to it by algebra
};

// The writings of a formula's text that equals the exact derivative of f:
// the derivative's own text (simplified as DerivacijaFunkcije gives it),
// the formula's text, GiNaC's normal form of it and that form factored,
// numbers written with the fewest digits that read back to them; each
// only where it divides by nothing that can be 0 where the derivative's
// text is not (-2*x^3/(x+x^3)^2 for -2*x/(1+x^2)^2 is 0/0 at 0, and goes).
// The shortest first, the derivative's text first on a tie; empty where f
// has no derivative here or the formula is too large for the normal form.
std::vector<JednakiZapis> ZapisiJednakog(const std::string& tekst, const std::string& f);

// Whether the formula divides by something that is 0 somewhere among the
// abscissae or between two of them (it has no value there, or changes its
// sign): sin(1.1*x) in a denominator over [-2, 2], a 0/0 at 0 however well
// the formula fits elsewhere. False where the text cannot be read.
bool DijeliNulom(const std::string& tekst, const std::vector<double>& apscise);
