#include "nagibar/program.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "evolution/evolucija.h"
#include "evolution/fronta.h"
#include "evolution/jedinka.h"
#include "evolution/prikaz.h"
#include "input/ulaz.h"
#include "nagibar/opcije.h"
#include "nagibar/pretrage.h"
#include "platform/generator.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "report/fronta_izlaz.h"
#include "report/ispis.h"
#include "report/izlaz.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

// Column of the title lines.
constexpr int STUPAC_NASLOVA = 20;

// The title screen: each line with its row, at column STUPAC_NASLOVA.
struct RedakNaslova {
  int redak;
  std::string_view tekst;
};
constexpr RedakNaslova NASLOV[] = {
    {1, "Nagibar funkcija"},
    {3, "Trazi formulu derivacije zadane funkcije"},
    {4, "genetskim programiranjem nad stablima izraza"},
};

// The program's name; the seed follows on the row below.
constexpr int REDAK_IMENA = 1;

// The last column the title reaches.
constexpr int sirinaNaslova() {
  std::size_t n = 0;
  for (const RedakNaslova& r : NASLOV) n = std::max(n, r.tekst.size());
  return STUPAC_NASLOVA - 1 + static_cast<int>(n);
}

// The screen holds every row down to the result's formula on row 18, and
// every column of the title and the progress rows.
constexpr int REDAKA_ZASLONA = 18;
constexpr int STUPACA_ZASLONA = std::max(sirinaNaslova(), STUPACA_NAPRETKA);

// Set once operatori and uzorak are complete: from then on an interrupt has
// something to show. Before, the handler ends the program itself, so that a
// Ctrl+C also ends an open or a read that waits for its data (a pipe nobody
// writes).
volatile std::sig_atomic_t ulazProcitan = 0;

}  // namespace

RokoviPokretanja RokoviVremena(int sekunde) {
  const double dio = sekunde / 60.0 / BROJ_POKRETANJA;
  return {dio, dio / DIJELOVA_STAGNACIJE};
}

void Init(unsigned int sjeme, std::optional<int> vrijeme) {
  posijaj(sjeme);
  // The seed under the name, so that a run can be repeated with --sjeme; a
  // budget behind it, as --vrijeme gave it.
  std::string redakSjemena = formatiraj("Sjeme: %u", sjeme);
  if (vrijeme) redakSjemena += formatiraj("  Vrijeme: %d s", *vrijeme);
  postaviPrekid(prekid);
  napuniTabliceVrsta();
  if (odrediNacinIspisa(REDAKA_ZASLONA, STUPACA_ZASLONA) == NacinIspisa::PREMALEN)
    ispisi(
        "Prozor terminala je premalen za prikaz (treba barem %d x %d znakova): "
        "ispis ide redak po redak.\n",
        STUPACA_ZASLONA, REDAKA_ZASLONA);
  // In plain lines a message about the input follows on a line of its own; on
  // the screen, right behind the last title line.
  if (uRedcima()) {
    for (const RedakNaslova& r : NASLOV) {
      ispisiTekst(r.tekst);
      ispisiTekst("\n");
      if (r.redak == REDAK_IMENA) ispisiTekst(redakSjemena + "\n");
    }
    return;
  }
  clrscr();
  for (const RedakNaslova& r : NASLOV) {
    gotoxy(STUPAC_NASLOVA, r.redak);
    ispisiTekst(r.tekst);
    if (r.redak == REDAK_IMENA) {
      gotoxy(STUPAC_NASLOVA, REDAK_IMENA + 1);
      ispisiTekst(redakSjemena);
    }
  }
}

// Nothing is written before the input is read, so _Exit, which is
// async-signal-safe, may end the program right away.
void prekid(int) {
  if (!ulazProcitan) std::_Exit(1);
  prekidZatrazen = 1;
}

namespace {

// Nodes of the members that a single search's front scores by interval means
// at its end, in all: each scored at 300 points through the evaluator, about
// a quarter of a second at most.
constexpr std::size_t CVOROVA_FRONTE_PO_SREDNJIMA = 100000;

}  // namespace

int Pokreni() { return Pokreni(Opcije{}); }

int Pokreni(const Opcije& opcije) {
  const unsigned int sjeme = opcije.sjeme.value_or(static_cast<unsigned int>(std::time(nullptr)));
  // Before any search starts: the children of -j take the limits with them.
  if (opcije.vrijeme) rokovi = RokoviVremena(*opcije.vrijeme);
  Init(sjeme, opcije.vrijeme);
  Ulaz();
  ulazProcitan = 1;
  if (opcije.brojPretraga > 1) return PokreniPretrage(opcije.brojPretraga, sjeme);
  // Sees every scored candidate; the search is the same with it.
  Fronta fronta;
  aktivnaFronta = &fronta;
  PrikazNaZaslonu zaslon;
  Prikaz* prijasnji = postaviPrikaz(&zaslon);
  Jedinka* najbolja = new Jedinka();
  for (pokretanje = 0; pokretanje < BROJ_POKRETANJA && !prekidZatrazen; ++pokretanje) {
    IspisiPokretanje();
    Evolucija(najbolja);
  }
  postaviPrikaz(prijasnji);
  aktivnaFronta = nullptr;
  // Read once: an interrupt that comes later, during the output, changes nothing.
  int status = prekidZatrazen ? 1 : 0;
  // Cleared so that only a further interrupt cuts the tuning of the result.
  prekidZatrazen = 0;
  if (status == 0) {
    Izlaz(najbolja);
  } else {
    // The latest improvement, or a fresh individual when none was kept.
    Jedinka* svjeza = MeduRezultati.empty() ? new Jedinka() : nullptr;
    Izlaz(svjeza ? svjeza : MeduRezultati.back());
    delete svjeza;
  }
  // The front was kept by the described fitness; its rows are chosen by
  // interval means, so every size is scored so first, smallest first, within
  // a count of nodes rather than a time (a second interrupt cuts it short).
  Fronta poSrednjima;
  std::size_t cvorova = 0;
  PonudiPoSrednjima(fronta, poSrednjima, [&cvorova](const Fronta::Clan& c) {
    cvorova += c.cvorova;
    return prekidZatrazen || cvorova > CVOROVA_FRONTE_PO_SREDNJIMA;
  });
  IzlazFronte(poSrednjima);
  delete najbolja;
  return status;
}
