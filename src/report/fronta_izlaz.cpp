#include "report/fronta_izlaz.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "algebra/sazimanje.h"
#include "evolution/evolucija.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "report/ciscenje.h"
#include "report/datoteka.h"
#include "report/dotjerivanje.h"
#include "report/ispis.h"
#include "report/jednakost.h"
#include "report/provjera.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

// A row is recommended only within this factor of the lowest score.
constexpr double RASPON_PREPORUKE = 1.5;
// Node evaluations of formulas at the points of the score by interval
// means (three per point of the sample) for tuning, snapping and scoring
// the front: about 0.15 s at most (one node of a formula rendered, parsed
// and evaluated at 300 points takes up to 3 us with the transcendental
// functions).
constexpr double RAD_PRILAGODBE = 5e4;
// Nodes that the algebra may simplify or compare for the rows: the slowest
// trees of the benchmark take up to 35 us a node, so about 0.15 s.
constexpr double RAD_ALGEBRE = 4000;
// The same units for the comparisons by numbers, each worth this many
// evaluations (TOCAKA_JEDNAKOSTI points against 300), so about 0.05 s.
constexpr double RAD_BROJEVA = 2e4;
constexpr double EVALUACIJA_JEDNAKOSTI = 4;
// Fewer evaluations than this are no tuning worth starting.
constexpr long NAJMANJE_EVALUACIJA = 20;
// The numbers of a simplified row: the fewest significant digits first.
constexpr int ZNAMENKE_ZAPISA[] = {6, 17};
// A simplified writing stands for a row while it costs at most this share
// more than the row's own text.
constexpr double GUBITAK_ZAPISA = 1e-3;

// A member on its way to a row: its template and constants, tuned or not.
struct Kandidat {
  std::unique_ptr<Cvor> stablo;  // the member's tree without its zero terms
  Predlozak predlozak;
  Prilagodene konstante;  // tuned or not, then snapped
  bool prilagoden;
  RedakFronte redak;
};

bool naRazini(double srednje) { return srednje <= PragSrednjih; }

// The comparison of a formula's text with the exact derivative of f.
std::optional<std::string> ocjena(const std::string& tekst) {
  return OcjeneTekstova({tekst}, TekstFunkcije, ApsciseUzorka())[0];
}

bool jednako(const std::string& tekst) { return ocjena(tekst) == JEDNAKO; }

// The gain per node of row i over row i - 1; 0 for the first.
double dobitak(const std::vector<RedakFronte>& r, std::size_t i) {
  if (i == 0) return 0;
  if (r[i].srednje == 0) return HUGE_VAL;
  return -std::log(r[i].srednje / r[i - 1].srednje) /
         static_cast<double>(r[i].cvorova - r[i - 1].cvorova);
}

void postavi(RedakFronte& r, std::string formula, const Kazne& k) {
  r.formula = std::move(formula);
  r.kazna = k.kazna;
  r.srednje = k.srednje;
  r.jednako = naRazini(k.srednje);
}

// The member scored by both figures; off the rounding level, with its
// constants tuned by interval means when that gains, within `evaluacija`
// evaluations; at it, with its constants snapped. `rad` is charged with
// the node evaluations spent.
Kandidat kandidat(const Fronta::Clan& c, long evaluacija, double& rad) {
  const double n = static_cast<double>(c.cvorova);
  std::unique_ptr<Cvor> stablo(BezNultihClanova(c.stablo));
  Predlozak predlozak(stablo.get());
  Kandidat k{
      std::move(stablo), std::move(predlozak), {}, false, {c.cvorova, "", 0, 0, "", false, false}};
  const std::string tekst = k.stablo->ToStr();
  const Kazne pocetne = KazneTeksta(tekst);
  rad += n;
  postavi(k.redak, tekst, pocetne);
  Prilagodene t{k.predlozak.konstante, pocetne.kazna, pocetne.srednje, {}, {}};
  long e = 0;
  if (!naRazini(pocetne.srednje) && evaluacija >= NAJMANJE_EVALUACIJA) {
    std::optional<Prilagodene> p = PrilagodiKonstante(k.predlozak, evaluacija, &e);
    if (p && p->srednje < OMJER_POBOLJSANJA * pocetne.srednje &&
        PosteniDobitak(c.stablo->ToStr(), pocetne.kazna, k.predlozak.tekst(p->konstante), p->kazna,
                       p->srednje)) {
      t = std::move(*p);
      k.prilagoden = true;
    }
  }
  ZaokruziKonstante(k.predlozak, t, evaluacija - e, &e);
  rad += n * static_cast<double>(e);
  const bool zaokruzen =
      std::any_of(t.nazivnici.begin(), t.nazivnici.end(), [](int q) { return q > 0; });
  if (k.prilagoden || zaokruzen) postavi(k.redak, t.tekst(k.predlozak), {t.kazna, t.srednje});
  k.konstante = std::move(t);
  return k;
}

