#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stanje/tocka.h"

// The derivative sample: difference quotients at the midpoints of the samples of f.
extern std::vector<Tocka> uzorak;
// The abscissae of uzorak, in order.
std::vector<double> ApsciseUzorka();
// Where the score by interval means evaluates a candidate: for n points of
// uzorak, 3n points in three blocks, m - r, m and m + r for each point's
// midpoint m, r being sqrt(3/5)/2 of its step (three-point Gauss-Legendre
// over the step), then the nodes of the steps where three are not enough
// (gustiKoraci). The middle block is uzorak's abscissae; y and greska are
// uzorak's in every block, the point's in the last.
extern std::vector<Tocka> uzorakSrednjih;
// A step whose mean takes a rule of its own: the nodes uzorakSrednjih[od,
// od + broj), all beyond the 3n, with their weights tezineGustih[od - 3n, ...).
struct GustiKorak {
  std::size_t tocka;
  std::size_t od;
  std::size_t broj;
};
// The steps of uzorak that take more nodes, in the order of their points;
// empty where three are enough everywhere.
extern std::vector<GustiKorak> gustiKoraci;
extern std::vector<double> tezineGustih;
// A second sample, which no search sees: f's quotients over the steps
// between the midpoints of its samples' steps (half a step off uzorak's),
// each with its nodes xs[od, od + broj) and their weights, by the same
// rules as uzorakSrednjih's, and the level of its own rounding. A formula
// fitted to uzorak cannot game it. Empty where f fails at a midpoint.
struct UzorakProvjere {
  struct Korak {
    double y;
    std::size_t od;
    std::size_t broj;
  };
  std::vector<Korak> koraci;
  std::vector<double> xs;
  std::vector<double> tezine;
  double prag = 0;
};
extern UzorakProvjere uzorakProvjere;
// Whether uzorakSrednjih holds the nodes of uzorak's steps as described (a
// sample a test sets by hand may lack them, or the steps' own rules).
bool ImaCvorova();
// Whether the nodes beyond the 3n are those of gustiKoraci.
bool ImaGustihKoraka();
// The score by interval means that the rounding of f's samples alone can
// give: the sum of the squares of each quotient's rounding error, taken
// generously. A candidate at or below it is the derivative, to rounding.
extern double PragSrednjih;
// Range of the quotients in uzorak, never below 1e-6 once set.
extern double Amplituda;
extern double GornjaGranica;
// The text of f(x) as read from "ulaz", kept for the final output.
extern std::string TekstFunkcije;
extern double DonjaGranica;
// Clock reading at the start of the current run.
extern double PocetnoVrijeme;
// Index of the current run, 0 to 7.
extern int pokretanje;
