#include "report/fronta_izlaz.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "report/datoteka.h"
#include "report/dotjerivanje.h"
#include "report/ispis.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

// A row is recommended only within this factor of the lowest fitness.
constexpr double RASPON_PREPORUKE = 1.5;
// Node evaluations of formulas for tuning and scoring the front: about
// 0.2 s at most (one node of a formula rendered, parsed and evaluated over
// the sample takes up to 1.2 us with the transcendental functions).
constexpr double RAD_PRILAGODBE = 1.5e5;
// Nodes that the algebra may simplify or compare for the rows: the slowest
// trees of the benchmark take up to 35 us a node, so about 0.15 s.
constexpr double RAD_ALGEBRE = 4000;
// Fewer evaluations than this are no tuning worth starting.
constexpr long NAJMANJE_EVALUACIJA = 20;
// The numbers of a simplified row: the fewest significant digits first.
constexpr int ZNAMENKE_ZAPISA[] = {6, 17};
// A simplified writing stands for a row while it costs at most this share
// more than the row's own text.
constexpr double GUBITAK_ZAPISA = 1e-3;

// A member on its way to a row: its template and constants, tuned or not.
struct Kandidat {
  const Cvor* stablo;
  Predlozak predlozak;
  std::vector<double> konstante;
  bool prilagoden;
  RedakFronte redak;
};

// What the comparison with the exact derivative says of an equal formula.
constexpr const char* JEDNAKO = " (jednako)";

// The comparison of a formula's text with the exact derivative of f.
std::optional<std::string> ocjena(const std::string& tekst) {
  return OcjeneTekstova({tekst}, TekstFunkcije, ApsciseUzorka())[0];
}

bool jednako(const std::string& tekst) { return ocjena(tekst) == JEDNAKO; }

// The gain per node of row i over row i - 1; 0 for the first.
double dobitak(const std::vector<RedakFronte>& r, std::size_t i) {
  if (i == 0) return 0;
  if (r[i].kazna == 0) return HUGE_VAL;
  return -std::log(r[i].kazna / r[i - 1].kazna) /
         static_cast<double>(r[i].cvorova - r[i - 1].cvorova);
}

// The member with its constants tuned when that gains, within `evaluacija`
// evaluations, and the fitness of its plain text; `rad` is charged with the
// node evaluations spent.
Kandidat kandidat(const Fronta::Clan& c, long evaluacija, double& rad) {
  const double n = static_cast<double>(c.cvorova);
  Kandidat k{c.stablo, Predlozak(c.stablo), {}, false, {c.cvorova, "", 0, "", false}};
  k.konstante = k.predlozak.konstante;
  if (evaluacija >= NAJMANJE_EVALUACIJA) {
    long e = 0;
    std::optional<Prilagodene> t = PrilagodiKonstante(k.predlozak, evaluacija, &e);
    rad += n * static_cast<double>(e);
    if (t && t->kazna < OMJER_POBOLJSANJA * c.dobrota) {
      k.konstante = t->konstante;
      k.prilagoden = true;
      k.redak.formula = k.predlozak.tekst(k.konstante);
      k.redak.kazna = t->kazna;
      return k;
    }
  }
  rad += n;
  k.redak.formula = c.stablo->ToStr();
  k.redak.kazna = KaznaTeksta(k.redak.formula);
  return k;
}

// The row's text simplified, with as few digits as keep its fitness, or
// else the best writing while it costs less than the ratio of an
// improvement more (exact algebra can differ from doubles where terms
// cancel); `rad` is charged with the nodes simplified. Unchanged when no
// writing does.
void sazmi(Kandidat& k, double& rad) {
  const double n = static_cast<double>(k.redak.cvorova);
  // Tuning fits the difference quotients, which the exact derivative misses
  // by a little: a tree that is the exact derivative is shown as it is.
  if (k.prilagoden && rad + 2 * n <= RAD_ALGEBRE && !prekidZatrazen) {
    rad += 2 * n;
    std::optional<std::string> s = SazmiStablo(k.stablo);
    if (s && jednako(*s)) {
      k.redak.formula = std::move(*s);
      k.redak.kazna = KaznaTeksta(k.redak.formula);
      k.redak.ocjena = JEDNAKO;
      return;
    }
  }
  const double dovoljno = k.redak.kazna + GUBITAK_ZAPISA * std::fabs(k.redak.kazna);
  std::optional<std::string> najbolji;
  double kazna = HUGE_VAL;
  for (int z : ZNAMENKE_ZAPISA) {
    if (rad + n > RAD_ALGEBRE || prekidZatrazen) break;
    rad += n;
    std::optional<std::string> s = SazmiTekst(k.predlozak.tekst(k.konstante, z), z);
    if (!s) continue;
    const double d = KaznaTeksta(*s);
    if (d < kazna) {
      najbolji = std::move(s);
      kazna = d;
    }
    if (d <= dovoljno) break;
  }
  if (!najbolji || !(kazna * OMJER_POBOLJSANJA < k.redak.kazna)) return;
  k.redak.formula = std::move(*najbolji);
  k.redak.kazna = kazna;
}

// Only the rows whose fitness is below every smaller row's.
template <typename T, typename Kazna>
std::vector<T> padajuci(std::vector<T> v, Kazna kazna) {
  std::vector<T> r;
  for (T& t : v)
    if (std::isfinite(kazna(t)) && (r.empty() || kazna(t) < kazna(r.back())))
      r.push_back(std::move(t));
  return r;
}

