#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "evolution/fronta.h"

// One row of the front as the end shows it.
struct RedakFronte {
  std::size_t cvorova;  // the node count of the search's tree
  std::string formula;  // simplified, with its constants tuned where that gains
  double kazna;         // the described fitness of `formula` itself, through the evaluator
  double srednje;       // the score by interval means of `formula`, the same way
  // " (jednako)", " (jednako, numericki)", " (najvece odstupanje: ...)" or empty.
  std::string ocjena;
  // Equal to the exact derivative; before the comparisons, at the rounding
  // level (srednje <= PragSrednjih), which is what makes a row a candidate.
  bool jednako = false;
  bool preporucena = false;
  // The largest distance of `formula`'s means over the steps from the
  // sample's quotients, as a share of the quotients' range (OdstupanjeTeksta);
  // an infinity when unknown, or when the formula divides by 0 somewhere in
  // the interval where the exact derivative does not (DijeliNulom).
  double odstupanje = HUGE_VAL;
  // How far the terms of `formula`'s sum cancel (PonistavanjeClanova): 1
  // for none; unknown as an infinity.
  double ponistavanje = 1;
};

// A row whose terms, summed by magnitude, pass its own largest magnitude
// this many times is an interpolation of cancelling terms, however well it
// scores: 128052.9*x-20359.1*x^3+...-130030.6 where the derivative stays
// near 1 (1e5), or -285.5*x+2.97*x^5-240.4*sin(-x+sin(x))+289.8*sin(x)+...
// for the same derivative (772). A formula a person would write cancels
// less: x-sin(x) over [-1, 1] 12 times,
// 27.06*x-11.96*sin(x)-19.67*x*cos(sin(cos(x))) 73. On the fronts of
// sin(x^2)*cos(x)-1 and 0.3*x*sin(2*pi*x) over [-1, 1] the rows that fit
// fell into those up to 137 and those from 486 on.
inline constexpr double MAKS_PONISTAVANJA = 300;
// A row fits what the plot shows when its largest distance from the
// sample is at most this share of the sample's range: a few pixels of a
// plot's height are a hundredth.
inline constexpr double UDIO_ODSTUPANJA = 5e-4;

// Most rows shown.
inline constexpr std::size_t MAKS_REDAKA_FRONTE = 8;

// The recommended one of rows by increasing size whose score by interval
// means falls strictly: the smallest row marked `jednako` when there is
// one; otherwise the smallest row that fits what the plot shows, its
// `odstupanje` at most UDIO_ODSTUPANJA, and does not cancel, its
// `ponistavanje` at most MAKS_PONISTAVANJA; failing that, PySR's rule on
// that score among the rows that do not cancel (all rows when every one
// does), however well a cancelling one fits: among those within 1.5
// times their lowest, the one that buys the most accuracy per node over
// the row before it, -ln(srednje / srednje before) / (nodes - nodes
// before), the first row counting 0; the smaller one on a tie. The row's
// index; 0 when empty.
std::size_t PreporucenaFronte(const std::vector<RedakFronte>& redovi);

// Which of rows by increasing size with a strictly falling score by
// interval means are shown: all of at most MAKS_REDAKA_FRONTE; of more, the
// smallest, the most accurate, the recommended and then those of the
// greatest gain per node (as PreporucenaFronte counts it). Their indices,
// ascending.
std::vector<std::size_t> OdaberiRetkeFronte(const std::vector<RedakFronte>& redovi);

// The end's work on the members of a front (by increasing size, as
// Fronta::nedominirani gives them, whichever figure the front keeps), in
// budgets counted in nodes, not in time:
//  1. each member's text scored by both figures; a member at the rounding
//     level kept as it is, any other's constants tuned by interval means as
//     the Dotjerano row tunes them, within a share of node evaluations;
//     then, at the rounding level, its constants snapped to simple
//     fractions where it stays there. Kept are the members whose score by
//     interval means is below every smaller one's, at most
//     MAKS_REDAKA_FRONTE (the smallest, the recommended, the most accurate
//     and those that gain the most per node);
//  2. each kept row simplified (its numbers with six significant digits,
//     failing that seventeen, while the writing keeps the row's score
//     within a thousandth, or at the rounding level) and compared with the
//     exact derivative of f, within node simplifications, the recommended
//     row first, then the others from the smallest up; a row beyond them
//     keeps its plain text. A tuned member whose own tree simplifies to the
//     exact derivative is shown untuned;
//  3. a row at the rounding level that algebra did not find equal compared
//     by numbers (JednakostBrojevima), within node evaluations of its own.
// The rows are filtered again by the scores of their final texts, and one
// is marked recommended. A recorded interrupt ends the work at once with
// the rows made so far, plain and uncompared.
std::vector<RedakFronte> RedoviFronte(const std::vector<Fronta::Clan>& clanovi);

// Shows the rows below the result block and writes the file "Fronta": one
// line per row, its node count, described fitness, score by interval means
// and formula separated by tabs, then a field "jednako" on a row equal to
// the exact derivative and a field "preporucena" on the recommended row.
void IzlazFronte(const Fronta& fronta);
