#include "evaluator/pozivi.h"

#include <climits>
#include <cstring>

namespace {

// The names start with "n" so that none is one of fparser's own functions.
const char* const IMENA_POZIVA[BROJ_OPERACIJA] = {
    "nadd",  "nsub",  "nmul",  "ndiv",   "npow",   "nneg",   "nsin", "ncos",   "ntan",   "nasin",
    "nacos", "natan", "nsinh", "ncosh",  "ntanh",  "nexp",   "nlog", "nlog10", "nlog2",  "nsqrt",
    "nabs",  "ncbrt", "nexp2", "nhypot", "natan2", "nmin",   "nmax", "nasinh", "nacosh", "natanh",
    "ncot",  "nsec",  "ncsc",  "nfloor", "nceil",  "ntrunc", "nint", "nmod",   "neq",    "nne",
    "nlt",   "nle",   "ngt",   "nge",    "nand",   "nor",    "nnot", "nif",
};

// The functions a text may call, by the name the text uses.
struct Funkcija {
  const char* ime;
  Operacija op;
  unsigned char argumenti;
};
const Funkcija FUNKCIJE[] = {
    {"sin", Operacija::Sin, 1},     {"cos", Operacija::Cos, 1},
    {"tan", Operacija::Tan, 1},     {"asin", Operacija::Asin, 1},
    {"acos", Operacija::Acos, 1},   {"atan", Operacija::Atan, 1},
    {"sinh", Operacija::Sinh, 1},   {"cosh", Operacija::Cosh, 1},
    {"tanh", Operacija::Tanh, 1},   {"exp", Operacija::Exp, 1},
    {"log", Operacija::Log, 1},     {"log10", Operacija::Log10, 1},
    {"log2", Operacija::Log2, 1},   {"sqrt", Operacija::Sqrt, 1},
    {"abs", Operacija::Abs, 1},     {"cbrt", Operacija::Cbrt, 1},
    {"exp2", Operacija::Exp2, 1},   {"asinh", Operacija::Asinh, 1},
    {"acosh", Operacija::Acosh, 1}, {"atanh", Operacija::Atanh, 1},
    {"cot", Operacija::Cot, 1},     {"sec", Operacija::Sec, 1},
    {"csc", Operacija::Csc, 1},     {"floor", Operacija::Floor, 1},
    {"ceil", Operacija::Ceil, 1},   {"trunc", Operacija::Trunc, 1},
    {"int", Operacija::Int, 1},     {"pow", Operacija::Potencija, 2},
    {"hypot", Operacija::Hypot, 2}, {"atan2", Operacija::Atan2, 2},
    {"min", Operacija::Min, 2},     {"max", Operacija::Max, 2},
    {"if", Operacija::Ako, 3},
};

// The binary operators, two-character ones first so that "<=" is not read as "<".
const struct {
  const char* znakovi;
  Operacija op;
} BINARNI[] = {
    {"!=", Operacija::Razlicito}, {"<=", Operacija::ManjeJednako}, {">=", Operacija::VeceJednako},
    {"+", Operacija::Zbroj},      {"-", Operacija::Razlika},       {"*", Operacija::Umnozak},
    {"/", Operacija::Kolicnik},   {"%", Operacija::Ostatak},       {"^", Operacija::Potencija},
    {"=", Operacija::Jednako},    {"<", Operacija::Manje},         {">", Operacija::Vece},
    {"&", Operacija::I},          {"|", Operacija::Ili},
};

// Binding strength of the operators, loosest first; ^ is the only
// right-associative one.
constexpr int PREDNOST_ILI = 1;
constexpr int PREDNOST_I = 2;
constexpr int PREDNOST_USPOREDBE = 3;
constexpr int PREDNOST_ZBROJA = 4;
constexpr int PREDNOST_UMNOSKA = 5;
constexpr int PREDNOST_PREDZNAKA = 6;
constexpr int PREDNOST_POTENCIJE = 7;

// pi as strtod reads it back: the double nearest to it.
constexpr const char* ZNAMENKE_PI = "3.141592653589793";

// Markers in the emission stack, beside element indices.
constexpr int ZAREZ = -1;
constexpr int ZATVORENA = -2;
constexpr int NAKON_UVJETA = -3;

bool znamenka(char c) { return c >= '0' && c <= '9'; }
bool slovo(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool razmak(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

size_t preskociRazmake(const std::string& t, size_t i) {
  while (i < t.size() && razmak(t[i])) ++i;
  return i;
}

// The binary operator at t[i] and its length; 0 if none starts there.
size_t binarni(const std::string& t, size_t i, Operacija& op) {
  for (const auto& b : BINARNI) {
    const size_t n = std::strlen(b.znakovi);
    if (t.compare(i, n, b.znakovi) == 0) {
      op = b.op;
      return n;
    }
  }
  return 0;
}

int prednost(Operacija op) {
  switch (op) {
    case Operacija::Ili:
      return PREDNOST_ILI;
    case Operacija::I:
      return PREDNOST_I;
    case Operacija::Jednako:
    case Operacija::Razlicito:
    case Operacija::Manje:
    case Operacija::ManjeJednako:
    case Operacija::Vece:
    case Operacija::VeceJednako:
      return PREDNOST_USPOREDBE;
    case Operacija::Zbroj:
    case Operacija::Razlika:
      return PREDNOST_ZBROJA;
    case Operacija::Potencija:
      return PREDNOST_POTENCIJE;
    default:
      return PREDNOST_UMNOSKA;
  }
}

// Number of arguments a pending call takes.
int brojArgumenata(Operacija op) {
  for (const Funkcija& f : FUNKCIJE)
    if (f.op == op) return f.argumenti;
  return 1;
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
  Element e{Element::Operator, c.op, -1, -1, -1, 0, 0, 0};
  int argumenti = 1;
  if (c.vrsta == Cekanje::Binarni)
    argumenti = 2;
  else if (c.vrsta == Cekanje::Funkcija)
    argumenti = brojArgumenata(c.op);
  int* polja[] = {&e.lijevo, &e.desno, &e.trece};
  for (int k = argumenti - 1; k >= 0; --k) {
    *polja[k] = operandi.back();
    operandi.pop_back();
  }
  for (int k = 0; k < argumenti; ++k) {
    int v = elementi[*polja[k]].visina;
    // The markers around the condition and the first value of an if nest
    // them one call deeper.
    if (c.op == Operacija::Ako && k < 2) ++v;
    if (v > e.visina) e.visina = v;
  }
  if (++e.visina > NAJVECA_DUBINA) return false;
  operandi.push_back(static_cast<int>(elementi.size()));
  elementi.push_back(e);
  return true;
}

// Stops at the nearest open parenthesis or call, and before an operator that
// binds more loosely (or as tightly, for a right-associative incoming one).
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

  // Shunting-yard with two states: waiting for an operand (a number, x, pi,
  // a function, "(" or a prefix) or for what follows one (an operator, ",",
  // ")", end).
  bool cekaOperand = true;
  size_t i = preskociRazmake(tekst, 0);
  while (i < tekst.size()) {
    const int pogreska =
        cekaOperand ? operand(tekst, i, cekaOperand) : nakonOperanda(tekst, i, cekaOperand);
    if (pogreska >= 0) return pogreska;
    i = preskociRazmake(tekst, i);
  }
  const int kraj = static_cast<int>(tekst.size());
  if (cekaOperand) return kraj;
  if (!zatvoriDo(PREDNOST_ILI, false) || !cekanja.empty()) return kraj;
  ispisi(tekst, pozivi);
  return -1;
}

int Prevoditelj::operand(const std::string& tekst, size_t& i, bool& cekaOperand) {
  const char c = tekst[i];
  const int pozicija = static_cast<int>(i);
  if (c == '-' || c == '!' || c == '(') {
    if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
    if (c == '(')
      cekanja.push_back({Cekanje::Zagrada, Operacija::Zbroj, 0});
    else
      cekanja.push_back({Cekanje::Predznak, c == '-' ? Operacija::Suprotno : Operacija::Ne, 0});
    ++i;
    return -1;
  }
  if (size_t d = duljinaBroja(tekst, i)) {
    operandi.push_back(static_cast<int>(elementi.size()));
    elementi.push_back(
        {Element::Broj, Operacija::Zbroj, -1, -1, -1, pozicija, static_cast<int>(d), 0});
    i += d;
    cekaOperand = false;
    return -1;
  }
  if (!slovo(c)) return pozicija;
  size_t j = i;
  while (j < tekst.size() && (slovo(tekst[j]) || znamenka(tekst[j]))) ++j;
  const size_t duljina = j - i;
  const bool varijabla = duljina == 1 && c == 'x';
  if (varijabla || (duljina == 2 && tekst.compare(i, 2, "pi") == 0)) {
    operandi.push_back(static_cast<int>(elementi.size()));
    elementi.push_back(
        {varijabla ? Element::Varijabla : Element::Pi, Operacija::Zbroj, -1, -1, -1, 0, 0, 0});
    cekaOperand = false;
    i = j;
    return -1;
  }
  const Funkcija* f = nullptr;
  for (const Funkcija& k : FUNKCIJE)
    if (std::strlen(k.ime) == duljina && tekst.compare(i, duljina, k.ime) == 0) f = &k;
  j = preskociRazmake(tekst, j);
  if (!f || j >= tekst.size() || tekst[j] != '(') return pozicija;
  if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
  cekanja.push_back({Cekanje::Funkcija, f->op, 0});
  i = j + 1;
  return -1;
}

int Prevoditelj::nakonOperanda(const std::string& tekst, size_t& i, bool& cekaOperand) {
  const char c = tekst[i];
  const int pozicija = static_cast<int>(i);
  if (c == ')' || c == ',') {
    if (!zatvoriDo(PREDNOST_ILI, false) || cekanja.empty()) return pozicija;
    Cekanje& otvorena = cekanja.back();
    const int zadnjiZarez =
        otvorena.vrsta == Cekanje::Funkcija ? brojArgumenata(otvorena.op) - 1 : 0;
    if (c == ',') {
      if (otvorena.zarezi >= zadnjiZarez) return pozicija;
      ++otvorena.zarezi;
      cekaOperand = true;
      ++i;
      return -1;
    }
    if (otvorena.zarezi != zadnjiZarez) return pozicija;
    const Cekanje zagrada = otvorena;
    cekanja.pop_back();
    if (zagrada.vrsta == Cekanje::Funkcija && !primijeni(zagrada)) return pozicija;
    ++i;
    return -1;
  }
  Operacija op;
  const size_t d = binarni(tekst, i, op);
  if (d == 0) return pozicija;
  if (!zatvoriDo(prednost(op), op == Operacija::Potencija)) return pozicija;
  if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
  cekanja.push_back({Cekanje::Binarni, op, 0});
  cekaOperand = true;
  i += d;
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
    if (k == NAKON_UVJETA) {
      pozivi += "),";
      pozivi += POZIV_NAKON_PRVE;
      pozivi += '(';
      continue;
    }
    const Element& e = elementi[k];
    if (e.vrsta == Element::Broj) {
      pozivi.append(tekst, e.pocetak, e.duljina);
    } else if (e.vrsta == Element::Varijabla) {
      pozivi += 'x';
    } else if (e.vrsta == Element::Pi) {
      pozivi += ZNAMENKE_PI;
    } else if (e.op == Operacija::Ako) {
      // nif(nifc(c),nift(a),b)
      pozivi += imePoziva(e.op);
      pozivi += '(';
      pozivi += POZIV_NAKON_UVJETA;
      pozivi += '(';
      redIspisa.push_back(ZATVORENA);
      redIspisa.push_back(e.trece);
      redIspisa.push_back(ZAREZ);
      redIspisa.push_back(ZATVORENA);
      redIspisa.push_back(e.desno);
      redIspisa.push_back(NAKON_UVJETA);
      redIspisa.push_back(e.lijevo);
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
