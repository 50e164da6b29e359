#include "report/ispis.h"

#include <cmath>

#include "evolution/jedinka.h"
#include "nagibar/stanje.h"
#include "platform/konzola.h"
#include "platform/sat.h"

namespace {

// Values start at this column, right behind the longest label.
constexpr int STUPAC_VRIJEDNOSTI = 32;

void redak(int red, const char* oznaka) {
  gotoxy(1, red);
  ispisiTekst(oznaka);
  gotoxy(STUPAC_VRIJEDNOSTI, red);
}

}  // namespace

double ProsloVrijeme(double t0) {
  double sekunde = (sat() - t0) / TIKOVA_U_SEKUNDI;
  return sekunde / 60;
}

void Ispisi(const Jedinka* jedinka) {
  gotoxy(1, 10);
  ispisiTekst("Trazim... (za prijevremeni prekid pritisnite Ctrl+C)");
  double prosjecno = std::sqrt(jedinka->dobrota / static_cast<double>(uzorak.size()));
  double relativno = prosjecno / Amplituda * 100;
  redak(11, "Kazna:");
  ispisi("%15.5lf", jedinka->dobrota);
  redak(12, "Prosjecno odstupanje:");
  ispisi("%15.5lf", prosjecno);
  redak(13, "Prosjecno relativno odstupanje:");
  ispisi("%15.5lf%%", relativno);
  redak(14, "Trajanje izvodenja:");
  ispisi("%15.lfs / %.lf", ProsloVrijeme(PocetnoVrijeme) * 60, 39.6);
  redak(15, "Pokretanje:");
  ispisi("%15d  / %d", pokretanje + 1, 8);
}
