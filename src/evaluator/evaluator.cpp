#include "evaluator/evaluator.h"

#include <cmath>
#include <fparser.hh>

#include "evaluator/pozivi.h"

namespace {

// The first error of the evaluation in progress. fparser gives registered
// functions no context, and the program has one thread, so one file-wide
// slot serves every instance: Eval clears it before running and reads it
// right after.
int prvaGreska = 0;

double greska(int kod) {
  if (prvaGreska == 0) prvaGreska = kod;
  return 0.0;
}

double zbroj(const double* a) { return a[0] + a[1]; }
double razlika(const double* a) { return a[0] - a[1]; }
double umnozak(const double* a) { return a[0] * a[1]; }
// A NaN divisor compares unequal to 0 and passes as a NaN value.
double kolicnik(const double* a) { return a[1] == 0.0 ? greska(GRESKA_DIJELJENJE) : a[0] / a[1]; }
double potencija(const double* a) { return std::pow(a[0], a[1]); }
double suprotno(const double* a) { return -a[0]; }
double sinus(const double* a) { return std::sin(a[0]); }
double kosinus(const double* a) { return std::cos(a[0]); }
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
double eksponent(const double* a) { return std::exp(a[0]); }
// "<= 0" is false for NaN, which thus passes as a NaN value.
double logaritam(const double* a) {
  return a[0] <= 0.0 ? greska(GRESKA_LOGARITAM) : std::log(a[0]);
}
double logaritam10(const double* a) {
  return a[0] <= 0.0 ? greska(GRESKA_LOGARITAM) : std::log10(a[0]);
}
double logaritam2(const double* a) {
  return a[0] <= 0.0 ? greska(GRESKA_LOGARITAM) : std::log2(a[0]);
}
// -0 is not negative: its root is -0.
double korijen(const double* a) { return a[0] < 0.0 ? greska(GRESKA_KORIJEN) : std::sqrt(a[0]); }
double apsolutno(const double* a) { return std::fabs(a[0]); }

struct Registracija {
  Operacija op;
  FunctionParser::FunctionPtr funkcija;
  unsigned brojArgumenata;
};
const Registracija REGISTRACIJE[BROJ_OPERACIJA] = {
    {Operacija::Zbroj, zbroj, 2},         {Operacija::Razlika, razlika, 2},
    {Operacija::Umnozak, umnozak, 2},     {Operacija::Kolicnik, kolicnik, 2},
    {Operacija::Potencija, potencija, 2}, {Operacija::Suprotno, suprotno, 1},
    {Operacija::Sin, sinus, 1},           {Operacija::Cos, kosinus, 1},
    {Operacija::Tan, tangens, 1},         {Operacija::Asin, arkusSinus, 1},
    {Operacija::Acos, arkusKosinus, 1},   {Operacija::Atan, arkusTangens, 1},
    {Operacija::Sinh, sinusHip, 1},       {Operacija::Cosh, kosinusHip, 1},
    {Operacija::Tanh, tangensHip, 1},     {Operacija::Exp, eksponent, 1},
    {Operacija::Log, logaritam, 1},       {Operacija::Log10, logaritam10, 1},
    {Operacija::Log2, logaritam2, 1},     {Operacija::Sqrt, korijen, 1},
    {Operacija::Abs, apsolutno, 1},
};

}  // namespace

struct Evaluator::Stanje {
  FunctionParser parser;
  Prevoditelj prevoditelj;
  std::string pozivi;
};

Evaluator::Evaluator() : stanje(new Stanje) {
  for (const Registracija& r : REGISTRACIJE)
    stanje->parser.AddFunction(imePoziva(r.op), r.funkcija, r.brojArgumenata);
}

Evaluator::~Evaluator() { delete stanje; }

int Evaluator::Parse(const std::string& tekst) {
  parsirano = false;
  greska = 0;
  const int pogreska = stanje->prevoditelj.uPozive(tekst, stanje->pozivi);
  if (pogreska >= 0) return pogreska;
  // Every translated text is a valid call text; a refusal would be fparser's
  // own failure (out of memory), reported as a fault at the start.
  if (stanje->parser.Parse(stanje->pozivi, "x", false) != -1) return 0;
  parsirano = true;
  return -1;
}

int Evaluator::ParsePozive(const std::string& pozivi) {
  parsirano = false;
  greska = 0;
  const int pogreska = stanje->parser.Parse(pozivi, "x", false);
  parsirano = pogreska == -1;
  return pogreska;
}

double Evaluator::Eval(double x) {
  if (!parsirano) {
    greska = GRESKA_NEMA_IZRAZA;
    return 0.0;
  }
  prvaGreska = 0;
  const double v = stanje->parser.Eval(&x);
  greska = prvaGreska;
  return greska != 0 ? 0.0 : v;
}

int Evaluator::EvalError() const { return greska; }

void Evaluator::EvalSve(const double* x, std::size_t n, double* vrijednosti, int* greske) {
  for (std::size_t i = 0; i < n; ++i) {
    vrijednosti[i] = Eval(x[i]);
    greske[i] = greska;
  }
}
