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
// Set once the final output has begun: an interrupt then changes nothing.
bool izlazZapocet = false;
// The overall best; kept, like MeduRezultati, until the program ends.
Jedinka* najbolja = nullptr;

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

void ProvjeriPrekid() {
  // The handler sets the flag only once the input is read; before, it ends
  // the program itself.
  if (!prekidZatrazen || izlazZapocet) return;
  izlazZapocet = true;
  // Cleared so that only a further interrupt cuts the tuning of the result.
  prekidZatrazen = 0;
  Jedinka* j = MeduRezultati.empty() ? new Jedinka() : MeduRezultati.back();
  Izlaz(j);
  std::exit(1);
}

int Pokreni() {
  Init();
  Ulaz();
  ulazProcitan = 1;
  najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA; ++pokretanje) {
    ProvjeriPrekid();
    Evolucija(najbolja);
  }
  ProvjeriPrekid();
  izlazZapocet = true;
  Izlaz(najbolja);
  return 0;
}
