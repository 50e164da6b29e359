#pragma once

#include <cstddef>
#include <vector>

#include "ocjena/vrsta_pretrage.h"
#include "tree/cvor.h"

// Coefficients of a tree's terms by least squares, for the searches that
// score by interval means. A tree's terms are what its root's sums and differences
// add up (the root itself when it is neither); most formulas a search meets
// are right in their shape long before their factors are. So such a search
// scores each tree as the formula
//   c0 + (the tree with each term t_j written as c_j * t_j),
// with the c that fit the interval means of the terms best to the quotients,
// and hands that formula on wherever a tree leaves the search: a search whose
// VrstaPretrage::linearno() holds.

// A search that fits coefficients ends its run this far below PragSrednjih:
// eight free coefficients come within the level without the derivative
// (5e-17 on exp(x)*sin(x) over [0, 2]), where the derivative itself scores
// some 1e-25.
inline constexpr double OMJER_CILJA_LINEARNIH = 1e-4;

// Most terms fitted one by one; a tree with more is fitted as one term.
inline constexpr std::size_t NAJVISE_CLANOVA = 8;

// The terms of `korijen` in tree order, each with its sign (-1 where an odd
// number of differences subtract it). In a search of a kind whose
// kvocijentUKorijenu() holds, a tree whose root is a quotient has
// the terms of its numerator, and is fitted as
//   c0 + (c' + the numerator with each term written as c_j * t_j) / D,
// D its denominator as it stands or its square, whichever fits better: a
// derivative is often a sum over one denominator, and the quotient rule puts
// a quotient's over the square of its own, (1-x^2)/(1+x^2)^2.
struct ClanoviStabla {
  std::vector<const Cvor*> clanovi;
  std::vector<int> predznaci;
  const Cvor* kostur = nullptr;    // what the terms add up to: the root or the numerator
  const Cvor* nazivnik = nullptr;  // the denominator of a quotient at the root
  bool cijeloStablo = false;       // `kostur` is the only term
};
ClanoviStabla Clanovi(const Cvor* korijen, const VrstaPretrage& vrsta);

// The fit of a tree: its coefficients as Koeficijenti gives them, and
// whether a quotient is over the square of its denominator; none where the
// tree stands as it is.
struct Prilagodba {
  std::vector<double> koeficijenti;
  bool kvadrat = false;
  bool prilagodena = false;
};

// The coefficients that fit the interval means of the terms of `korijen` over
// uzorakSrednjih to the quotients of uzorak by least squares: c0 first, then
// each term's factor as written into the tree (its sign taken in), then c'
// for a quotient. Points
// where the sample or any term fails, or a mean is not finite, take no part;
// a term that adds nothing the earlier ones do not gets 0. With fewer usable
// points than coefficients, or a fit that is not finite, c0 is 0 and every
// factor keeps the term as it is (1, or -1 under a subtracting difference).
// The values of the terms come from the node-by-node evaluation; false, with
// no coefficients, where it cannot take the tree.
bool Koeficijenti(Cvor* korijen, const VrstaPretrage& vrsta, std::vector<double>& koeficijenti);

// The score by interval means of LinearnoStablo(korijen), computed from the
// terms' values with the same arithmetic in the same order as that tree's,
// so the same bits; a tree the node-by-node evaluation cannot take is scored
// as it stands (DobrotaSrednjihStabla).
// Where `dodanih` is given, it receives the nodes that formula adds to the
// tree: CvorovaLinearnog(korijen) is korijen's count and these, without
// fitting again (a search asks it of every tree it scores).
// Where `prilagodba` is given, it receives the fit, for LinearnoStablo.
double DobrotaLinearnog(Cvor* korijen, const VrstaPretrage& vrsta, std::size_t* dodanih = nullptr,
                        Prilagodba* prilagodba = nullptr);

// The tree with its coefficients written in: a new tree (the caller lets go
// of it with Pusti), whose constants are written exactly and kept for as long
// as the process runs. A tree the evaluation cannot take comes back as a copy.
// With `prilagodba`, the fit DobrotaLinearnog gave this tree as it stands,
// which is then not made again.
Cvor* LinearnoStablo(Cvor* korijen, const VrstaPretrage& vrsta,
                     const Prilagodba* prilagodba = nullptr);

// Whether a fit is made from scratch: each column's means computed again,
// and the least squares solved in place, each solve from the start or from
// a state it kept itself. By default a column's means are kept by the
// identity of its values, and the work of every column's reflection for the
// solves that drop terms. The same bits either way, which the tests hold the
// default to.
void PrilagodbaUMjestu(bool ukljuceno);

// The node count of LinearnoStablo(korijen), without building it; the
// tree's kept node counts must be known (OblikStabla).
std::size_t CvorovaLinearnog(const Cvor* korijen, const VrstaPretrage& vrsta);
