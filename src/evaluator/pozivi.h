#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Deepest nesting a text may have: open parentheses and pending operators at
// any point, and the nesting of calls in the translation. fparser parses the
// call text recursively, at about 0.5 KB of stack per level, so this keeps it
// near 1 MB whatever the text.
inline constexpr int NAJVECA_DUBINA = 2000;

// The operations of the evaluator's syntax; each is one function registered
// with fparser under the name imePoziva gives.
enum class Operacija : unsigned char {
  Zbroj,
  Razlika,
  Umnozak,
  Kolicnik,
  Potencija,
  Suprotno,
  Sin,
  Cos,
  Tan,
  Asin,
  Acos,
  Atan,
  Sinh,
  Cosh,
  Tanh,
  Exp,
  Log,
  Log10,
  Log2,
  Sqrt,
  Abs,
};

// Number of operations in Operacija.
inline constexpr int BROJ_OPERACIJA = 21;

// The registered name of an operation, as it appears in the call text.
const char* imePoziva(Operacija op);

// Translates text in the evaluator's syntax into nested calls of the
// registered functions: (x)+(sin(x)) becomes nadd(x,nsin(x)).
//
// The syntax: decimal numbers (2, 2.5, .5, 5., 1e-3, 3.1E+29; no sign, no
// hex, inf or nan), the variable x, binary + - * / with the usual precedence
// and left associativity, ^ binding tighter than a unary minus and grouping
// to the right (-x^2 is -(x^2), 2^-1 is 2^(-1), x^2^3 is x^(2^3)), a unary
// minus wherever an operand may start (x*-2, (-2), --x), parentheses, and
// the one-argument functions sin cos tan asin acos atan sinh cosh tanh exp
// log log10 log2 sqrt abs, names in lower case and the argument in
// parentheses right after the name. No white space, no implicit product
// (2x), nothing after the expression, nesting at most NAJVECA_DUBINA deep.
//
// A number goes into the call text digit for digit, which fparser reads with
// strtod, so its value is exactly strtod's; a sign before it is the negation
// call (-2.5 becomes nneg(2.5)), so the call text holds no operator of
// fparser's at all. Parsing is iterative and linear in the length of the
// text. The buffers stay between texts, so that translating candidate after
// candidate stops allocating once it has seen a large one.
class Prevoditelj {
 public:
  // One node of the parsed expression: a number (a span of the text), the
  // variable, or an operation over earlier nodes.
  struct Element {
    enum Vrsta : unsigned char { Broj, Varijabla, Operator } vrsta;
    Operacija op;
    int lijevo, desno;     // operands (desno only for two-operand operations)
    int pocetak, duljina;  // span of a number in the text
    int visina;            // nesting of calls below and including this node
  };

  // Writes the call text of `tekst` into `pozivi`; returns -1 on success,
  // otherwise the position of the first character it could not accept.
  int uPozive(const std::string& tekst, std::string& pozivi);

  // The nodes of the text last translated with success: every operand stands
  // before the node that uses it, and the root is the last node. Numbers are
  // spans of that text. Valid until the next uPozive.
  const std::vector<Element>& stablo() const { return elementi; }

 private:
  // A pending operator or an open parenthesis on the operator stack.
  struct Cekanje {
    enum Vrsta : unsigned char { Binarni, Predznak, Zagrada, Funkcija } vrsta;
    Operacija op;  // what it applies; Suprotno for a sign, unused for "("
  };

  // Reads what may start an operand at tekst[i] and moves i past it; -1, or
  // the position of the fault.
  int operand(const std::string& tekst, std::size_t& i, bool& cekaOperand);
  // Reads ")" or a binary operator at tekst[i] and moves i past it; -1, or
  // the position of the fault.
  int nakonOperanda(const std::string& tekst, std::size_t& i, bool& cekaOperand);
  // Pops the operands of `c` and pushes its node; false if that nests too deep.
  bool primijeni(Cekanje c);
  // Applies the pending operators that bind an operand before an incoming
  // operator of strength `snaga`; false if one nests too deep.
  bool zatvoriDo(int snaga, bool desnoAsocijativan);
  // Writes the parsed expression as nested calls.
  void ispisi(const std::string& tekst, std::string& pozivi);

  std::vector<Element> elementi;
  std::vector<Cekanje> cekanja;
  std::vector<int> operandi;  // indices into elementi
  std::vector<int> redIspisa;
};
