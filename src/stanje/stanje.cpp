/*
 * Defines the shared state of the problem and the run, and tells the layout of uzorakSrednjih from
 * its size alone.
 */
#include "stanje/stanje.h"

std::vector<Tocka> uzorak;
std::vector<Tocka> uzorakSrednjih;
std::vector<GustiKorak> gustiKoraci;
std::vector<double> tezineGustih;
double PragSrednjih = 0;
UzorakProvjere uzorakProvjere;
double Amplituda = 0;
double GornjaGranica = 0;
std::string TekstFunkcije;
double DonjaGranica = 0;
double PocetnoVrijeme = 0;
int pokretanje = 0;

std::vector<double> ApsciseUzorka() {
  std::vector<double> xs;
  xs.reserve(uzorak.size());
  for (const Tocka& t : uzorak) xs.push_back(t.x);
  return xs;
}

bool ImaGustihKoraka() {
  // For 10 points and 16 extra weights the size must be 30 + 16 = 46.
  return !gustiKoraci.empty() && uzorakSrednjih.size() == 3 * uzorak.size() + tezineGustih.size();
}

// Two empty samples also pass, as 0 == 3 * 0.
bool ImaCvorova() { return uzorakSrednjih.size() == 3 * uzorak.size() || ImaGustihKoraka(); }
