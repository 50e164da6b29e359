#pragma once

#include <string>
#include <utility>
#include <vector>

// The check the search never saw: formulas scored on uzorakProvjere, f's
// quotients over steps half a step off the search's. A formula that fits
// the search's sample by swinging between its nodes, or by bending a few
// steps' means, scores far worse there; the derivative scores at its level.

// How many times its score per point on the search's sample a formula off
// the rounding level may score per point on the check sample and still
// agree with it. Approximations that are good everywhere score alike on
// both; those fitted to the nodes differ by orders of magnitude.
inline constexpr double OMJER_PROVJERE = 100;

// The score by interval means of a formula's text on the check sample: each
// quotient against the formula's mean over its step, the described cost per
// point, an error at any node costing the cap. NaN where there is no check
// sample or the text does not parse.
double SrednjeProvjere(const std::string& tekst);

// Whether a formula whose score by interval means on uzorak is `srednje`
// scores alike on the check sample: at the check's level where `srednje`
// is at PragSrednjih; otherwise within OMJER_PROVJERE times as much per
// point, or at the level. True where there is no check sample.
bool SlazeSProvjerom(const std::string& tekst, double srednje);

// Whether a tuned formula (its score by interval means `srednjeDotjeranog`)
// may stand in for the search's: where it is worse by the described Kazna,
// only when the check sample, which the tuning did not see, confirms the
// gain: at the rounding level there too, or else better there by more than
// the factor it lost by Kazna (and the ratio of an improvement). On sqrt(x)
// a tuning 5% better there was 323 times worse by Kazna.
bool PosteniDobitak(const std::string& izvorni, double kaznaIzvornog, const std::string& dotjerani,
                    double kaznaDotjeranog, double srednjeDotjeranog);

// The rows that agree with the check sample (SlazeSProvjerom on each row's
// `formula` and `srednje`), in their order: the only ones kept and
// recommended.
template <typename Redak>
std::vector<Redak> SlazuSProvjerom(std::vector<Redak> redovi) {
  std::vector<Redak> r;
  for (Redak& redak : redovi)
    if (SlazeSProvjerom(redak.formula, redak.srednje)) r.push_back(std::move(redak));
  return r;
}
