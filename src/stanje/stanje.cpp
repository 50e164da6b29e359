#include "stanje/stanje.h"

#include "evolution/jedinka.h"

std::vector<Tocka> uzorak;
std::vector<Jedinka*> MeduRezultati;
std::vector<Tocka> uzorakSrednjih;
double PragSrednjih = 0;
double Amplituda = 0;
double GornjaGranica = 0;
std::string TekstFunkcije;
double DonjaGranica = 0;
double PocetnoVrijeme = 0;
int pokretanje = 0;

namespace {

// MeduRezultati owns its entries until the program ends. Destroyed before the
// list (defined earlier in this file), this releases them then: otherwise the
// list's buffer goes first and a leak checker finds them unreferenced.
struct OslobodiMeduRezultate {
  ~OslobodiMeduRezultate() {
    for (Jedinka* j : MeduRezultati) delete j;
    MeduRezultati.clear();
  }
} oslobodiMeduRezultate;

}  // namespace

std::vector<double> ApsciseUzorka() {
  std::vector<double> xs;
  xs.reserve(uzorak.size());
  for (const Tocka& t : uzorak) xs.push_back(t.x);
  return xs;
}
