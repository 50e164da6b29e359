#pragma once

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
// registered functions. Keeps its buffers between texts, so that translating
// candidate after candidate stops allocating once it has seen a large one.
class Prevoditelj {
 public:
  // Writes the call text of `tekst` into `pozivi`; returns -1 on success,
  // otherwise the position of the first character it could not accept.
  int uPozive(const std::string& tekst, std::string& pozivi);

 private:
  // One node of the parsed expression: a number (a span of the text), the
  // variable, or an operation over earlier nodes.
  struct Element {
    enum Vrsta : unsigned char { Broj, Varijabla, Operator } vrsta;
    Operacija op;
    int lijevo, desno;     // operands (desno only for two-operand operations)
    int pocetak, duljina;  // span of a number in the text
    int visina;            // nesting of calls below and including this node
  };
  // A pending operator or an open parenthesis on the operator stack.
  struct Cekanje {
    enum Vrsta : unsigned char { Binarni, Predznak, Zagrada, Funkcija } vrsta;
    Operacija op;  // for Binarni and Funkcija
  };

  bool primijeni(Cekanje c);
  bool zatvoriDo(int prednost, bool desnoAsocijativan);
  void ispisi(const std::string& tekst, std::string& pozivi);

  std::vector<Element> elementi;
  std::vector<Cekanje> cekanja;
  std::vector<int> operandi;  // indices into elementi
  std::vector<int> redIspisa;
};