// A simplified text at the rounding level read once more, where that is
// shorter and stays there: a part without x folds to a number that can
// print as a whole one (1.0000000000000002^x as 1^x), and then folds away.
void procitajPonovo(std::string& tekst, Kazne& kazne, double n, double& rad) {
  if (rad + n > RAD_ALGEBRE || prekidZatrazen) return;
  rad += n;
  std::optional<std::string> s = SazmiTekst(tekst, ZNAMENKE_ZAPISA[0]);
  if (!s || s->size() >= tekst.size()) return;
  const Kazne d = KazneTeksta(*s);
  if (!naRazini(d.srednje)) return;
  if (JednakPoBrojevima(tekst, kazne.srednje) && !JednakPoBrojevima(*s, d.srednje)) return;
  tekst = std::move(*s);
  kazne = d;
}

// A simplified text at the rounding level with its numbers snapped where it
// stays there: the constants that the algebra folded from fitted ones, such
// as -5.1e-17+1.9999999999999996*x, as 2*x.
void zaokruziZapis(std::string& tekst, Kazne& kazne, double n, double& rad) {
  if (rad + 2 * n > RAD_ALGEBRE || prekidZatrazen) return;
  rad += 2 * n;
  std::optional<Dotjerano> d = ZaokruziZapis(tekst, BudzetDotjerivanja(static_cast<std::size_t>(n)));
  if (!d) return;
  tekst = std::move(d->tekst);
  kazne = {d->kazna, d->srednje};
}

// The row's text simplified, with as few digits as keep its score by
// interval means, or else the best writing while it costs less than the
// ratio of an improvement more (exact algebra can differ from doubles where
// terms cancel); at the rounding level any writing that stays there. `rad`
// is charged with the nodes simplified. Unchanged when no writing does.
void sazmi(Kandidat& k, double& rad) {
  const double n = static_cast<double>(k.redak.cvorova);
  // Tuning fits the difference quotients, which the exact derivative misses
  // where f is singular: a tree that is the exact derivative is shown as it is.
  if (k.prilagoden && rad + 2 * n <= RAD_ALGEBRE && !prekidZatrazen) {
    rad += 2 * n;
    std::optional<std::string> s = SazmiStablo(k.stablo.get());
    if (s && jednako(*s)) {
      Kazne d = KazneTeksta(*s);
      if (naRazini(d.srednje)) procitajPonovo(*s, d, n, rad);
      postavi(k.redak, std::move(*s), d);
      k.redak.ocjena = JEDNAKO;
      return;
    }
  }
  const double srednje = k.redak.srednje;
  const bool jednak = JednakPoBrojevima(k.redak.formula, srednje);
  auto dovoljno = [&](double d, const std::string& s) {
    if (!naRazini(srednje)) return d <= srednje + GUBITAK_ZAPISA * std::fabs(srednje);
    return ZapisDrziRazinu(d, srednje) && (!jednak || JednakostOvogUlaza().jednako(s));
  };
  std::optional<std::string> najbolji;
  Kazne kazne{HUGE_VAL, HUGE_VAL};
  for (int z : ZNAMENKE_ZAPISA) {
    if (rad + n > RAD_ALGEBRE || prekidZatrazen) break;
    rad += n;
    std::optional<std::string> s =
        SazmiTekst(k.konstante.tekst(k.predlozak, z), z, k.konstante.tocne(k.predlozak));
    if (!s) continue;
    const Kazne d = KazneTeksta(*s);
    const bool dosta = dovoljno(d.srednje, *s);
    if (d.srednje < kazne.srednje || (dosta && z == ZNAMENKE_ZAPISA[1])) {
      najbolji = std::move(s);
      kazne = d;
    }
    if (dosta) break;
  }
  if (!najbolji) return;
  const bool obaNaRazini = naRazini(srednje) && naRazini(kazne.srednje);
  if (!(kazne.srednje * OMJER_POBOLJSANJA < srednje) && !obaNaRazini) return;
  if (obaNaRazini) {
    procitajPonovo(*najbolji, kazne, n, rad);
    zaokruziZapis(*najbolji, kazne, n, rad);
  }
  postavi(k.redak, std::move(*najbolji), kazne);
}

