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

// The name a call text gives the k-th inline variable: fparser's own, as no
// registered function's name starts with "v".
constexpr char IME_VARIJABLE = 'v';

bool znamenka(char c) { return c >= '0' && c <= '9'; }
bool slovo(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool heksa(char c) { return znamenka(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned char bajt(const std::string& t, size_t i) {
  return i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
}
bool nastavak(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Length of the white space at t[i], 0 if none: the characters fparser's
// manual lists (tab, line feed, vertical tab, carriage return, space, the
// no-break space, U+2000 to U+200B, U+202F, U+205F and the ideographic
// space, in UTF-8), and the form feed besides.
size_t razmak(const std::string& t, size_t i) {
  const unsigned char b = bajt(t, i);
  if (b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\v' || b == '\f') return 1;
  const unsigned char b1 = bajt(t, i + 1), b2 = bajt(t, i + 2);
  if (b == 0xC2 && b1 == 0xA0) return 2;
  if (b == 0xE2 && b1 == 0x80 && (b2 <= 0x8B || b2 == 0xAF) && b2 >= 0x80) return 3;
  if (b == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;
  if (b == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;
  return 0;
}

size_t preskociRazmake(const std::string& t, size_t i) {
  while (size_t d = razmak(t, i)) i += d;
  return i;
}

// Length of the character of a name at t[i], 0 if none, as fparser reads
// names: a letter, "_", a digit (not first), or any character of two to
// four bytes of well-formed UTF-8 that is not white space (except those
// starting with the byte ED, which fparser refuses).
size_t znakImena(const std::string& t, size_t i, bool prvi) {
  const unsigned char b = bajt(t, i);
  if (b < 0x80) return slovo(static_cast<char>(b)) || (!prvi && znamenka(b)) ? 1 : 0;
  if (razmak(t, i)) return 0;
  const unsigned char b1 = bajt(t, i + 1);
  size_t n;
  bool dobar;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, dobar = nastavak(b1);
  } else if (b >= 0xE0 && b <= 0xEF && b != 0xED) {
    n = 3, dobar = b == 0xE0 ? b1 >= 0xA0 && b1 <= 0xBF : nastavak(b1);
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    dobar = b == 0xF0   ? b1 >= 0x90 && b1 <= 0xBF
            : b == 0xF4 ? b1 >= 0x80 && b1 <= 0x8F
                        : nastavak(b1);
  } else {
    return 0;
  }
  for (size_t k = 2; k < n; ++k) dobar = dobar && nastavak(bajt(t, i + k));
  return dobar ? n : 0;
}

// Length of the name starting at t[i], 0 if none starts there.
size_t duljinaImena(const std::string& t, size_t i) {
  size_t j = i;
  while (size_t d = znakImena(t, j, j == i)) j += d;
  return j - i;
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

// Length of the mantissa and exponent at j: digits of `cifra` with an
// optional fraction, then an optional exponent, one of `eksponent`'s two
// letters with decimal digits; 0 if no digit starts there.
size_t duljinaZnamenki(const std::string& t, size_t j, bool (*cifra)(char), const char* eksponent) {
  const size_t i = j;
  size_t znamenke = 0;
  while (j < t.size() && cifra(t[j])) ++j, ++znamenke;
  if (j < t.size() && t[j] == '.') {
    ++j;
    while (j < t.size() && cifra(t[j])) ++j, ++znamenke;
  }
  if (znamenke == 0) return 0;
  if (j < t.size() && (t[j] == eksponent[0] || t[j] == eksponent[1])) {
    size_t k = j + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k < t.size() && znamenka(t[k])) {
      while (k < t.size() && znamenka(t[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

// Length of the hexadecimal number starting at i ("0x" or "0X", hexadecimal
// digits with an optional fraction, an optional binary exponent: 0x1F,
// 0x.8, 0xA.Bp10, 0x1p-2); 0 if none starts there.
size_t duljinaHeksa(const std::string& t, size_t i) {
  if (bajt(t, i) != '0' || (bajt(t, i + 1) != 'x' && bajt(t, i + 1) != 'X')) return 0;
  const size_t n = duljinaZnamenki(t, i + 2, heksa, "pP");
  return n == 0 ? 0 : n + 2;
}

// Length of the number starting at i: a hexadecimal one, or digits with an
// optional fraction (".5" and "5." included) and an optional exponent; 0 if
// none starts there.
size_t duljinaBroja(const std::string& t, size_t i) {
  if (size_t h = duljinaHeksa(t, i)) return h;
  return duljinaZnamenki(t, i, znamenka, "eE");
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
  definicije.clear();
  if (!imena.empty()) imena.clear();
  definira = std::string_view();
  // Positions are reported as int.
  if (tekst.size() >= static_cast<size_t>(INT_MAX)) return 0;

  // Shunting-yard with two states: waiting for an operand (a number, x, pi,
  // a function, a variable, "(" or a prefix) or for what follows one (an
  // operator, ",", ")", ";", end). A statement, at the start or after a
  // ";", may begin with "name :=".
  bool cekaOperand = true, pocetakNaredbe = true;
  size_t i = preskociRazmake(tekst, 0);
  while (i < tekst.size()) {
    if (pocetakNaredbe) {
      pocetakNaredbe = false;
      const int pogreska = definicija(tekst, i);
      if (pogreska >= 0) return pogreska;
      i = preskociRazmake(tekst, i);
      if (i >= tekst.size()) break;
    }
    const int pogreska = cekaOperand ? operand(tekst, i, cekaOperand)
                                     : nakonOperanda(tekst, i, cekaOperand, pocetakNaredbe);
    if (pogreska >= 0) return pogreska;
    i = preskociRazmake(tekst, i);
  }
  const int kraj = static_cast<int>(tekst.size());
  if (cekaOperand) return kraj;
  if (!zatvoriDo(PREDNOST_ILI, false) || !cekanja.empty()) return kraj;
  // The root is the last node, even when the text ends with a variable
  // defined earlier: it is repeated there.
  const int korijen = operandi.back();
  if (korijen != static_cast<int>(elementi.size()) - 1) {
    const Element kopija = elementi[korijen];
    elementi.push_back(kopija);
  }
  ispisi(tekst, pozivi, korijen);
  return -1;
}

int Prevoditelj::definicija(const std::string& tekst, size_t& i) {
  const size_t d = duljinaImena(tekst, i);
  if (d == 0) return -1;
  const size_t j = preskociRazmake(tekst, i + d);
  if (tekst.compare(j, 2, ":=") != 0) return -1;
  const std::string_view ime = std::string_view(tekst).substr(i, d);
  bool zauzeto = ime == "x" || ime == "pi";
  for (const Funkcija& f : FUNKCIJE) zauzeto = zauzeto || ime == f.ime;
  if (zauzeto || definicije.size() >= NAJVISE_VARIJABLI) return static_cast<int>(i);
  definira = ime;
  i = j + 2;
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
  const size_t duljina = duljinaImena(tekst, i);
  if (duljina == 0) return pozicija;
  size_t j = i + duljina;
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
  if (!f) {
    const auto v = imena.find(std::string_view(tekst).substr(i, duljina));
    if (v == imena.end()) return pozicija;
    // A variable is the node of its value, shared by all who use it.
    operandi.push_back(v->second);
    cekaOperand = false;
    i = j;
    return -1;
  }
  j = preskociRazmake(tekst, j);
  if (!f || j >= tekst.size() || tekst[j] != '(') return pozicija;
  if (static_cast<int>(cekanja.size()) >= NAJVECA_DUBINA) return pozicija;
  cekanja.push_back({Cekanje::Funkcija, f->op, 0});
  i = j + 1;
  return -1;
}

int Prevoditelj::nakonOperanda(const std::string& tekst, size_t& i, bool& cekaOperand,
                               bool& pocetakNaredbe) {
  const char c = tekst[i];
  const int pozicija = static_cast<int>(i);
  if (c == ';') {
    // Ends a definition, whose value is then complete.
    if (definira.empty() || !zatvoriDo(PREDNOST_ILI, false) || !cekanja.empty()) return pozicija;
    imena[definira] = operandi.back();
    definicije.push_back(operandi.back());
    operandi.clear();
    definira = std::string_view();
    cekaOperand = pocetakNaredbe = true;
    ++i;
    return -1;
  }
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

// Writes each definition as one of fparser's inline variables, v0:=...;,
// then the expression, each node once: a node a definition gave is written
// as its variable, so that the call text stays as long as the text however
// often a variable is used. Every definition is written, used or not, and
// so computed first, as fparser computes its own.
void Prevoditelj::ispisi(const std::string& tekst, std::string& pozivi, int korijen) {
  varijabla.assign(elementi.size(), -1);
  for (int d : definicije) {
    // A definition of a variable by another one alone needs no name of its own.
    if (varijabla[d] >= 0) continue;
    varijabla[d] = d;
    pozivi += IME_VARIJABLE;
    pozivi += std::to_string(d);
    pozivi += ":=";
    ispisiCvor(tekst, pozivi, d);
    pozivi += ';';
  }
  if (varijabla[korijen] >= 0) {
    pozivi += IME_VARIJABLE;
    pozivi += std::to_string(korijen);
  } else {
    ispisiCvor(tekst, pozivi, korijen);
  }
}

// Writes node `vrh` as nested calls, with an explicit stack so that deep
// texts cannot exhaust the machine's.
void Prevoditelj::ispisiCvor(const std::string& tekst, std::string& pozivi, int vrh) {
  redIspisa.clear();
  redIspisa.push_back(vrh);
  while (!redIspisa.empty()) {
    const int k = redIspisa.back();
    redIspisa.pop_back();
    if (k >= 0 && k != vrh && varijabla[k] >= 0) {
      pozivi += IME_VARIJABLE;
      pozivi += std::to_string(varijabla[k]);
      continue;
    }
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
