/*
 * Defines the globals that search, progress display and output share.
 */
#include "nagibar/stanje.h"

std::vector<Tocka> uzorak;
std::vector<Jedinka*> MeduRezultati;
double Amplituda = 0;
double GornjaGranica = 0;
double DonjaGranica = 0;
double PocetnoVrijeme = 0;
int pokretanje = 0;
