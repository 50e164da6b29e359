#pragma once

#include <string_view>
#include <vector>

class Cvor;

// Trees owned together; a copy is deep.
struct Gradivo {
  Gradivo() = default;
  Gradivo(const Gradivo& g);
  Gradivo& operator=(const Gradivo& g);
  ~Gradivo();

  std::vector<Cvor*> stabla;  // each with its height and node count known
};

// The subexpressions of f's text (in the evaluator's syntax) that hold x and
// are more than x itself, f whole included, as trees over `operatori`: by the
// chain, product and quotient rules a derivative is mostly built of them
// (exp(-x^2/2)' is -x times f), and each sine's cosine and each cosine's
// sine at the same argument, the chain rule's outer factor that f does not
// hold. One that needs an operator not enabled is not
// offered; a unary minus is 0-u (or (-1)*u), a number or pi a constant in its
// shortest exact digits. Each once, the inner ones first; none for a text the
// reader does not know.
Gradivo GradivoFunkcije(std::string_view tekstFunkcije);
