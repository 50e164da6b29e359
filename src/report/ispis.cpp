#include "report/ispis.h"

#include <cmath>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "platform/konzola.h"
#include "platform/sat.h"
#include "stanje/stanje.h"

namespace {

// Values start at this column, right behind the longest label.
constexpr int STUPAC_VRIJEDNOSTI = 32;
// Shown with the run's number: the number of runs.
constexpr int PRIKAZANO_POKRETANJA = 8;
constexpr const char* TRAZIM = "Trazim... (za prijevremeni prekid pritisnite Ctrl+C)";

struct Odstupanja {
  double prosjecno;
  double relativno;
};

// The average deviation over the sample and its share of the sample's range.
Odstupanja odstupanja(const Jedinka* jedinka) {
  double prosjecno = std::sqrt(jedinka->dobrota / static_cast<double>(uzorak.size()));
  return {prosjecno, prosjecno / Amplituda * 100};
}

// The described run-time limit as the described screen shows it.
constexpr double PRIKAZANO_TRAJANJE = 40;

// Shown with the run's time: its limit in seconds. A budget's share shows to
// the hundredth (3.75 of --vrijeme 30), so that eight of them make the budget.
double prikazanoTrajanje() {
  if (rokovi.trajanje == RokoviPokretanja{}.trajanje) return PRIKAZANO_TRAJANJE;
  return std::round(rokovi.trajanje * 60 * 100) / 100;
}

// The plain line of an improvement, behind `ispred`.
void redakPoboljsanja(const Jedinka* jedinka, const char* ispred) {
  Odstupanja o = odstupanja(jedinka);
  ispisi(
      "%sPokretanje: %d / %d  Kazna: %.5lf  Prosjecno odstupanje: %.5lf  "
      "Prosjecno relativno odstupanje: %.5lf%%  Trajanje izvodenja: %.1lfs / %.7g\n",
      ispred, pokretanje + 1, PRIKAZANO_POKRETANJA, jedinka->dobrota, o.prosjecno, o.relativno,
      ProsloVrijeme(PocetnoVrijeme) * 60, prikazanoTrajanje());
}

void redak(int red, const char* oznaka) {
  gotoxy(1, red);
  ispisiTekst(oznaka);
  gotoxy(STUPAC_VRIJEDNOSTI, red);
}

}  // namespace

void Ispisi(const Jedinka* jedinka) {
  if (uRedcima()) return;
  gotoxy(1, 10);
  ispisiTekst(TRAZIM);
  Odstupanja o = odstupanja(jedinka);
  redak(11, "Kazna:");
  ispisi("%15.5lf", jedinka->dobrota);
  redak(12, "Prosjecno odstupanje:");
  ispisi("%15.5lf", o.prosjecno);
  redak(13, "Prosjecno relativno odstupanje:");
  ispisi("%15.5lf%%", o.relativno);
  redak(14, "Trajanje izvodenja:");
  ispisi("%15.lfs / %.7g", ProsloVrijeme(PocetnoVrijeme) * 60, prikazanoTrajanje());
  redak(15, "Pokretanje:");
  ispisi("%15d  / %d", pokretanje + 1, PRIKAZANO_POKRETANJA);
}

void IspisiPoboljsanje(const Jedinka* jedinka) {
  if (!uRedcima()) return Ispisi(jedinka);
  redakPoboljsanja(jedinka, "");
}

void IspisiPretrage(int aktivnih, int ukupno) {
  if (uRedcima()) return;
  redak(16, "Pretrage u tijeku:");
  ispisi("%15d  / %d", aktivnih, ukupno);
}

void IspisiPoboljsanjePretrage(const Jedinka* jedinka, int pretraga) {
  if (!uRedcima()) return Ispisi(jedinka);
  redakPoboljsanja(jedinka, formatiraj("Pretraga: %d  ", pretraga).c_str());
}

void IspisiObavijest(const std::string& tekst) {
  if (uRedcima()) {
    ispisiTekst(tekst);
    ispisiTekst("\n");
    return;
  }
  gotoxy(1, 8);
  obrisiRedak();
  ispisiTekst(tekst);
}

void IspisiPokretanje() {
  if (uRedcima()) ispisi("Pokretanje: %d / %d  %s\n", pokretanje + 1, PRIKAZANO_POKRETANJA, TRAZIM);
}

void IspisiRedakIspod(const std::string& tekst) {
  if (!uRedcima()) obrisiRedak();
  ispisiTekst(tekst);
  ispisiTekst("\n");
}
