#include "ocjena/pozivi_stabla.h"

#include <array>
#include <cstring>

#include "evaluator/pozivi.h"

namespace {

// "(O)" at oblik[i].
bool operand(const std::string& oblik, std::size_t i) {
  return oblik[i] == '(' && oblik[i + 1] == 'O' && oblik[i + 2] == ')';
}

// The operation of a template (O)c(O).
bool binarna(const std::string& oblik, Operacija& op) {
  if (oblik.size() != 7 || !operand(oblik, 0) || !operand(oblik, 4)) return false;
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

// Templates of the form NAME(O): the function's name and the operation the
// translator makes of it.
struct Funkcija {
  char ime[4];
  Operacija op;
};
const Funkcija FUNKCIJE[] = {
    {"sin", Operacija::Sin},
    {"cos", Operacija::Cos},
    {"log", Operacija::Log},
    {"exp", Operacija::Exp},
};

bool unarna(const std::string& oblik, Operacija& op) {
  if (oblik.size() != 6 || !operand(oblik, 3)) return false;
  for (const Funkcija& f : FUNKCIJE)
    if (std::memcmp(oblik.data(), f.ime, 3) == 0) {
      op = f.op;
      return true;
    }
  return false;
}

// The registered name of each operation with its "(", made once.
const std::array<std::string, BROJ_OPERACIJA>& imenaPoziva() {
  static const auto imena = [] {
    std::array<std::string, BROJ_OPERACIJA> t;
    for (int i = 0; i < BROJ_OPERACIJA; ++i)
      t[i] = std::string(imePoziva(static_cast<Operacija>(i))) + '(';
    return t;
  }();
  return imena;
}

// Writes one tree; the names are looked up once per tree rather than once
// per node.
class Pisac {
 public:
  explicit Pisac(std::string& pozivi) : pozivi(pozivi), imena(imenaPoziva()) {}
  bool dodaj(const Cvor* n, int dubina);

 private:
  void otvori(Operacija op) { pozivi += imena[static_cast<int>(op)]; }
  bool terminal(const std::string& t);

  std::string& pozivi;
  const std::array<std::string, BROJ_OPERACIJA>& imena;
};

bool Pisac::terminal(const std::string& t) {
  switch (VrstaTerminala(t)) {
    case Terminal::Varijabla:
      pozivi += 'x';
      return true;
    case Terminal::Broj:
      pozivi += t;
      return true;
    case Terminal::NegativanBroj:
      otvori(Operacija::Suprotno);
      pozivi.append(t, 1);
      pozivi += ')';
      return true;
    default:
      return false;
  }
}

bool Pisac::dodaj(const Cvor* n, int dubina) {
  if (dubina > NAJVECA_IZRAVNA_DUBINA) return false;
  const VrstaCvora& v = *n->vrsta;
  if (static_cast<int>(n->djeca.size()) != v.brojOperanada) return false;
  Operacija op;
  switch (v.brojOperanada) {
    case 0:
      return terminal(v.oblik);
    case 1:
      if (!OperacijaOblika(v.oblik, 1, op)) return false;
      otvori(op);
      if (!dodaj(n->djeca[0], dubina + 1)) return false;
      pozivi += ')';
      return true;
    case 2:
      if (!OperacijaOblika(v.oblik, 2, op)) return false;
      otvori(op);
      if (!dodaj(n->djeca[0], dubina + 1)) return false;
      pozivi += ',';
      if (!dodaj(n->djeca[1], dubina + 1)) return false;
      pozivi += ')';
      return true;
    default:
      return false;
  }
}

}  // namespace

bool OperacijaOblika(const std::string& oblik, int brojOperanada, Operacija& op) {
  if (brojOperanada == 1) return unarna(oblik, op);
  if (brojOperanada == 2) return binarna(oblik, op);
  return false;
}

// x, or a decimal number with an optional sign, as "%lf" writes it. The
// translator copies a number's digits and wraps a leading minus in the
// negation call.
Terminal VrstaTerminala(const std::string& t) {
  if (t.size() == 1 && t[0] == 'x') return Terminal::Varijabla;
  const std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  std::size_t znamenke = 0, tocke = 0;
  for (std::size_t j = i; j < t.size(); ++j) {
    if (t[j] >= '0' && t[j] <= '9')
      ++znamenke;
    else if (t[j] == '.' && tocke == 0)
      ++tocke;
    else
      return Terminal::Nepoznat;
  }
  if (znamenke == 0) return Terminal::Nepoznat;
  return i == 0 ? Terminal::Broj : Terminal::NegativanBroj;
}

bool PoziviStabla(const Cvor* korijen, std::string& pozivi) {
  pozivi.clear();
  return Pisac(pozivi).dodaj(korijen, 0);
}
