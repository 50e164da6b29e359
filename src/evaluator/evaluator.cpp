#include "evaluator/evaluator.h"

#include <cmath>
#include <fparser.hh>

#include "evaluator/pozivi.h"

namespace {

// The state of the evaluation in progress. fparser gives registered
// functions no context, and the program has one thread, so one file-wide
// slot serves every instance: Eval clears it, with a single store, before
// running and reads the error right after.
struct StanjeIzracuna {
  int prvaGreska;  // the first error that counts
  // The values of the if(c,a,b) calls in progress that are not chosen, whose
  // errors do not count: fparser computes both values, but only the one
  // chosen may fail the evaluation.
  int utisano;
};
StanjeIzracuna izracun{};

// For each open if, whether its condition held. Every call text uPozive
// writes closes each if it opens, so the count is back at 0 after every
// evaluation; Parse clears it besides, against a hand-written call text.
// Deeper ifs than the text's nesting cap can only come from such a text;
// they are not tracked.
bool odabrano[NAJVECA_DUBINA];
int otvorenihAko = 0;

double greska(int kod) {
  if (izracun.prvaGreska == 0 && izracun.utisano == 0) izracun.prvaGreska = kod;
  return 0.0;
}

// The value of an operation of racun, or its error, recorded as greska does.
double sGreskom(double v, int kod) { return kod != 0 ? greska(kod) : v; }

// fparser's reading of a value as a truth: an absolute value of at least 0.5.
bool istina(double v) { return std::fabs(v) >= 0.5; }
// Comparisons hold within fparser's absolute tolerance.
constexpr double EPSILON = 1e-12;
// Equal also when both are the same infinity, whose difference is NaN.
bool jednako(double a, double b) { return a == b || std::fabs(a - b) <= EPSILON; }
double logicka(bool b) { return b ? 1.0 : 0.0; }

double zbroj(const double* a) { return racun::zbroj(a[0], a[1]); }
double razlika(const double* a) { return racun::razlika(a[0], a[1]); }
double umnozak(const double* a) { return racun::umnozak(a[0], a[1]); }
double kolicnik(const double* a) {
  int kod = 0;
  const double v = racun::kolicnik(a[0], a[1], kod);
  return sGreskom(v, kod);
}
double potencija(const double* a) { return racun::potencija(a[0], a[1]); }
double suprotno(const double* a) { return racun::suprotno(a[0]); }
double sinus(const double* a) { return racun::sinus(a[0]); }
double kosinus(const double* a) { return racun::kosinus(a[0]); }
double tangens(const double* a) { return std::tan(a[0]); }
double arkusSinus(const double* a) {
  return a[0] < -1.0 || a[0] > 1.0 ? greska(GRESKA_ARKUS) : std::asin(a[0]);
}
double arkusKosinus(const double* a) {
  return a[0] < -1.0 || a[0] > 1.0 ? greska(GRESKA_ARKUS) : std::acos(a[0]);
}
double arkusTangens(const double* a) { return std::atan(a[0]); }
double sinusHip(const double* a) { return std::sinh(a[0]); }
double kosinusHip(const double* a) { return std::cosh(a[0]); }
double tangensHip(const double* a) { return std::tanh(a[0]); }
double eksponent(const double* a) { return racun::eksponent(a[0]); }
double logaritam(const double* a) {
  int kod = 0;
  const double v = racun::logaritam(a[0], kod);
  return sGreskom(v, kod);
}
// "<= 0" is false for NaN, which thus passes as a NaN value.
double logaritam10(const double* a) {
  return a[0] <= 0.0 ? greska(GRESKA_LOGARITAM) : std::log10(a[0]);
}
double logaritam2(const double* a) {
  return a[0] <= 0.0 ? greska(GRESKA_LOGARITAM) : std::log2(a[0]);
}
// -0 is not negative: its root is -0.
double korijen(const double* a) { return a[0] < 0.0 ? greska(GRESKA_KORIJEN) : std::sqrt(a[0]); }
double apsolutno(const double* a) { return std::fabs(a[0]); }
double kubniKorijen(const double* a) { return std::cbrt(a[0]); }
double eksponent2(const double* a) { return std::exp2(a[0]); }
double hipotenuza(const double* a) { return std::hypot(a[0], a[1]); }
double arkusTangens2(const double* a) { return std::atan2(a[0], a[1]); }
double manji(const double* a) { return std::fmin(a[0], a[1]); }
double veci(const double* a) { return std::fmax(a[0], a[1]); }
double areaSinus(const double* a) { return std::asinh(a[0]); }
// The comparisons are false for NaN, which thus passes as a NaN value.
double areaKosinus(const double* a) { return a[0] < 1.0 ? greska(GRESKA_ARKUS) : std::acosh(a[0]); }
double areaTangens(const double* a) {
  return a[0] <= -1.0 || a[0] >= 1.0 ? greska(GRESKA_ARKUS) : std::atanh(a[0]);
}
// The reciprocal functions fail where the function they invert is exactly zero.
double kotangens(const double* a) {
  const double t = std::tan(a[0]);
  return t == 0.0 ? greska(GRESKA_DIJELJENJE) : 1.0 / t;
}
double sekans(const double* a) {
  const double c = std::cos(a[0]);
  return c == 0.0 ? greska(GRESKA_DIJELJENJE) : 1.0 / c;
}
double kosekans(const double* a) {
  const double s = std::sin(a[0]);
  return s == 0.0 ? greska(GRESKA_DIJELJENJE) : 1.0 / s;
}
double dolje(const double* a) { return std::floor(a[0]); }
double gore(const double* a) { return std::ceil(a[0]); }
double odsijeci(const double* a) { return std::trunc(a[0]); }
// Halves away from zero: int(2.5) is 3, int(-2.5) is -3.
double zaokruzi(const double* a) { return std::round(a[0]); }
double ostatak(const double* a) {
  return a[1] == 0.0 ? greska(GRESKA_DIJELJENJE) : std::fmod(a[0], a[1]);
}
double jednakoP(const double* a) { return logicka(jednako(a[0], a[1])); }
double razlicitoP(const double* a) { return logicka(!jednako(a[0], a[1])); }
double manjeP(const double* a) { return logicka(a[0] < a[1] - EPSILON); }
double manjeJednakoP(const double* a) { return logicka(a[0] <= a[1] + EPSILON); }
double veceP(const double* a) { return logicka(a[1] < a[0] - EPSILON); }
double veceJednakoP(const double* a) { return logicka(a[1] <= a[0] + EPSILON); }
double iP(const double* a) { return logicka(istina(a[0]) && istina(a[1])); }
double iliP(const double* a) { return logicka(istina(a[0]) || istina(a[1])); }
double neP(const double* a) { return logicka(!istina(a[0])); }

// nif(nifc(c),nift(a),b): nifc opens the if once c is known, silencing the
// errors of a unless c holds; nift moves the silence to b; nif closes it.
double nakonUvjeta(const double* a) {
  const bool drzi = istina(a[0]);
  if (otvorenihAko < NAJVECA_DUBINA) {
    odabrano[otvorenihAko] = drzi;
    if (!drzi) ++izracun.utisano;
  }
  ++otvorenihAko;
  return a[0];
}
double nakonPrve(const double* a) {
  if (otvorenihAko > 0 && otvorenihAko <= NAJVECA_DUBINA)
    izracun.utisano += odabrano[otvorenihAko - 1] ? 1 : -1;
  return a[0];
}
double ako(const double* a) {
  const bool drzi = istina(a[0]);
  if (otvorenihAko > 0) {
    if (otvorenihAko <= NAJVECA_DUBINA && drzi) --izracun.utisano;
    --otvorenihAko;
  }
  return drzi ? a[1] : a[2];
}

struct Registracija {
  Operacija op;
  FunctionParser::FunctionPtr funkcija;
  unsigned brojArgumenata;
};
const Registracija REGISTRACIJE[BROJ_OPERACIJA] = {
    {Operacija::Zbroj, zbroj, 2},
    {Operacija::Razlika, razlika, 2},
    {Operacija::Umnozak, umnozak, 2},
    {Operacija::Kolicnik, kolicnik, 2},
    {Operacija::Potencija, potencija, 2},
    {Operacija::Suprotno, suprotno, 1},
    {Operacija::Sin, sinus, 1},
    {Operacija::Cos, kosinus, 1},
    {Operacija::Tan, tangens, 1},
    {Operacija::Asin, arkusSinus, 1},
    {Operacija::Acos, arkusKosinus, 1},
    {Operacija::Atan, arkusTangens, 1},
    {Operacija::Sinh, sinusHip, 1},
    {Operacija::Cosh, kosinusHip, 1},
    {Operacija::Tanh, tangensHip, 1},
    {Operacija::Exp, eksponent, 1},
    {Operacija::Log, logaritam, 1},
    {Operacija::Log10, logaritam10, 1},
    {Operacija::Log2, logaritam2, 1},
    {Operacija::Sqrt, korijen, 1},
    {Operacija::Abs, apsolutno, 1},
    {Operacija::Cbrt, kubniKorijen, 1},
    {Operacija::Exp2, eksponent2, 1},
    {Operacija::Hypot, hipotenuza, 2},
    {Operacija::Atan2, arkusTangens2, 2},
    {Operacija::Min, manji, 2},
    {Operacija::Max, veci, 2},
    {Operacija::Asinh, areaSinus, 1},
    {Operacija::Acosh, areaKosinus, 1},
    {Operacija::Atanh, areaTangens, 1},
    {Operacija::Cot, kotangens, 1},
    {Operacija::Sec, sekans, 1},
    {Operacija::Csc, kosekans, 1},
    {Operacija::Floor, dolje, 1},
    {Operacija::Ceil, gore, 1},
    {Operacija::Trunc, odsijeci, 1},
    {Operacija::Int, zaokruzi, 1},
    {Operacija::Ostatak, ostatak, 2},
    {Operacija::Jednako, jednakoP, 2},
    {Operacija::Razlicito, razlicitoP, 2},
    {Operacija::Manje, manjeP, 2},
    {Operacija::ManjeJednako, manjeJednakoP, 2},
    {Operacija::Vece, veceP, 2},
    {Operacija::VeceJednako, veceJednakoP, 2},
    {Operacija::I, iP, 2},
    {Operacija::Ili, iliP, 2},
    {Operacija::Ne, neP, 1},
    {Operacija::Ako, ako, 3},
};

}  // namespace

