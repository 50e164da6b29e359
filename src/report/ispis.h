#pragma once

#include <string>

#include "evolution/prikaz.h"

class Jedinka;

// The progress rows 10 to 15 end by this column: row 14 with the longest run
// limit, 10799.88 s of --vrijeme 86399.
inline constexpr int STUPACA_NAPRETKA = 58;

// Redraws the progress rows 10 to 15 for the given individual. In plain lines
// it writes nothing: a log gets the run starts and the improvements only.
void Ispisi(const Jedinka* jedinka);

// Shows a kept improvement: the progress rows redrawn, or in plain lines one
// line with the run, the fitness, both deviations and the run's time.
void IspisiPoboljsanje(const Jedinka* jedinka);

// In plain lines, one line that the run `pokretanje` starts; on a screen the
// progress rows show it.
void IspisiPokretanje();

// A search's progress on this process's screen.
class PrikazNaZaslonu final : public Prikaz {
 public:
  void poboljsanje(const Jedinka* jedinka) override { IspisiPoboljsanje(jedinka); }
  void osvjezi(const Jedinka* jedinka) override { Ispisi(jedinka); }
};

// Row 16 with several searches: how many are still searching, of how many.
void IspisiPretrage(int aktivnih, int ukupno);

// A kept improvement of the overall best that search `pretraga` (counted
// from 1) found: the progress rows, or in plain lines the improvement's line
// behind the search's name.
void IspisiPoboljsanjePretrage(const Jedinka* jedinka, int pretraga);

// A line of its own below the title or progress rows (row 8 on a screen).
void IspisiObavijest(const std::string& tekst);

// A line of the end below the result, erased first on a screen: the formula
// above may have wrapped over rows that hold older text.
void IspisiRedakIspod(const std::string& tekst);
