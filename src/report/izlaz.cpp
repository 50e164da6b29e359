#include "report/izlaz.h"

#include <cstdio>
#include <memory>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "platform/konzola.h"
#include "report/ciscenje.h"
#include "report/datoteka.h"
#include "report/dotjerivanje.h"
#include "report/ispis.h"
#include "report/jednakost.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

void zapisiZaGnuplot() {
  std::FILE* f = OtvoriPrivremenu("ZaGnuplot.novi");
  if (!f) return JaviGreskuDatoteke("ZaGnuplot");
  std::size_t n = MeduRezultati.size();
  for (std::size_t k = 1; k <= n; ++k) {
    const Jedinka* j = MeduRezultati[k - 1];
    // As the result is shown: without the zero terms that change no value.
    std::unique_ptr<Cvor> korijen(BezNultihClanova(j->korijen));
    std::fprintf(f, "plot \"uzorak\", %s\n", korijen->ToGnu().c_str());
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

// " (jednako, numericki)" in place of a verdict that algebra did not find
// equal, when the formula's text (whose score by interval means is
// `srednje`) is at the rounding level and agrees with the exact derivative
// by numbers.
void provjeriBrojevima(std::optional<std::string>& ocjena, const std::string& tekst,
                       double srednje) {
  if (!ocjena || JednakaOcjena(*ocjena) || !(srednje <= PragSrednjih)) return;
  if (JednakostBrojevima().jednako(tekst)) ocjena = JEDNAKO_NUMERICKI;
}

// The result simplified and, when f is known, compared with the exact
// derivative. A result equal to it by algebra is left as it is; any other
// has its constants tuned where that counts (at the rounding level, only
// snapped), and the verdict then concerns the tuned formula, the row
// printed just above it.
void ispisiSazetak(const Cvor* korijen) {
  const std::vector<double> apscise = ApsciseUzorka();
  Sazetak s = SazmiRezultat(korijen, TekstFunkcije, apscise);
  const std::string tekst = korijen->ToStr();
  if (s.ocjena && !JednakaOcjena(*s.ocjena))
    provjeriBrojevima(s.ocjena, tekst, KazneTeksta(tekst).srednje);
  // A result equal only by numbers may become equal by algebra once its
  // fitted factors are snapped.
  std::optional<Dotjerano> d;
  if (!s.ocjena || *s.ocjena != JEDNAKO) d = Dotjeraj(korijen);
  if (d) {
    Kazne k{d->kazna, d->srednje};
    if (OcistiTekst(d->tekst, k)) {
      d->kazna = k.kazna;
      d->srednje = k.srednje;
    }
  }
  if (d && s.derivacija) {
    s.ocjena = OcjeneTekstova({d->tekst}, TekstFunkcije, apscise)[0];
    provjeriBrojevima(s.ocjena, d->tekst, d->srednje);
  }
  if (s.sazeto) {
    Kazne k = KazneTeksta(*s.sazeto);
    OcistiTekst(*s.sazeto, k);
  }
  if (s.sazeto) IspisiRedakIspod("Sazeto: " + *s.sazeto);
  if (d)
    IspisiRedakIspod("Dotjerano: " + d->tekst +
                     formatiraj(" (Kazna: %.6g, Srednje: %.6g)", d->kazna, d->srednje));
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
  // The tree the search holds, without the zero terms of a fitted one
  // where its values stay the same.
  std::unique_ptr<Cvor> korijen(BezNultihClanova(j->korijen));
  ispisiTekst(korijen->ToStr());
  ispisiTekst("\n");
  ispisiSazetak(korijen.get());
  zapisiZaGnuplot();
  zapisiUzorak();
}
