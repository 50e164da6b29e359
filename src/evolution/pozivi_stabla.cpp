#include "evolution/pozivi_stabla.h"

#include <array>

#include "evaluator/pozivi.h"

namespace {

// Deepest tree written directly. Far below the nesting at which the
// translator refuses a text, so that the two never disagree about a tree.
constexpr int NAJVECA_IZRAVNA_DUBINA = 64;

// Templates of the form NAME(O): the function and the operation the
// translator makes of it.
struct Funkcija {
  const char* oblik;
  Operacija op;
};
const Funkcija FUNKCIJE[] = {
    {"sin(O)", Operacija::Sin},
    {"cos(O)", Operacija::Cos},
    {"log(O)", Operacija::Log},
    {"exp(O)", Operacija::Exp},
};

// The operation of a template (O)c(O).
bool binarna(const std::string& oblik, Operacija& op) {
  if (oblik.size() != 7 || oblik.compare(0, 3, "(O)") != 0 || oblik.compare(4, 3, "(O)") != 0)
    return false;
  switch (oblik[3]) {
    case '+':
      op = Operacija::Zbroj;
      return true;
    case '-':
      op = Operacija::Razlika;
      return true;
    case '*':
      op = Operacija::Umnozak;
      return true;
    case '/':
      op = Operacija::Kolicnik;
      return true;
    case '^':
      op = Operacija::Potencija;
      return true;
    default:
      return false;
  }
}

bool unarna(const std::string& oblik, Operacija& op) {
  for (const Funkcija& f : FUNKCIJE)
    if (oblik == f.oblik) {
      op = f.op;
      return true;
    }
  return false;
}

// The registered name of an operation with its "(", measured once.
void otvori(Operacija op, std::string& pozivi) {
  static const auto imena = [] {
    std::array<std::string, BROJ_OPERACIJA> t;
    for (int i = 0; i < BROJ_OPERACIJA; ++i)
      t[i] = std::string(imePoziva(static_cast<Operacija>(i))) + '(';
    return t;
  }();
  pozivi += imena[static_cast<int>(op)];
}

// A terminal: x, or a decimal number with an optional sign, as "%lf" writes
// it. The translator copies a number's digits and wraps a leading minus in
// the negation call.
bool terminal(const std::string& t, std::string& pozivi) {
  if (t == "x") {
    pozivi += 'x';
    return true;
  }
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  std::size_t znamenke = 0, tocke = 0;
  for (std::size_t j = i; j < t.size(); ++j) {
    if (t[j] >= '0' && t[j] <= '9')
      ++znamenke;
    else if (t[j] == '.' && tocke == 0)
      ++tocke;
    else
      return false;
  }
  if (znamenke == 0) return false;
  if (i == 0) {
    pozivi += t;
    return true;
  }
  otvori(Operacija::Suprotno, pozivi);
  pozivi.append(t, 1);
  pozivi += ')';
  return true;
}

bool dodaj(const Cvor* n, int dubina, std::string& pozivi) {
  if (dubina > NAJVECA_IZRAVNA_DUBINA) return false;
  const VrstaCvora& v = *n->vrsta;
  if (static_cast<int>(n->djeca.size()) != v.brojOperanada) return false;
  Operacija op;
  switch (v.brojOperanada) {
    case 0:
      return terminal(v.oblik, pozivi);
    case 1:
      if (!unarna(v.oblik, op)) return false;
      otvori(op, pozivi);
      if (!dodaj(n->djeca[0], dubina + 1, pozivi)) return false;
      pozivi += ')';
      return true;
    case 2:
      if (!binarna(v.oblik, op)) return false;
      otvori(op, pozivi);
      if (!dodaj(n->djeca[0], dubina + 1, pozivi)) return false;
      pozivi += ',';
      if (!dodaj(n->djeca[1], dubina + 1, pozivi)) return false;
      pozivi += ')';
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PoziviStabla(const Cvor* korijen, std::string& pozivi) {
  pozivi.clear();
  return dodaj(korijen, 0, pozivi);
}
