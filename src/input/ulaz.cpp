#include "input/ulaz.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "evaluator/evaluator.h"
#include "nagibar/stanje.h"
#include "platform/konzola.h"
#include "tree/vrsta_cvora.h"

namespace {

// Sample steps per interval.
constexpr double BROJ_KORAKA = 100;
// Absolute tolerance by which an abscissa may pass the upper bound.
constexpr double TOLERANCIJA = 1e-6;
// Said of an interval that cannot be sampled.
constexpr const char* PORUKA_INTERVAL = "Interval u datoteci ulaz nije ispravan!\n";
// Amplituda never drops below this, the display divides by it.
constexpr double MIN_AMPLITUDA = 1e-6;

// The next white-space-separated token, read whole; false at the end or on a
// read error (a directory reads as an error).
bool citajRijec(std::FILE* f, std::string& rijec) {
  rijec.clear();
  int c;
  while ((c = std::getc(f)) != EOF && std::isspace(c)) {
  }
  while (c != EOF && !std::isspace(c)) {
    rijec += static_cast<char>(c);
    c = std::getc(f);
  }
  return !rijec.empty();
}

// A bound: the whole token must be a finite decimal number.
bool citajGranicu(std::FILE* f, double& granica) {
  std::string rijec;
  if (!citajRijec(f, rijec)) return false;
  char* kraj = nullptr;
  double v = std::strtod(rijec.c_str(), &kraj);
  if (*kraj != '\0' || !std::isfinite(v)) return false;
  granica = v;
  return true;
}

std::FILE* otvori(const char* ime, std::string& poruka) {
  std::FILE* f = std::fopen(ime, "r");
  if (!f) poruka = formatiraj("Ne postoji datoteka %s!\n", ime);
  return f;
}

}  // namespace

const char* ProvjeriInterval(double donja, double gornja) {
  const char* poruka = PORUKA_INTERVAL;
  if (!(donja < gornja)) return poruka;
  double h = (gornja - donja) / BROJ_KORAKA;
  if (!(donja + h > donja) || !(gornja + h > gornja)) return poruka;
  double procjena = (gornja + TOLERANCIJA - donja) / h + 1;
  if (!(procjena <= MAKS_UZORAKA)) return poruka;
  return nullptr;
}

bool ProcitajUlaz(std::string& poruka) {
  std::FILE* f = otvori("operatori", poruka);
  if (!f) return false;
  std::string rijec;
  while (citajRijec(f, rijec))
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == rijec) operatori.push_back(v);
  std::fclose(f);
  if (operatori.empty()) {
    poruka = "Datoteka operatori ne navodi nijedan operator!\n";
    return false;
  }

  f = otvori("ulaz", poruka);
  if (!f) return false;
  std::string funkcija;
  bool potpuna = citajGranicu(f, DonjaGranica) && citajGranicu(f, GornjaGranica) &&
                 citajRijec(f, funkcija);
  std::fclose(f);
  if (!potpuna) {
    poruka = "Datoteka ulaz nije potpuna!\n";
    return false;
  }
  if (const char* p = ProvjeriInterval(DonjaGranica, GornjaGranica)) {
    poruka = p;
    return false;
  }

  double xGreske = 0;
  switch (parsiraj(funkcija, &xGreske)) {
    case PARSIRAJ_USPJEH:
      TekstFunkcije = funkcija;
      return true;
    case PARSIRAJ_NEISPRAVNA:
      poruka = "Funkcija u datoteci ulaz nije ispravna!\n";
      return false;
    case PARSIRAJ_NEIZRACUNLJIVA:
      poruka = formatiraj("Funkcija se ne moze izracunati za x = %lf!\n", xGreske);
      return false;
    default:
      poruka = PORUKA_INTERVAL;
      return false;
  }
}

void Ulaz() {
  std::string poruka;
  if (ProcitajUlaz(poruka)) return;
  ispisiTekst(poruka);
  std::exit(1);
}

int parsiraj(std::string tekst, double* xGreske) {
  Evaluator evaluator;
  if (evaluator.Parse(tekst) != -1) return PARSIRAJ_NEISPRAVNA;
  double h = (GornjaGranica - DonjaGranica) / BROJ_KORAKA;
  std::vector<Tocka> funkcija;
  for (double x = DonjaGranica; x <= GornjaGranica + TOLERANCIJA; x = x + h) {
    // Guards against an interval on which the abscissae stop advancing.
    if (funkcija.size() >= static_cast<std::size_t>(MAKS_UZORAKA)) return PARSIRAJ_INTERVAL;
    double y = evaluator.Eval(x);
    funkcija.emplace_back(x, y, 0);
    if (evaluator.EvalError() != 0 || !std::isfinite(y)) {
      if (xGreske) *xGreske = x;
      return PARSIRAJ_NEIZRACUNLJIVA;
    }
  }
  uzorak.clear();
  double najveci = 0;
  double najmanji = 0;
  for (std::size_t i = 0; i + 1 < funkcija.size(); ++i) {
    const Tocka& a = funkcija[i];
    const Tocka& b = funkcija[i + 1];
    double m = (a.x + b.x) / 2;
    double q = (b.y - a.y) / (b.x - a.x);
    uzorak.emplace_back(m, q, 0);
    if (i == 0) {
      najveci = najmanji = q;
    } else {
      if (q > najveci) najveci = q;
      if (q < najmanji) najmanji = q;
    }
  }
  Amplituda = najveci - najmanji;
  // Written so that a NaN is raised too: inf - inf, when every quotient overflows alike.
  if (!(Amplituda >= MIN_AMPLITUDA)) Amplituda = MIN_AMPLITUDA;
  return PARSIRAJ_USPJEH;
}