// The quotients' range over the sample, the scale of a row's deviation.
double rasponUzorka() {
  if (uzorak.empty()) return 0;
  auto [a, b] = std::minmax_element(uzorak.begin(), uzorak.end(),
                                    [](const Tocka& p, const Tocka& q) { return p.y < q.y; });
  return b->y - a->y;
}

// Points over the whole interval, its ends included, at which a row must
// not divide by 0 where the derivative does not.
constexpr int TOCAKA_NAZIVNIKA = 1000;

// The row's deviation and cancellation, as PreporucenaFronte weighs them;
// a row that divides by 0 in the interval (`gustje`) where the exact
// derivative does not fits nowhere near it.
void izmjeri(RedakFronte& r, const std::vector<double>& apscise, const std::vector<double>& gustje,
             bool derivacijaDijeli, double raspon) {
  if (prekidZatrazen) return;
  const double o = OdstupanjeTeksta(r.formula);
  r.odstupanje = raspon > 0 ? o / raspon : (o == 0 ? 0 : HUGE_VAL);
  if (!derivacijaDijeli && DijeliNulom(r.formula, gustje)) r.odstupanje = HUGE_VAL;
  r.ponistavanje = PonistavanjeClanova(r.formula, apscise).value_or(HUGE_VAL);
}

void izmjeri(std::vector<RedakFronte>& redovi) {
  const std::vector<double> apscise = ApsciseUzorka();
  std::vector<double> gustje;
  for (int i = 0; i <= TOCAKA_NAZIVNIKA; ++i)
    gustje.push_back(DonjaGranica + (GornjaGranica - DonjaGranica) * i / TOCAKA_NAZIVNIKA);
  const std::optional<std::string> d = DerivacijaFunkcije(TekstFunkcije);
  const bool derivacijaDijeli = !d || DijeliNulom(*d, gustje);
  const double raspon = rasponUzorka();
  for (RedakFronte& r : redovi) izmjeri(r, apscise, gustje, derivacijaDijeli, raspon);
}

// The row's text without noise, rescored; a row that is a constant near 0
// is left out.
bool ocisti(RedakFronte& r) {
  Kazne k{r.kazna, r.srednje};
  if (OcistiTekst(r.formula, k)) {
    r.kazna = k.kazna;
    r.srednje = k.srednje;
    if (r.ocjena == JEDNAKO || r.ocjena == JEDNAKO_NUMERICKI) r.ocjena.clear();
    r.jednako = naRazini(k.srednje);
  }
  return !KonstantaBlizuNule(r.formula);
}

// A row equal to the derivative in its shortest writing that stays equal
// and fails nowhere the derivative does not (ZapisiJednakog), scored as
// written: at the rounding level, or within a thousandth of the row's own
// score where the row is not. The derivative's own text is equal by
// algebra, whatever the verdict of the row's. `rad` is charged with the
// nodes simplified.
void najjednostavniji(RedakFronte& r, double& rad) {
  const double n = static_cast<double>(r.cvorova);
  if (!JednakaOcjena(r.ocjena) || rad + n > RAD_ALGEBRE || prekidZatrazen) return;
  rad += n;
  for (const JednakiZapis& z : ZapisiJednakog(r.formula, TekstFunkcije)) {
    if (z.tekst == r.formula) return;
    const Kazne k = KazneTeksta(z.tekst);
    const bool stoji = naRazini(r.srednje) ? naRazini(k.srednje)
                                           : k.srednje <= r.srednje + GUBITAK_ZAPISA * r.srednje;
    if (!stoji) continue;
    r.formula = z.tekst;
    r.kazna = k.kazna;
    r.srednje = k.srednje;
    if (z.derivacija) r.ocjena = JEDNAKO;
    return;
  }
}

// Only the rows whose score by interval means is below every smaller row's.
template <typename T, typename Srednje>
std::vector<T> padajuci(std::vector<T> v, Srednje srednje) {
  std::vector<T> r;
  for (T& t : v)
    if (std::isfinite(srednje(t)) && (r.empty() || srednje(t) < srednje(r.back())))
      r.push_back(std::move(t));
  return r;
}

