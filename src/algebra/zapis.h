#pragma once

// Inside the algebra layer only: GiNaC expressions written in the
// evaluator's syntax and evaluated in doubles.

#include <ginac/ginac.h>

#include <optional>
#include <string>
#include <vector>

namespace algebra {

// The real cube root, which the evaluator's cbrt computes for every real
// number; GiNaC's x^(1/3) is complex for a negative x.
DECLARE_FUNCTION_1P(cbrt)

// The one variable of every expression: real, so that GiNaC simplifies
// abs(x)^2 and the conjugates its derivatives bring.
const GiNaC::realsymbol& varijabla();

// A count of digits that asks for each number's shortest writing that
// reads back to the same double.
inline constexpr int NAJKRACE_TOCNO = 0;

// The text of `e` in the evaluator's syntax, numbers written as a person
// would, with at most `znamenaka` significant digits (integers whole), but
// a number whose double is one of `tocni`'s or its negative in the
// shortest digits that read back to it; nullopt when `e` holds something
// that syntax cannot write (an unknown function, a constant such as Pi, a
// complex or unbounded number).
std::optional<std::string> zapisi(const GiNaC::ex& e, int znamenaka = 6,
                                  const std::vector<double>& tocni = {});

// An expression compiled once and evaluated in doubles at many abscissae.
class Racun {
 public:
  // False when `e` holds something it cannot evaluate.
  bool prevedi(const GiNaC::ex& e);
  // The value at x; NaN or an infinity where it is undefined.
  double vrijednost(double x);

  // One step of the compiled expression, on a stack of values.
  struct Korak {
    enum Vrsta : unsigned char { Broj, Varijabla, Zbroj, Umnozak, Potencija, Funkcija1, Funkcija2 };
    Vrsta vrsta;
    int operanada;  // of a sum or product
    double broj;
    double (*f1)(double);
    double (*f2)(double, double);
    int funkcija;  // which function, by its place in the table; -1 for none
  };

 private:
  bool dodaj(const GiNaC::ex& e);
  void poredaj(const std::vector<std::size_t>& granice);

  std::vector<Korak> koraci;
  std::vector<double> stog;
};

}  // namespace algebra
