#include "evaluator/pozivi.h"

#include <climits>
#include <cstring>

namespace {

// The names start with "n" so that none is one of fparser's own functions.
const char* const IMENA_POZIVA[BROJ_OPERACIJA] = {
    "nadd",  "nsub", "nmul",  "ndiv",   "npow",  "nneg",  "nsin",
    "ncos",  "ntan", "nasin", "nacos",  "natan", "nsinh", "ncosh",
    "ntanh", "nexp", "nlog",  "nlog10", "nlog2", "nsqrt", "nabs",
};

// The functions a text may call, by the name the text uses.
struct Funkcija {
  const char* ime;
  Operacija op;
};
const Funkcija FUNKCIJE[] = {
    {"sin", Operacija::Sin},   {"cos", Operacija::Cos},   {"tan", Operacija::Tan},
    {"asin", Operacija::Asin}, {"acos", Operacija::Acos}, {"atan", Operacija::Atan},
    {"sinh", Operacija::Sinh}, {"cosh", Operacija::Cosh}, {"tanh", Operacija::Tanh},
    {"exp", Operacija::Exp},   {"log", Operacija::Log},   {"log10", Operacija::Log10},
    {"log2", Operacija::Log2}, {"sqrt", Operacija::Sqrt}, {"abs", Operacija::Abs},
};

const struct {
  char znak;
  Operacija op;
} BINARNI[] = {
    {'+', Operacija::Zbroj},    {'-', Operacija::Razlika},   {'*', Operacija::Umnozak},
    {'/', Operacija::Kolicnik}, {'^', Operacija::Potencija},
};

// Binding strength of the operators; ^ is the only right-associative one.
constexpr int PREDNOST_ZBROJA = 1;
constexpr int PREDNOST_UMNOSKA = 2;
constexpr int PREDNOST_PREDZNAKA = 3;
constexpr int PREDNOST_POTENCIJE = 4;

// Markers in the emission stack, beside element indices.
constexpr int ZAREZ = -1;
constexpr int ZATVORENA = -2;

bool znamenka(char c) { return c >= '0' && c <= '9'; }
bool slovo(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool binarni(char c, Operacija& op) {
  for (const auto& b : BINARNI)
    if (b.znak == c) {
      op = b.op;
      return true;
    }
  return false;
}

int prednost(Operacija op) {
  switch (op) {
    case Operacija::Zbroj:
    case Operacija::Razlika:
      return PREDNOST_ZBROJA;
    case Operacija::Potencija:
      return PREDNOST_POTENCIJE;
    default:
      return PREDNOST_UMNOSKA;
  }
}

// Length of the number starting at i: digits with an optional fraction
// (".5" and "5." included) and an optional exponent; 0 if none starts there.
size_t duljinaBroja(const std::string& t, size_t i) {
  size_t j = i, znamenke = 0;
  while (j < t.size() && znamenka(t[j])) ++j, ++znamenke;
  if (j < t.size() && t[j] == '.') {
    ++j;
    while (j < t.size() && znamenka(t[j])) ++j, ++znamenke;
  }
  if (znamenke == 0) return 0;
  if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
    size_t k = j + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k < t.size() && znamenka(t[k])) {
      while (k < t.size() && znamenka(t[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

}  // namespace

const char* imePoziva(Operacija op) { return IMENA_POZIVA[static_cast<int>(op)]; }

bool Prevoditelj::primijeni(Cekanje c) {
  Element e{Element::Operator, c.op, -1, -1, 0, 0, 0};
  if (c.vrsta == Cekanje::Binarni) {
    e.desno = operandi.back();
    operandi.pop_back();
  }
  e.lijevo = operandi.back();
  operandi.pop_back();
  e.visina = elementi[e.lijevo].visina;
  if (e.desno >= 0 && elementi[e.desno].visina > e.visina) e.visina = elementi[e.desno].visina;
  if (++e.visina > NAJVECA_DUBINA) return false;
  operandi.push_back(static_cast<int>(elementi.size()));
  elementi.push_back(e);
  return true;
}

// Stops at the nearest open parenthesis, and before an operator that binds
// more loosely (or as tightly, for a right-associative incoming one).
bool Prevoditelj::zatvoriDo(int snaga, bool desnoAsocijativan) {
  while (!cekanja.empty()) {
    Cekanje c = cekanja.back();
    int p;
    if (c.vrsta == Cekanje::Binarni)
      p = prednost(c.op);
    else if (c.vrsta == Cekanje::Predznak)
      p = PREDNOST_PREDZNAKA;
    else
      break;
    if (p < snaga || (p == snaga && desnoAsocijativan)) break;
    cekanja.pop_back();
    if (!primijeni(c)) return false;
  }
  return true;
}

int Prevoditelj::uPozive(const std::string& tekst, std::string& pozivi) {
  pozivi.clear();
  elementi.clear();
  cekanja.clear();
  operandi.clear();
  // Positions are reported as int.
  if (tekst.size() >= static_cast<size_t>(INT_MAX)) return 0;

  // Shunting-yard with two states: waiting for an operand (a number, x, a
  // function, "(" or a sign) or for what follows one (an operator, ")", end).
  bool cekaOperand = true;
  size_t i = 0;
  while (i < tekst.size()) {
    const int pogreska =
        cekaOperand ? operand(tekst, i, cekaOperand) : nakonOperanda(tekst, i, cekaOperand);
    if (pogreska >= 0) return pogreska;
  }
  const int kraj = static_cast<int>(tekst.size());
  if (cekaOperand) return kraj;
  if (!zatvoriDo(PREDNOST_ZBROJA, false) || !cekanja.empty()) return kraj;
  ispisi(tekst, pozivi);
  return -1;
}

int Prevoditelj::operand(const std::string& tekst, size_t& i, bool& cekaOperand) {
  const char c = tekst[i];
  const int pozicija = static_cast<int>(i);
  if (c == '-' || c == '(') {
    if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
    cekanja.push_back({c == '-' ? Cekanje::Predznak : Cekanje::Zagrada, Operacija::Suprotno});
    ++i;
    return -1;
  }
  if (size_t d = duljinaBroja(tekst, i)) {
    operandi.push_back(static_cast<int>(elementi.size()));
    elementi.push_back({Element::Broj, Operacija::Zbroj, -1, -1, pozicija, static_cast<int>(d), 0});
    i += d;
    cekaOperand = false;
    return -1;
  }
  if (!slovo(c)) return pozicija;
  size_t j = i;
  while (j < tekst.size() && (slovo(tekst[j]) || znamenka(tekst[j]))) ++j;
  const size_t duljina = j - i;
  if (duljina == 1 && c == 'x') {
    operandi.push_back(static_cast<int>(elementi.size()));
    elementi.push_back({Element::Varijabla, Operacija::Zbroj, -1, -1, 0, 0, 0});
    cekaOperand = false;
    i = j;
    return -1;
  }
  const Funkcija* f = nullptr;
  for (const Funkcija& k : FUNKCIJE)
    if (std::strlen(k.ime) == duljina && tekst.compare(i, duljina, k.ime) == 0) f = &k;
  if (!f || j >= tekst.size() || tekst[j] != '(') return pozicija;
  if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
  cekanja.push_back({Cekanje::Funkcija, f->op});
  i = j + 1;
  return -1;
}

int Prevoditelj::nakonOperanda(const std::string& tekst, size_t& i, bool& cekaOperand) {
  const char c = tekst[i];
  const int pozicija = static_cast<int>(i);
  if (c == ')') {
    if (!zatvoriDo(PREDNOST_ZBROJA, false) || cekanja.empty()) return pozicija;
    const Cekanje zagrada = cekanja.back();
    cekanja.pop_back();
    if (zagrada.vrsta == Cekanje::Funkcija && !primijeni(zagrada)) return pozicija;
    ++i;
    return -1;
  }
  Operacija op;
  if (!binarni(c, op)) return pozicija;
  if (!zatvoriDo(prednost(op), op == Operacija::Potencija)) return pozicija;
  if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
  cekanja.push_back({Cekanje::Binarni, op});
  cekaOperand = true;
  ++i;
  return -1;
}

// Writes the one remaining operand as nested calls, with an explicit stack so
// that deep texts cannot exhaust the machine's.
void Prevoditelj::ispisi(const std::string& tekst, std::string& pozivi) {
  redIspisa.clear();
  redIspisa.push_back(operandi.back());
  while (!redIspisa.empty()) {
    const int k = redIspisa.back();
    redIspisa.pop_back();
    if (k == ZAREZ) {
      pozivi += ',';
      continue;
    }
    if (k == ZATVORENA) {
      pozivi += ')';
      continue;
    }
    const Element& e = elementi[k];
    if (e.vrsta == Element::Broj) {
      pozivi.append(tekst, e.pocetak, e.duljina);
    } else if (e.vrsta == Element::Varijabla) {
      pozivi += 'x';
    } else {
      pozivi += imePoziva(e.op);
      pozivi += '(';
      redIspisa.push_back(ZATVORENA);
      if (e.desno >= 0) {
        redIspisa.push_back(e.desno);
        redIspisa.push_back(ZAREZ);
      }
      redIspisa.push_back(e.lijevo);
    }
  }
}
