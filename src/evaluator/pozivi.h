#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Deepest nesting a text may have: open parentheses and pending operators at
// any point, and the nesting of calls in the translation. fparser parses the
// call text recursively, at about 0.5 KB of stack per level, so this keeps it
// near 1 MB whatever the text.
inline constexpr int NAJVECA_DUBINA = 2000;

// Most inline variables a text may define: fparser looks each use of one up
// among all defined so far, so that many thousands would take it seconds.
inline constexpr std::size_t NAJVISE_VARIJABLI = 10000;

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
  Cbrt,
  Exp2,
  Hypot,
  Atan2,
  Min,
  Max,
  Asinh,
  Acosh,
  Atanh,
  Cot,
  Sec,
  Csc,
  Floor,
  Ceil,
  Trunc,
  Int,
  Ostatak,  // % (fmod)
  Jednako,
  Razlicito,
  Manje,
  ManjeJednako,
  Vece,
  VeceJednako,
  I,
  Ili,
  Ne,
  Ako,  // if(c,a,b)
};

// Number of operations in Operacija.
inline constexpr int BROJ_OPERACIJA = 48;

// The registered name of an operation, as it appears in the call text.
const char* imePoziva(Operacija op);

// The registered names of the two markers that an if(c,a,b) puts around its
// condition and its first value in the call text, nif(nifc(c),nift(a),b):
// fparser evaluates every argument of a call, and the markers let the
// evaluator drop the errors of the value that is not chosen.
inline constexpr const char* POZIV_NAKON_UVJETA = "nifc";
inline constexpr const char* POZIV_NAKON_PRVE = "nift";

// Translates text in the evaluator's syntax into nested calls of the
// registered functions: (x)+(sin(x)) becomes nadd(x,nsin(x)).
//
// The syntax: decimal numbers (2, 2.5, .5, 5., 1e-3, 3.1E+29) and
// hexadecimal ones (0x1F, 0XA.Bp10, 0x1p-2: hexadecimal digits, an optional
// fraction, an optional binary exponent in decimal), no sign, inf or nan;
// the variable x, the constant pi, the functions sin cos tan asin acos atan
// sinh cosh tanh exp log log10 log2 sqrt abs cbrt exp2 asinh acosh atanh
// cot sec csc floor ceil trunc int (one argument), pow hypot atan2 min max
// (two) and if (three), names in lower case with the arguments in
// parentheses after the name, separated by commas; and the operators, from
// the tightest binding to the loosest:
//   ^                    power, grouping to the right (x^2^3 is x^(2^3))
//   - !                  unary minus and not, wherever an operand may start
//   * / %                left to right
//   + -                  left to right
//   = != < <= > >=       left to right
//   &                    left to right
//   |                    left to right
// so -x^2 is -(x^2) and 2^-1 is 2^(-1). Before the expression may stand
// definitions of inline variables, "name := expression;", as fparser has
// them: a name of letters, digits (not first), "_" and characters of UTF-8
// other than white space, which is not x, pi or a function; a definition
// may use the variables defined before it, and redefine one (a := 2*a;
// uses the earlier a), at most NAJVISE_VARIJABLI of them. A text of one
// definition without its ";" is its expression. White space may stand between tokens, not inside
// one: the characters fparser's manual lists (blank, tab, line ends, the no-break space, the em
// space, the ideographic space, ...) and the form feed. No implicit product (2x, pix), nothing
// after the expression, nesting at most NAJVECA_DUBINA deep (counted through the variables).
//
// A number goes into the call text digit for digit, which fparser reads with
// strtod, so its value is exactly strtod's; pi is written with the digits
// strtod reads as the double nearest to it; a sign before a number is the
// negation call (-2.5 becomes nneg(2.5)). A variable is one node, shared by
// every use, and in the call text one of fparser's own inline variables,
// v7:=nsin(x);nmul(v7,v7), which computes no value of its own: so the call
// text and the tree stay linear in the text however often a variable is
// used, every definition is computed (and may fail) as fparser computes
// its own, and apart from those the call text holds no operator of
// fparser's at all. Parsing is iterative and linear in the length of the
// text. The buffers stay between texts, so that translating candidate after
// candidate stops allocating once it has seen a large one.
class Prevoditelj {
 public:
  // One node of the parsed expression: a number (a span of the text), the
  // variable, pi, or an operation over earlier nodes.
  struct Element {
    enum Vrsta : unsigned char { Broj, Varijabla, Operator, Pi } vrsta;
    Operacija op;
    // Operands, -1 when unused: the arguments in the order written; for a
    // binary operator the left and the right one; for Ako the condition, the
    // value if it holds, the value if not.
    int lijevo, desno, trece;
    int pocetak, duljina;  // span of a number in the text
    int visina;            // nesting of calls below and including this node
  };

  // Writes the call text of `tekst` into `pozivi`; returns -1 on success,
  // otherwise the position of the first character it could not accept.
  int uPozive(const std::string& tekst, std::string& pozivi);

  // The nodes of the text last translated with success: every operand stands
  // before the node that uses it, and the root is the last node. A node may
  // be the operand of several (a variable used more than once), and the
  // nodes of a definition the root does not use stand among them too.
  // Numbers are spans of that text. Valid until the next uPozive.
  const std::vector<Element>& stablo() const { return elementi; }

 private:
  // A pending operator or an open parenthesis on the operator stack.
  struct Cekanje {
    enum Vrsta : unsigned char { Binarni, Predznak, Zagrada, Funkcija } vrsta;
    Operacija op;          // what it applies; unused for "("
    unsigned char zarezi;  // commas read so far in a call's arguments
  };

  // Reads "name :=" at tekst[i], if it stands there, and moves i past it;
  // -1, or the position of a name that cannot be defined.
  int definicija(const std::string& tekst, std::size_t& i);
  // Reads what may start an operand at tekst[i] and moves i past it; -1, or
  // the position of the fault.
  int operand(const std::string& tekst, std::size_t& i, bool& cekaOperand);
  // Reads ")", ",", ";" or a binary operator at tekst[i] and moves i past
  // it; -1, or the position of the fault.
  int nakonOperanda(const std::string& tekst, std::size_t& i, bool& cekaOperand,
                    bool& pocetakNaredbe);
  // Pops the operands of `c` and pushes its node; false if that nests too deep.
  bool primijeni(Cekanje c);
  // Applies the pending operators that bind an operand before an incoming
  // operator of strength `snaga`; false if one nests too deep.
  bool zatvoriDo(int snaga, bool desnoAsocijativan);
  // Writes the definitions and the expression rooted at `korijen` as calls.
  void ispisi(const std::string& tekst, std::string& pozivi, int korijen);
  void ispisiCvor(const std::string& tekst, std::string& pozivi, int vrh);

  std::vector<Element> elementi;
  std::vector<Cekanje> cekanja;
  std::vector<int> operandi;  // indices into elementi
  std::vector<int> redIspisa;
  // Inline variables: the node of each definition's value, in order; the
  // node each name stands for now; the name being defined; and, while
  // writing, the variable that holds each node, -1 for none.
  std::vector<int> definicije;
  std::unordered_map<std::string_view, int> imena;
  std::string_view definira;
  std::vector<int> varijabla;
};
