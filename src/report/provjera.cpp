/*
 * Scores formula texts on uzorakProvjere and bases two verdicts on that score: whether a formula
 * holds up there as on uzorak, and whether a tuned one may replace its original. A NaN score fails
 * each comparison here, so a text that does not parse gains nothing from the check.
 */
#include "report/provjera.h"

#include <cmath>
#include <limits>
#include <vector>

#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "ocjena/kazna.h"
#include "stanje/stanje.h"
#include "stanje/tocka.h"

double SrednjeProvjere(const std::string& tekst) {
  const UzorakProvjere& u = uzorakProvjere;
  if (u.koraci.empty()) return std::numeric_limits<double>::quiet_NaN();
  Evaluator evaluator;
  if (evaluator.Parse(tekst) != -1) return std::numeric_limits<double>::quiet_NaN();
  std::vector<double> v(u.xs.size());
  std::vector<int> greske(u.xs.size());
  evaluator.EvalSve(u.xs.data(), u.xs.size(), v.data(), greske.data());
  double suma = 0;
  for (const UzorakProvjere::Korak& k : u.koraci) {
    double srednja = 0;
    int greska = 0;
    // Weighted node values add up to the step's mean, while one node's error marks the whole step.
    for (std::size_t p = k.od; p < k.od + k.broj; ++p) {
      srednja += u.tezine[p] * v[p];
      greska |= greske[p];
    }
    suma += KaznaTocke(Tocka(0, k.y, 0), srednja, greska);
  }
  return suma;
}

bool SlazeSProvjerom(const std::string& tekst, double srednje) {
  const UzorakProvjere& u = uzorakProvjere;
  if (u.koraci.empty() || uzorak.empty()) return true;
  const double provjera = SrednjeProvjere(tekst);
  if (provjera <= u.prag) return true;
  if (srednje <= PragSrednjih) return false;
  const double poTocki = srednje / static_cast<double>(uzorak.size());
  // With srednje 0.5 over 50 points, 0.01 a point, 49 check steps may score up to 100 * 0.01 * 49
  // = 49.
  return provjera <= OMJER_PROVJERE * poTocki * static_cast<double>(u.koraci.size());
}

bool PosteniDobitak(const std::string& izvorni, double kaznaIzvornog, const std::string& dotjerani,
                    double kaznaDotjeranog, double srednjeDotjeranog) {
  if (kaznaDotjeranog <= kaznaIzvornog) return true;
  const double provjera = SrednjeProvjere(dotjerani);
  if (srednjeDotjeranog <= PragSrednjih && provjera <= uzorakProvjere.prag) return true;
  // If Kazna rises from 2 to 6, the check score must fall below OMJER_POBOLJSANJA / 3 of the
  // original's.
  return provjera * kaznaDotjeranog < OMJER_POBOLJSANJA * SrednjeProvjere(izvorni) * kaznaIzvornog;
}
