#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class Cvor;

// A formula in the evaluator's syntax and its fitness against uzorak.
struct Dotjerano {
  std::string tekst;
  double kazna;
};

// A tree's text cut at its constant leaves, each leaf on its own:
// dijelovi[0], konstante[0], dijelovi[1], ..., the last part.
struct Predlozak {
  explicit Predlozak(const Cvor* korijen);
  // The text with `k` in place of the constants, each written with at most
  // `znamenaka` significant digits; 17 read back to the same double.
  std::string tekst(const std::vector<double>& k, int znamenaka = 17) const;

  std::vector<std::string> dijelovi;
  std::vector<double> konstante;  // as the tree holds them
};

// Evaluations that tuning a tree of `cvorova` nodes may make: a count, so
// that it takes about a quarter of a second at most whatever the tree.
long BudzetDotjerivanja(std::size_t cvorova);

// The fitness of a formula's text against uzorak through the evaluator, as
// the search scores its trees; an infinity for a text that does not parse.
double KaznaTeksta(const std::string& tekst);

// The best constants that tuning found and the fitness of their text.
struct Prilagodene {
  std::vector<double> konstante;
  double kazna;
};

// The template's constants tuned by least squares over the fitness's own
// per-point costs against uzorak, within `budzet` evaluations. Nothing when
// it has no constant, as many as uzorak has points or more, or when an
// interrupt comes meanwhile. `evaluacija`, when given, receives the number
// of evaluations made.
std::optional<Prilagodene> PrilagodiKonstante(const Predlozak& p, long budzet,
                                              long* evaluacija = nullptr);

// The result's constants tuned and the formula simplified, its numbers with
// as few significant digits as keep the gain (at least six), and the
// fitness of that very text; nothing unless it is below 0.99 times
// `dobrota`, the fitness of the tree.
std::optional<Dotjerano> Dotjeraj(const Cvor* korijen, double dobrota);