struct Evaluator::Stanje {
  FunctionParser parser;
  Prevoditelj prevoditelj;
  std::string pozivi;
  bool cijeliJezik = false;  // every operation is registered
};

// The operations every evaluator knows from the start: the search's trees
// use no others. The rest of the language comes with the first Parse, so
// that the call texts of the search are looked up among fewer names.
constexpr int OSNOVNIH_OPERACIJA = static_cast<int>(Operacija::Abs) + 1;

Evaluator::Evaluator() : stanje(new Stanje) {
  for (int i = 0; i < OSNOVNIH_OPERACIJA; ++i) {
    const Registracija& r = REGISTRACIJE[i];
    stanje->parser.AddFunction(imePoziva(r.op), r.funkcija, r.brojArgumenata);
  }
}

void Evaluator::dodajJezik() {
  if (stanje->cijeliJezik) return;
  for (int i = OSNOVNIH_OPERACIJA; i < BROJ_OPERACIJA; ++i) {
    const Registracija& r = REGISTRACIJE[i];
    stanje->parser.AddFunction(imePoziva(r.op), r.funkcija, r.brojArgumenata);
  }
  stanje->parser.AddFunction(POZIV_NAKON_UVJETA, nakonUvjeta, 1);
  stanje->parser.AddFunction(POZIV_NAKON_PRVE, nakonPrve, 1);
  stanje->cijeliJezik = true;
}

