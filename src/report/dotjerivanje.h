#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tree/konstante_funkcije.h"

class Cvor;

// A formula's two figures against uzorak: the described fitness, which
// compares each quotient with the formula's value at the midpoint, and the
// score by interval means, which compares it with the formula's mean over
// the point's step (ZbrojKazniSrednjih).
struct Kazne {
  double kazna;
  double srednje;
};

// A formula in the evaluator's syntax and its two figures.
struct Dotjerano {
  std::string tekst;
  double kazna;
  double srednje;
};

// A tree's text cut at its constant leaves, each leaf on its own:
// dijelovi[0], konstante[0], dijelovi[1], ..., the last part.
struct Predlozak {
  explicit Predlozak(const Cvor* korijen);
  // A formula's text cut at its numbers, as the algebra writes them: a
  // number's sign stays in the text before it.
  explicit Predlozak(const std::string& tekst);
  // The text with `k` in place of the constants, each written with at most
  // `znamenaka` significant digits (17 read back to the same double); a
  // constant whose entry in `nazivnici` is a q above 1 is written as the
  // fraction p/q it equals, so that the algebra reads it exactly, and one
  // whose entry in `zapisi` is not empty as that text (a fraction of f's
  // constants, written in their every digit).
  std::string tekst(const std::vector<double>& k, int znamenaka = 17,
                    const std::vector<int>& nazivnici = {},
                    const std::vector<std::string>& zapisi = {}) const;
  // The texts that tekst writes for the snapped constants (the fractions
  // and those of `zapisi`), for the algebra to keep them exact.
  std::vector<std::string> tocne(const std::vector<double>& k, const std::vector<int>& nazivnici,
                                 const std::vector<std::string>& zapisi) const;

  std::vector<std::string> dijelovi;
  std::vector<double> konstante;  // as the tree holds them
};

// Evaluations that tuning a tree of `cvorova` nodes may make: a count, so
// that it takes about a quarter of a second at most whatever the tree.
long BudzetDotjerivanja(std::size_t cvorova);

// Both figures of a formula's text, through the evaluator, from one
// evaluation at the points of uzorakSrednjih (whose middle block is
// uzorak's abscissae); infinities for a text that does not parse.
Kazne KazneTeksta(const std::string& tekst);
// The largest distance of a formula's mean over a point's step from the
// point's quotient, over uzorak (the one figure a reader sees on a plot);
// an infinity for a text that does not parse or fails at a point.
double OdstupanjeTeksta(const std::string& tekst);
// The fitness of a formula's text against uzorak through the evaluator, as
// the search scores its trees; an infinity for a text that does not parse.
double KaznaTeksta(const std::string& tekst);

// The best constants that tuning found and both figures of their text.
struct Prilagodene {
  std::vector<double> konstante;
  double kazna;
  double srednje;
  // For each constant, q when it was snapped to a fraction p/q (of one of
  // f's factors, where its entry in `zapisi` is that text), else 0.
  std::vector<int> nazivnici;
  std::vector<std::string> zapisi;
  std::string tekst(const Predlozak& p, int znamenaka = 17) const {
    return p.tekst(konstante, znamenaka, nazivnici, zapisi);
  }
  std::vector<std::string> tocne(const Predlozak& p) const {
    return p.tocne(konstante, nazivnici, zapisi);
  }
};

// The template's constants tuned by least squares over the per-point costs
// of the score by interval means, within `budzet` evaluations: the
// constants with the lowest such score. Nothing when it has no constant, as
// many as uzorak has points or more, or when an interrupt comes meanwhile.
// `evaluacija`, when given, receives the number of evaluations made.
std::optional<Prilagodene> PrilagodiKonstante(const Predlozak& p, long budzet,
                                              long* evaluacija = nullptr);

// The nearest of the fractions p/q with q at most 12 (integers first on a
// tie) and its q; nothing for a constant too large to snap.
struct Razlomak {
  double vrijednost;
  int nazivnik;
  // The text of p/q times one of f's factors (CinioceFunkcije), empty for
  // a fraction alone.
  std::string zapis = {};
};
std::optional<Razlomak> NajbliziRazlomak(double c);

// How close a constant must lie to a fraction of one of f's factors to be
// snapped to it: a relative distance. A fitted factor of f's 0.6*pi came
// 2e-12 off it; among the few hundred such values near any number, one
// this close by chance is rare, and the snap is taken only where the
// formula then stays at the rounding level.
constexpr double BLIZINA_CINIOCA = 1e-8;

// The nearest fraction p/q as NajbliziRazlomak, or p/q times one of the
// factors where that is nearer and within BLIZINA_CINIOCA of c; nothing for
// a constant too large to snap.
std::optional<Razlomak> NajblizaVrijednost(double c, const std::vector<CinilacFunkcije>& cinioci);

// A formula at the rounding level (t.srednje <= PragSrednjih) with its
// constants snapped to simple fractions, or fractions of f's factors
// (NajblizaVrijednost over CinioceFunkcije(TekstFunkcije)), wherever it
// stays there: all of them at once, failing that one at a time, each kept
// only while the score by interval means stays at or below PragSrednjih.
// `t` is left as it is when its score is above that level. At most
// `budzet` evaluations; their number is added to `evaluacija` when given.
void ZaokruziKonstante(const Predlozak& p, Prilagodene& t, long budzet, long* evaluacija = nullptr);

// How far a writing of a formula at the rounding level (its score by
// interval means `izvorno`) may score above it and still stand for it: a
// millionth of the level. The level alone would let a fitted constant
// written with 11 digits, 3.6e-11+2*x, stand for -5.1e-17+2*x.
constexpr double ZAPIS_NA_RAZINI = 1e-6;
bool ZapisDrziRazinu(double zapis, double izvorno);
// Whether a formula's text at the rounding level (its score by interval
// means `srednje`) is f's exact derivative by numbers (JednakostOvogUlaza):
// then a writing of it stands for it only where it is too, as one that cuts
// 2*pi to 6.28318530718 is not.
bool JednakPoBrojevima(const std::string& tekst, double srednje);

// A simplified formula at the rounding level with the numbers of its text
// snapped as above, then simplified once more and written with as few
// digits as keep it there: where the algebra folded the constants of a
// fitted formula into one, such as -5.1e-17+1.9999999999999996*x, that one
// may snap (2*x) where the tree's constants could not. Nothing when the
// text is not at the level, or no number of it snaps to another value or
// to a fraction the algebra then reads exactly. `izPrilagodenih` says the
// text was simplified from fitted constants, which the algebra folds to
// inexact numbers even where their text is whole (2*x from
// -7.13037*sin(-1)*x/3): then a text whose numbers are all exact counts
// too, as the formula the algebra reads exactly.
std::optional<Dotjerano> ZaokruziZapis(const std::string& sazet, long budzet,
                                       bool izPrilagodenih = false);

// The result's constants tuned by interval means and snapped as above, the
// formula simplified, its numbers with as few significant digits as keep
// the gain (at least six), and both figures of that very text; nothing
// unless its score by interval means is below 0.99 times the tree's own.
// A tree at the rounding level already is not tuned, only snapped, its own
// constants first and then the numbers of its simplified text: nothing
// unless a number snaps.
std::optional<Dotjerano> Dotjeraj(const Cvor* korijen);
