#pragma once

#include <cmath>

// Error codes EvalError reports; 0 means the value is valid.
// Divisor exactly zero, of either sign: of /, of %, and the tan, cos or sin
// that cot, sec or csc inverts.
inline constexpr int GRESKA_DIJELJENJE = 1;
inline constexpr int GRESKA_KORIJEN = 2;    // square root of a negative number
inline constexpr int GRESKA_LOGARITAM = 3;  // log, log10 or log2 of a number <= 0
// asin or acos outside [-1, 1], acosh below 1, atanh outside (-1, 1).
inline constexpr int GRESKA_ARKUS = 4;
inline constexpr int GRESKA_NEMA_IZRAZA = 5;  // Eval without a successfully parsed text

// The arithmetic of the operations that the search's trees use, on plain
// doubles. fparser calls them through the functions the evaluator registers,
// and the search's own evaluation of trees calls them directly, so both give
// the same bits. One that can fail returns 0 and sets `greska` to its code
// there; otherwise it leaves `greska` alone.
namespace racun {

inline double zbroj(double a, double b) { return a + b; }
inline double razlika(double a, double b) { return a - b; }
inline double umnozak(double a, double b) { return a * b; }
// A NaN divisor compares unequal to 0 and passes as a NaN value.
inline double kolicnik(double a, double b, int& greska) {
  if (b == 0.0) {
    greska = GRESKA_DIJELJENJE;
    return 0.0;
  }
  return a / b;
}
inline double potencija(double a, double b) { return std::pow(a, b); }
inline double suprotno(double a) { return -a; }
inline double sinus(double a) { return std::sin(a); }
inline double kosinus(double a) { return std::cos(a); }
inline double eksponent(double a) { return std::exp(a); }
// "<= 0" is false for NaN, which thus passes as a NaN value.
inline double logaritam(double a, int& greska) {
  if (a <= 0.0) {
    greska = GRESKA_LOGARITAM;
    return 0.0;
  }
  return std::log(a);
}

}  // namespace racun
