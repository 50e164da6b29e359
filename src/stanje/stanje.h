#pragma once

#include <string>
#include <vector>

#include "evolution/tocka.h"

class Jedinka;

// The derivative sample: difference quotients at the midpoints of the samples of f.
extern std::vector<Tocka> uzorak;
// The abscissae of uzorak, in order.
std::vector<double> ApsciseUzorka();
// Every improvement of the overall best, oldest first; owned until the program ends.
extern std::vector<Jedinka*> MeduRezultati;
// Range of the quotients in uzorak, never below 1e-6 once set.
extern double Amplituda;
extern double GornjaGranica;
// The text of f(x) as read from "ulaz", kept for the final output.
extern std::string TekstFunkcije;
extern double DonjaGranica;
// Clock reading at the start of the current run.
extern double PocetnoVrijeme;
// Index of the current run, 0 to 7.
extern int pokretanje;