Evaluator::~Evaluator() { delete stanje; }

int Evaluator::Parse(const std::string& tekst) {
  parsirano = false;
  greska = 0;
  otvorenihAko = 0;
  const int pogreska = stanje->prevoditelj.uPozive(tekst, stanje->pozivi);
  if (pogreska >= 0) return pogreska;
  dodajJezik();
  // Every translated text is a valid call text; a refusal would be fparser's
  // own failure (out of memory), reported as a fault at the start.
  if (stanje->parser.Parse(stanje->pozivi, "x", false) != -1) return 0;
  parsirano = true;
  return -1;
}

int Evaluator::ParsePozive(const std::string& pozivi) {
  parsirano = false;
  greska = 0;
  otvorenihAko = 0;
  const int pogreska = stanje->parser.Parse(pozivi, "x", false);
  parsirano = pogreska == -1;
  return pogreska;
}

double Evaluator::Eval(double x) {
  if (!parsirano) {
    greska = GRESKA_NEMA_IZRAZA;
    return 0.0;
  }
  izracun = {};
  const double v = stanje->parser.Eval(&x);
  greska = izracun.prvaGreska;
  return greska != 0 ? 0.0 : v;
}

int Evaluator::EvalError() const { return greska; }

void Evaluator::EvalSve(const double* x, std::size_t n, double* vrijednosti, int* greske) {
  for (std::size_t i = 0; i < n; ++i) {
    vrijednosti[i] = Eval(x[i]);
    greske[i] = greska;
  }
}