void zapisiFrontu(const std::vector<RedakFronte>& redovi) {
  std::FILE* f = OtvoriPrivremenu("Fronta.novi");
  if (!f) return JaviGreskuDatoteke("Fronta");
  for (const RedakFronte& r : redovi)
    std::fprintf(f, "%zu\t%.17g\t%s%s\n", r.cvorova, r.kazna, r.formula.c_str(),
                 r.preporucena ? "\tpreporucena" : "");
  ZatvoriPrivremenu(f, "Fronta.novi", "Fronta");
}

}  // namespace

std::vector<std::size_t> OdaberiRetkeFronte(const std::vector<RedakFronte>& r) {
  std::vector<std::size_t> uzeti;
  if (r.size() <= MAKS_REDAKA_FRONTE) {
    for (std::size_t i = 0; i < r.size(); ++i) uzeti.push_back(i);
    return uzeti;
  }
  std::vector<std::size_t> redom;
  for (std::size_t i = 1; i + 1 < r.size(); ++i) redom.push_back(i);
  std::stable_sort(redom.begin(), redom.end(),
                   [&](std::size_t a, std::size_t b) { return dobitak(r, a) > dobitak(r, b); });
  redom.insert(redom.begin(), {0, r.size() - 1, PreporucenaFronte(r)});
  for (std::size_t i : redom) {
    if (uzeti.size() == MAKS_REDAKA_FRONTE) break;
    if (std::find(uzeti.begin(), uzeti.end(), i) == uzeti.end()) uzeti.push_back(i);
  }
  std::sort(uzeti.begin(), uzeti.end());
  return uzeti;
}

std::size_t PreporucenaFronte(const std::vector<RedakFronte>& redovi) {
  if (redovi.empty()) return 0;
  double najmanja = redovi[0].kazna;
  for (const RedakFronte& r : redovi) najmanja = std::min(najmanja, r.kazna);
  std::size_t izbor = redovi.size();
  for (std::size_t i = 0; i < redovi.size(); ++i) {
    if (!(redovi[i].kazna <= RASPON_PREPORUKE * najmanja)) continue;
    if (izbor == redovi.size() || dobitak(redovi, i) > dobitak(redovi, izbor)) izbor = i;
  }
  return izbor == redovi.size() ? 0 : izbor;
}

std::vector<RedakFronte> RedoviFronte(const std::vector<Fronta::Clan>& clanovi) {
  std::vector<Kandidat> kandidati;
  double preostalo = RAD_PRILAGODBE;
  for (std::size_t i = 0; i < clanovi.size() && !prekidZatrazen; ++i) {
    const double n = static_cast<double>(clanovi[i].cvorova);
    if (preostalo < n) break;  // not even its text can be scored
    const double udio = preostalo / static_cast<double>(clanovi.size() - i);
    const long evaluacija = std::min(BudzetDotjerivanja(clanovi[i].cvorova),
                                     static_cast<long>(std::max(0.0, udio / n - 1)));
    double rad = 0;
    kandidati.push_back(kandidat(clanovi[i], evaluacija, rad));
    preostalo -= rad;
  }
  kandidati = padajuci(std::move(kandidati), [](const Kandidat& k) { return k.redak.kazna; });
  std::vector<RedakFronte> prvi;
  for (const Kandidat& k : kandidati) prvi.push_back(k.redak);
  std::vector<Kandidat> izabrani;
  for (std::size_t i : OdaberiRetkeFronte(prvi)) izabrani.push_back(std::move(kandidati[i]));
  kandidati = std::move(izabrani);
  // The recommended row first: the one a reader looks at is simplified
  // before the budget can run out, the others from the smallest up.
  double algebra = 0;
  std::vector<RedakFronte> odabrani;
  for (const Kandidat& k : kandidati) odabrani.push_back(k.redak);
  const std::size_t p = PreporucenaFronte(odabrani);
  if (p < kandidati.size()) sazmi(kandidati[p], algebra);
  for (std::size_t i = 0; i < kandidati.size(); ++i)
    if (i != p) sazmi(kandidati[i], algebra);
  std::vector<RedakFronte> redovi;
  for (Kandidat& k : kandidati) redovi.push_back(std::move(k.redak));
  redovi = padajuci(std::move(redovi), [](const RedakFronte& r) { return r.kazna; });
  if (redovi.empty()) return redovi;
  redovi[PreporucenaFronte(redovi)].preporucena = true;
  // The comparisons with the exact derivative, smallest row first, within
  // what the simplifications left.
  std::vector<std::string> tekstovi;
  std::vector<std::size_t> kojima;
  for (std::size_t i = 0; i < redovi.size(); ++i) {
    if (!redovi[i].ocjena.empty()) continue;
    algebra += static_cast<double>(redovi[i].cvorova);
    if (algebra > RAD_ALGEBRE || prekidZatrazen) break;
    tekstovi.push_back(redovi[i].formula);
    kojima.push_back(i);
  }
  if (tekstovi.empty()) return redovi;
  std::vector<std::optional<std::string>> ocjene =
      OcjeneTekstova(tekstovi, TekstFunkcije, ApsciseUzorka());
  for (std::size_t i = 0; i < ocjene.size(); ++i) redovi[kojima[i]].ocjena = ocjene[i].value_or("");
  return redovi;
}

void IzlazFronte(const Fronta& fronta) {
  std::vector<RedakFronte> redovi = RedoviFronte(fronta.nedominirani());
  if (!redovi.empty()) IspisiRedakIspod("Fronta (najmanja Kazna za broj cvorova):");
  for (const RedakFronte& r : redovi)
    IspisiRedakIspod(formatiraj("Cvorova: %4zu  Kazna: %-12.6g  ", r.cvorova, r.kazna) + r.formula +
                     r.ocjena + (r.preporucena ? "  <- preporucena" : ""));
  zapisiFrontu(redovi);
}
