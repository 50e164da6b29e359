#include "nagibar/program.h"

#include <csignal>
#include <cstdlib>
#include <ctime>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/stanje.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "report/izlaz.h"
#include "tree/vrsta_cvora.h"

namespace {

// Column of the title lines.
constexpr int STUPAC_NASLOVA = 20;

// Set once operatori and uzorak are complete: from then on an interrupt has
// something to show. Before, the handler ends the program itself, so that a
// Ctrl+C also ends an open or a read that waits for its data (a pipe nobody
// writes).
volatile std::sig_atomic_t ulazProcitan = 0;

}  // namespace

void Init() {
  posijaj(static_cast<unsigned int>(std::time(nullptr)));
  postaviPrekid(prekid);
  napuniTabliceVrsta();
  clrscr();
  gotoxy(STUPAC_NASLOVA, 1);
  ispisiTekst("Nagibar funkcija");
  gotoxy(STUPAC_NASLOVA, 3);
  ispisiTekst("Trazi formulu derivacije zadane funkcije");
  gotoxy(STUPAC_NASLOVA, 4);
  ispisiTekst("genetskim programiranjem nad stablima izraza");
}

// Nothing is written before the input is read, so _Exit, which is
// async-signal-safe, may end the program right away.
void prekid(int) {
  if (!ulazProcitan) std::_Exit(1);
  prekidZatrazen = 1;
}

int Pokreni() {
  Init();
  Ulaz();
  ulazProcitan = 1;
  Jedinka* najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA && !prekidZatrazen; ++pokretanje)
    Evolucija(najbolja);
  // Read once: an interrupt that comes later, during the output, changes nothing.
  int status = prekidZatrazen ? 1 : 0;
  if (status == 0) {
    Izlaz(najbolja);
  } else {
    // The latest improvement, or a fresh individual when none was kept.
    Jedinka* svjeza = MeduRezultati.empty() ? new Jedinka() : nullptr;
    Izlaz(svjeza ? svjeza : MeduRezultati.back());
    delete svjeza;
  }
  delete najbolja;
  return status;
}