// The verdicts of the rows that have none yet: by algebra, smallest row
// first, within what the simplifications left of `algebra`; then, for a row
// at the rounding level that algebra did not find equal, by numbers.
void ocijeni(std::vector<RedakFronte>& redovi, double algebra) {
  std::vector<std::string> tekstovi;
  std::vector<std::size_t> kojima;
  for (std::size_t i = 0; i < redovi.size(); ++i) {
    if (!redovi[i].ocjena.empty()) continue;
    algebra += static_cast<double>(redovi[i].cvorova);
    if (algebra > RAD_ALGEBRE || prekidZatrazen) break;
    tekstovi.push_back(redovi[i].formula);
    kojima.push_back(i);
  }
  if (!tekstovi.empty()) {
    std::vector<std::optional<std::string>> ocjene =
        OcjeneTekstova(tekstovi, TekstFunkcije, ApsciseUzorka());
    for (std::size_t i = 0; i < ocjene.size(); ++i)
      redovi[kojima[i]].ocjena = ocjene[i].value_or("");
  }
  std::optional<JednakostBrojevima> brojevi;
  double rad = 0;
  for (RedakFronte& r : redovi) {
    if (!naRazini(r.srednje) || JednakaOcjena(r.ocjena)) continue;
    rad += EVALUACIJA_JEDNAKOSTI * static_cast<double>(r.cvorova);
    if (rad > RAD_BROJEVA || prekidZatrazen) break;
    if (!brojevi) brojevi.emplace();
    if (brojevi->jednako(r.formula)) r.ocjena = JEDNAKO_NUMERICKI;
  }
  for (RedakFronte& r : redovi) r.jednako = JednakaOcjena(r.ocjena);
}

void zapisiFrontu(const std::vector<RedakFronte>& redovi) {
  std::FILE* f = OtvoriPrivremenu("Fronta.novi");
  if (!f) return JaviGreskuDatoteke("Fronta");
  for (const RedakFronte& r : redovi)
    std::fprintf(f, "%zu\t%.17g\t%.17g\t%s%s%s\n", r.cvorova, r.kazna, r.srednje, r.formula.c_str(),
                 r.jednako ? "\tjednako" : "", r.preporucena ? "\tpreporucena" : "");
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
  for (std::size_t i = 0; i < redovi.size(); ++i)
    if (redovi[i].jednako) return i;
  auto necePonistava = [](const RedakFronte& r) { return r.ponistavanje <= MAKS_PONISTAVANJA; };
  for (std::size_t i = 0; i < redovi.size(); ++i)
    if (necePonistava(redovi[i]) && redovi[i].odstupanje <= UDIO_ODSTUPANJA) return i;
  const bool sviPonistavaju = std::none_of(redovi.begin(), redovi.end(), necePonistava);
  auto kandidat = [&](const RedakFronte& r) { return sviPonistavaju || necePonistava(r); };
  double najmanja = HUGE_VAL;
  for (const RedakFronte& r : redovi)
    if (kandidat(r)) najmanja = std::min(najmanja, r.srednje);
  std::size_t izbor = redovi.size();
  for (std::size_t i = 0; i < redovi.size(); ++i) {
    if (!kandidat(redovi[i]) || !(redovi[i].srednje <= RASPON_PREPORUKE * najmanja)) continue;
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
  kandidati = padajuci(std::move(kandidati), [](const Kandidat& k) { return k.redak.srednje; });
  std::vector<RedakFronte> prvi;
  for (const Kandidat& k : kandidati) prvi.push_back(k.redak);
  izmjeri(prvi);
  for (std::size_t i = 0; i < prvi.size(); ++i) kandidati[i].redak = prvi[i];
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
  for (Kandidat& k : kandidati)
    if (prekidZatrazen || ocisti(k.redak)) redovi.push_back(std::move(k.redak));
  redovi = padajuci(std::move(redovi), [](const RedakFronte& r) { return r.srednje; });
  redovi = SlazuSProvjerom(std::move(redovi));
  if (redovi.empty()) return redovi;
  ocijeni(redovi, algebra);
  double zapisi = 0;
  for (RedakFronte& r : redovi) najjednostavniji(r, zapisi);
  // Two rows equal to the derivative may now read the same: the smaller stays.
  std::vector<RedakFronte> razliciti;
  for (RedakFronte& r : redovi)
    if (std::none_of(razliciti.begin(), razliciti.end(),
                     [&](const RedakFronte& p) { return p.formula == r.formula; }))
      razliciti.push_back(std::move(r));
  redovi = std::move(razliciti);
  izmjeri(redovi);
  redovi[PreporucenaFronte(redovi)].preporucena = true;
  return redovi;
}

void IzlazFronte(const Fronta& fronta) {
  std::vector<RedakFronte> redovi = RedoviFronte(fronta.nedominirani());
  if (!redovi.empty()) IspisiRedakIspod("Fronta (najmanja Kazna za broj cvorova):");
  for (const RedakFronte& r : redovi)
    IspisiRedakIspod(formatiraj("Cvorova: %4zu  Kazna: %-12.6g  Srednje: %-12.6g  ", r.cvorova,
                                r.kazna, r.srednje) +
                     r.formula + r.ocjena + (r.preporucena ? "  <- preporucena" : ""));
  zapisiFrontu(redovi);
}
