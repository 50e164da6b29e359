#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "evolution/fronta.h"

// One row of the front as the end shows it.
struct RedakFronte {
  std::size_t cvorova;  // the node count of the search's tree
  std::string formula;  // simplified, with its constants tuned where that gains
  double kazna;         // the fitness of `formula` itself, through the evaluator
  std::string ocjena;   // " (jednako)", " (najvece odstupanje: ...)" or empty
  bool preporucena = false;
};

// Most rows shown.
inline constexpr std::size_t MAKS_REDAKA_FRONTE = 8;

// The recommended one of rows by increasing size whose fitness falls
// strictly (PySR's rule): among the rows within 1.5 times the lowest
// fitness, the one that buys the most accuracy per node over the row
// before it, -ln(kazna / kazna before) / (nodes - nodes before), the first
// row counting 0; the smaller one on a tie. The row's index; 0 when empty.
std::size_t PreporucenaFronte(const std::vector<RedakFronte>& redovi);

// Which of rows by increasing size with strictly falling fitness are shown:
// all of at most MAKS_REDAKA_FRONTE; of more, the smallest, the most
// accurate, the recommended and then those of the greatest gain per node
// (as PreporucenaFronte counts it). Their indices, ascending.
std::vector<std::size_t> OdaberiRetkeFronte(const std::vector<RedakFronte>& redovi);

// The end's work on the members of a front (by increasing size, as
// Fronta::nedominirani gives them), smallest first, in two budgets counted
// in nodes, not in time:
//  1. each member's constants tuned as the Dotjerano row tunes them, within
//     a share of node evaluations of formulas, and its text scored; kept are
//     the members whose fitness is below every smaller one's, at most
//     MAKS_REDAKA_FRONTE (the smallest, the recommended, the most accurate
//     and those that gain the most per node);
//  2. each kept row simplified (its numbers with six significant digits,
//     failing that seventeen, while the writing keeps the row's fitness
//     within a thousandth) and compared with the exact derivative of f,
//     within node simplifications, the recommended row first, then the
//     others from the smallest up; a row beyond them keeps its plain text.
//     A tuned member whose own tree simplifies to the exact derivative is
//     shown untuned: tuning fits the difference quotients, not the truth.
// The rows are filtered again by the fitness of their final texts, and one
// is marked recommended. A recorded interrupt ends the work at once with
// the rows made so far, plain and uncompared.
std::vector<RedakFronte> RedoviFronte(const std::vector<Fronta::Clan>& clanovi);

// Shows the rows below the result block and writes the file "Fronta": one
// line per row, its node count, fitness and formula separated by tabs, and
// a fourth field "preporucena" on the recommended row.
void IzlazFronte(const Fronta& fronta);
