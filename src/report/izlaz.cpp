#include "report/izlaz.h"

#include <cstdio>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "platform/konzola.h"
#include "report/datoteka.h"
#include "report/dotjerivanje.h"
#include "report/ispis.h"
#include "stanje/stanje.h"

namespace {

void zapisiZaGnuplot() {
  std::FILE* f = OtvoriPrivremenu("ZaGnuplot.novi");
  if (!f) return JaviGreskuDatoteke("ZaGnuplot");
  std::size_t n = MeduRezultati.size();
  for (std::size_t k = 1; k <= n; ++k) {
    const Jedinka* j = MeduRezultati[k - 1];
    std::fprintf(f, "plot \"uzorak\", %s\n", j->ToGnu().c_str());
    std::fprintf(f, "pause -1 \" medurezultat %zu/%zu dobrota = %lf \" \n\n", k, n, j->dobrota);
  }
  ZatvoriPrivremenu(f, "ZaGnuplot.novi", "ZaGnuplot");
}

void zapisiUzorak() {
  std::FILE* f = OtvoriPrivremenu("uzorak.novi");
  if (!f) return JaviGreskuDatoteke("uzorak");
  for (const Tocka& t : uzorak) std::fprintf(f, "%lf %lf\n", t.x, t.y);
  ZatvoriPrivremenu(f, "uzorak.novi", "uzorak");
}

// The result simplified, then with its constants tuned where that counts,
// and, when f is known, the exact derivative beside the better of the two.
void ispisiSazetak(const Jedinka* j) {
  const std::vector<double> apscise = ApsciseUzorka();
  std::optional<Dotjerano> d = Dotjeraj(j->korijen, j->dobrota);
  std::optional<std::string> usporedba;
  if (d) usporedba = d->tekst;
  Sazetak s = SazmiRezultat(j->korijen, TekstFunkcije, apscise, usporedba);
  if (s.sazeto) IspisiRedakIspod("Sazeto: " + *s.sazeto);
  if (d) IspisiRedakIspod("Dotjerano: " + d->tekst + formatiraj(" (Kazna: %.6g)", d->kazna));
  if (s.derivacija) IspisiRedakIspod("Tocna derivacija: " + *s.derivacija + s.ocjena.value_or(""));
}

}  // namespace

void Izlaz(const Jedinka* j) {
  if (uRedcima()) {
    ispisiTekst("Gotovo! Najbolja nadena funkcija:\n");
  } else {
    gotoxy(1, 17);
    ispisiTekst("Gotovo! Najbolja nadena funkcija:");
    gotoxy(1, 18);
  }
  ispisiTekst(j->ToStr());
  ispisiTekst("\n");
  ispisiSazetak(j);
  zapisiZaGnuplot();
  zapisiUzorak();
}
