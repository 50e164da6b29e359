#include "report/dotjerivanje.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "evolution/evolucija.h"
#include "ocjena/kazna.h"
#include "platform/konzola.h"
#include "platform/prekid.h"
#include "prilagodba/najmanji_kvadrati.h"
#include "report/jednakost.h"
#include "report/provjera.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"

namespace {

// The shown constants have at least this many significant digits, and at
// most as many as read back to any double exactly.
constexpr int NAJMANJE_ZNAMENAKA = 6;
constexpr int NAJVISE_ZNAMENAKA = 17;
// A writing keeps the gain when it loses at most this share of it: a
// thousandth, so that 1.95*x does not stand for a tuned 2*x.
constexpr double GUBITAK_ZAPISA = 1e-3;
// The budget: nodes times evaluations, which bounds the time an evaluation
// takes (rendering, parsing and evaluating are each linear in the nodes),
// and a ceiling for small trees, which converge long before. An evaluation
// is at the three points of each step: a third of what one at the
// midpoints alone would get, for the same time.
constexpr double RAD_DOTJERIVANJA = 1.7e5;
constexpr long MAKS_EVALUACIJA = 5000;
// Snapped constants are fractions with at most this denominator.
constexpr int NAJVECI_NAZIVNIK = 12;
// Constants beyond this size are not snapped: p would leave the integers a
// double holds exactly.
constexpr double NAJVECA_ZAOKRUZIVA = 1e12;

// Constant i written as what it was snapped to: a fraction p/q (q above 1)
// or its text of f's factors; empty for one that was not.
std::string tocnaKonstanta(const std::vector<double>& k, const std::vector<int>& nazivnici,
                           const std::vector<std::string>& zapisi, std::size_t i) {
  if (i < zapisi.size() && !zapisi[i].empty()) return zapisi[i];
  const int q = i < nazivnici.size() ? nazivnici[i] : 0;
  if (q > 1) return formatiraj("(%.0f/%d)", std::nearbyint(k[i] * q), q);
  return "";
}

bool konstanta(const Cvor* n) { return n->vrsta->brojOperanada == 0 && n->vrsta->naziv == "K"; }

// Renders like Cvor::ToStr, cutting at every constant.
void rastavi(const Cvor* n, Predlozak& p) {
  if (konstanta(n)) {
    p.konstante.push_back(std::strtod(n->vrsta->oblik.c_str(), nullptr));
    p.dijelovi.emplace_back();
    return;
  }
  std::size_t k = 0;
  for (char c : n->vrsta->oblik) {
    if (c == 'O')
      rastavi(n->djeca[k++], p);
    else
      p.dijelovi.back() += c;
  }
}

std::size_t cvorova(const Cvor* n) {
  std::size_t b = 1;
  for (const Cvor* c : n->djeca) b += cvorova(c);
  return b;
}

// A text evaluated at the points of the score by interval means: the
// three blocks of uzorakSrednjih, or, for a sample without them, uzorak's
// abscissae alone, each mean then being the value at the midpoint.
class Racun {
 public:
  Racun() : n(uzorak.size()), bezCvorova(!ImaCvorova()) {
    if (bezCvorova)
      for (const Tocka& t : uzorak) xs.push_back(t.x);
    else
      for (const Tocka& t : uzorakSrednjih) xs.push_back(t.x);
    vrijednosti.resize(xs.size());
    greske.resize(xs.size());
  }

  // False when the text does not parse.
  bool izracunaj(const std::string& tekst) {
    if (evaluator.Parse(tekst) != -1) return false;
    evaluator.EvalSve(xs.data(), xs.size(), vrijednosti.data(), greske.data());
    return true;
  }

  // The middle block is uzorak's abscissae: the described fitness.
  double kazna() const {
    return ZbrojKazni(uzorak, vrijednosti.data() + sredina(), greske.data() + sredina());
  }
  double srednje() const {
    return bezCvorova ? kazna() : ZbrojKazniSrednjih(uzorak, vrijednosti.data(), greske.data());
  }
  Kazne kazne() const { return {kazna(), srednje()}; }

  // Signed roots of the points' costs by interval means, mean minus
  // sample: their squares sum to the score, so least squares minimises the
  // score itself. A capped point has no slope, and an error costs the cap.
  void reziduali(std::vector<double>& r) const {
    ZaSvakiKorak(n, [&](std::size_t i, auto gusti) {
      int greska = 0;
      const double m = srednja(i, gusti, greska);
      const double k = std::sqrt(KaznaTocke(uzorak[i], m, greska));
      r[i] = std::copysign(k, OgranicenaVrijednost(m) - uzorak[i].y);
      if (!std::isfinite(r[i])) r[i] = std::sqrt(MAKS_KAZNA_TOCKE);
    });
  }

  // The largest distance of the formula's mean over a point's step from
  // the point's quotient; an infinity where it fails at a point.
  double odstupanje() const {
    double najvece = 0;
    ZaSvakiKorak(n, [&](std::size_t i, auto gusti) {
      int greska = 0;
      const double o = std::fabs(srednja(i, gusti, greska) - uzorak[i].y);
      if (greska) najvece = HUGE_VAL;
      if (!(o <= najvece)) najvece = std::isnan(o) ? HUGE_VAL : o;
    });
    return najvece;
  }

 private:
  // Where the middle block starts: 0 when there is only the one.
  std::size_t sredina() const { return bezCvorova ? 0 : n; }

  // The formula's mean over point i's step (its value there without the
  // nodes, as no step then has a rule of its own), 0 where it failed at a
  // node of the step, which `greska` tells.
  template <typename Gusti>
  double srednja(std::size_t i, Gusti gusti, int& greska) const {
    greska = bezCvorova ? greske[i] != 0 : GreskaKoraka(i, n, gusti, greske.data());
    if (greska) return 0.0;
    return bezCvorova ? vrijednosti[i]
                      : SrednjaKoraka(i, n, gusti, [&](std::size_t p) { return vrijednosti[p]; });
  }

  Evaluator evaluator;
  std::vector<double> xs, vrijednosti;
  std::vector<int> greske;
  std::size_t n;
  bool bezCvorova;
};

// The rounding level, which a score of 0 also meets where a test's sample
// has no level of its own.
bool naRazini(double srednje) { return srednje <= PragSrednjih; }

bool cifra(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A number of a text starts here: a digit, or a point before one, that
// does not go on a name or another number.
bool pocinjeBroj(const std::string& t, std::size_t i) {
  const bool broj = cifra(t[i]) || (t[i] == '.' && i + 1 < t.size() && cifra(t[i + 1]));
  if (!broj || i == 0) return broj;
  const char prije = t[i - 1];
  return !(std::isalnum(static_cast<unsigned char>(prije)) || prije == '_' || prije == '.');
}

}  // namespace

Predlozak::Predlozak(const Cvor* korijen) : dijelovi(1) { rastavi(korijen, *this); }

Predlozak::Predlozak(const std::string& tekst) : dijelovi(1) {
  const char* const t = tekst.c_str();
  std::size_t i = 0;
  while (i < tekst.size()) {
    if (!pocinjeBroj(tekst, i)) {
      dijelovi.back() += tekst[i++];
      continue;
    }
    char* kraj = nullptr;
    konstante.push_back(std::strtod(t + i, &kraj));
    dijelovi.emplace_back();
    i = static_cast<std::size_t>(kraj - t);
  }
}

bool ZapisDrziRazinu(double zapis, double izvorno) {
  return naRazini(zapis) && zapis <= std::max(izvorno, 0.0) + ZAPIS_NA_RAZINI * PragSrednjih;
}

bool JednakPoBrojevima(const std::string& tekst, double srednje) {
  return naRazini(srednje) && JednakostOvogUlaza().jednako(tekst);
}

namespace {

// The template's text with t's constants, simplified, its numbers with the
// fewest significant digits (6 to 17) whose score by interval means
// `dovoljan` accepts; `prihvacen` says whether one did, the best of them
// standing in otherwise. Nothing after an interrupt.
template <typename Dovoljan>
std::optional<Dotjerano> najkraciZapis(const Predlozak& p, const Prilagodene& t, Dovoljan dovoljan,
                                       bool& prihvacen) {
  prihvacen = false;
  std::optional<Dotjerano> najbolji;
  const bool jednak = JednakPoBrojevima(t.tekst(p), t.srednje);
  for (int z = NAJMANJE_ZNAMENAKA; z <= NAJVISE_ZNAMENAKA; ++z) {
    if (prekidZatrazen) return std::nullopt;
    std::optional<std::string> zapis = SazmiTekst(t.tekst(p, z), z, t.tocne(p));
    if (!zapis) continue;
    const Kazne d = KazneTeksta(*zapis);
    if (dovoljan(d.srednje) && (!jednak || JednakostOvogUlaza().jednako(*zapis))) {
      prihvacen = true;
      return Dotjerano{std::move(*zapis), d.kazna, d.srednje};
    }
    if (!najbolji || d.srednje < najbolji->srednje)
      najbolji = Dotjerano{std::move(*zapis), d.kazna, d.srednje};
  }
  return najbolji;
}

}  // namespace

std::string Predlozak::tekst(const std::vector<double>& k, int znamenaka,
                             const std::vector<int>& nazivnici,
                             const std::vector<std::string>& zapisi) const {
  std::string t = dijelovi[0];
  for (std::size_t i = 0; i < k.size(); ++i) {
    const std::string tocan = tocnaKonstanta(k, nazivnici, zapisi, i);
    t.append(tocan.empty() ? formatiraj("%.*g", znamenaka, k[i]) : tocan);
    t.append(dijelovi[i + 1]);
  }
  return t;
}

std::vector<std::string> Predlozak::tocne(const std::vector<double>& k,
                                          const std::vector<int>& nazivnici,
                                          const std::vector<std::string>& zapisi) const {
  std::vector<std::string> t;
  for (std::size_t i = 0; i < k.size(); ++i)
    if (std::string s = tocnaKonstanta(k, nazivnici, zapisi, i); !s.empty()) t.push_back(s);
  return t;
}

long BudzetDotjerivanja(std::size_t cvorova) {
  const double b = RAD_DOTJERIVANJA / static_cast<double>(std::max<std::size_t>(cvorova, 1));
  return std::max(1L, std::min(MAKS_EVALUACIJA, static_cast<long>(b)));
}

Kazne KazneTeksta(const std::string& tekst) {
  Racun r;
  if (!r.izracunaj(tekst)) return {HUGE_VAL, HUGE_VAL};
  return r.kazne();
}

double KaznaTeksta(const std::string& tekst) { return KazneTeksta(tekst).kazna; }

double OdstupanjeTeksta(const std::string& tekst) {
  Racun r;
  if (!r.izracunaj(tekst)) return HUGE_VAL;
  return r.odstupanje();
}

std::optional<Prilagodene> PrilagodiKonstante(const Predlozak& p, long budzet, long* evaluacija) {
  if (evaluacija) *evaluacija = 0;
  if (p.konstante.empty() || p.konstante.size() >= uzorak.size()) return std::nullopt;
  Racun racun;
  std::optional<Prilagodene> najbolje;
  auto f = [&](const std::vector<double>& k, std::vector<double>& r) {
    if (!racun.izracunaj(p.tekst(k))) {
      // Only a constant that is not finite writes what does not parse.
      std::fill(r.begin(), r.end(), std::sqrt(MAKS_KAZNA_TOCKE));
      return;
    }
    racun.reziduali(r);
    const Kazne d = racun.kazne();
    if (!najbolje || d.srednje < najbolje->srednje)
      najbolje = Prilagodene{k, d.kazna, d.srednje, {}, {}};
  };
  IshodPrilagodbe ishod =
      Prilagodi(p.konstante, uzorak.size(), f, budzet, [] { return prekidZatrazen != 0; });
  if (evaluacija) *evaluacija = ishod.evaluacija;
  if (ishod.prekinuto) return std::nullopt;
  return najbolje;
}

std::optional<Razlomak> NajbliziRazlomak(double c) {
  if (!(std::fabs(c) <= NAJVECA_ZAOKRUZIVA)) return std::nullopt;
  Razlomak najblizi{std::nearbyint(c), 1};
  for (int q = 2; q <= NAJVECI_NAZIVNIK; ++q) {
    const double v = std::nearbyint(c * q) / q;
    if (std::fabs(c - v) < std::fabs(c - najblizi.vrijednost)) najblizi = {v, q};
  }
  // -0 is written "-0"; the fraction is the same number.
  if (najblizi.vrijednost == 0) najblizi.vrijednost = 0;
  return najblizi;
}

std::optional<Razlomak> NajblizaVrijednost(double c, const std::vector<CinilacFunkcije>& cinioci) {
  std::optional<Razlomak> najblizi = NajbliziRazlomak(c);
  if (!najblizi) return najblizi;
  for (const CinilacFunkcije& f : cinioci) {
    const std::optional<Razlomak> r = NajbliziRazlomak(c / f.vrijednost);
    if (!r || r->vrijednost == 0) continue;
    // As the evaluator computes the text: the fraction, then the factor.
    const double p = std::nearbyint(r->vrijednost * r->nazivnik);
    const double v = p / r->nazivnik * f.vrijednost;
    const double d = std::fabs(c - v);
    if (!(d <= BLIZINA_CINIOCA * std::fabs(v)) || !(d < std::fabs(c - najblizi->vrijednost)))
      continue;
    // One number alone needs no parentheses; it is positive.
    const bool sam = p == 1 && r->nazivnik == 1 && f.tekst.find('*') == std::string::npos;
    std::string razlomak =
        p == 1 ? ""
        : p == -1
            ? "-"
            : formatiraj("%.0f", p) + (r->nazivnik > 1 ? formatiraj("/%d", r->nazivnik) : "") + "*";
    najblizi = Razlomak{v, r->nazivnik, sam ? f.tekst : "(" + razlomak + f.tekst + ")"};
  }
  return najblizi;
}

void ZaokruziKonstante(const Predlozak& p, Prilagodene& t, long budzet, long* evaluacija) {
  if (!naRazini(t.srednje)) return;
  t.nazivnici.resize(t.konstante.size(), 0);
  t.zapisi.resize(t.konstante.size());
  // The snaps that change a constant; one already equal to its fraction is
  // only written as one.
  std::vector<std::size_t> promjene;
  std::vector<Razlomak> razlomci(t.konstante.size());
  const std::vector<CinilacFunkcije> cinioci = CinioceFunkcije(TekstFunkcije);
  for (std::size_t i = 0; i < t.konstante.size(); ++i) {
    std::optional<Razlomak> r = NajblizaVrijednost(t.konstante[i], cinioci);
    if (!r) continue;
    razlomci[i] = *r;
    if (r->vrijednost == t.konstante[i]) {
      t.nazivnici[i] = r->nazivnik;
      t.zapisi[i] = r->zapis;
    } else {
      promjene.push_back(i);
    }
  }
  Racun racun;
  long ostalo = budzet;
  // The snaps of `koje` on top of t; kept when the score stays at the level.
  auto pokusaj = [&](const std::vector<std::size_t>& koje) {
    if (ostalo <= 0 || prekidZatrazen) return false;
    --ostalo;
    if (evaluacija) ++*evaluacija;
    Prilagodene novi = t;
    for (std::size_t i : koje) {
      novi.konstante[i] = razlomci[i].vrijednost;
      novi.nazivnici[i] = razlomci[i].nazivnik;
      novi.zapisi[i] = razlomci[i].zapis;
    }
    if (!racun.izracunaj(novi.tekst(p, NAJVISE_ZNAMENAKA))) return false;
    const Kazne k = racun.kazne();
    if (!naRazini(k.srednje)) return false;
    novi.kazna = k.kazna;
    novi.srednje = k.srednje;
    t = std::move(novi);
    return true;
  };
  if (promjene.empty() || pokusaj(promjene) || promjene.size() == 1) return;
  for (std::size_t i : promjene) pokusaj({i});
}

std::optional<Dotjerano> ZaokruziZapis(const std::string& sazet, long budzet, bool izPrilagodenih) {
  const Kazne pocetne = KazneTeksta(sazet);
  if (!naRazini(pocetne.srednje)) return std::nullopt;
  const Predlozak p(sazet);
  Prilagodene t{p.konstante, pocetne.kazna, pocetne.srednje, {}, {}};
  ZaokruziKonstante(p, t, budzet);
  const bool razlomak =
      std::any_of(t.nazivnici.begin(), t.nazivnici.end(), [](int q) { return q > 1; }) ||
      std::any_of(t.zapisi.begin(), t.zapisi.end(),
                  [](const std::string& z) { return !z.empty(); });
  const bool tocni =
      std::all_of(t.nazivnici.begin(), t.nazivnici.end(), [](int q) { return q > 0; });
  const bool novo = izPrilagodenih && tocni;
  if (t.konstante == p.konstante && !razlomak && !novo) return std::nullopt;
  bool prihvacen = false;
  std::optional<Dotjerano> d =
      najkraciZapis(p, t, [&](double z) { return ZapisDrziRazinu(z, t.srednje); }, prihvacen);
  if (!prihvacen || (d->tekst == sazet && !novo)) return std::nullopt;
  return d;
}

std::optional<Dotjerano> Dotjeraj(const Cvor* korijen) {
  const Kazne pocetne = KazneTeksta(korijen->ToStr());
  const double granica = OMJER_POBOLJSANJA * pocetne.srednje;
  const Predlozak p(korijen);
  const long budzet = BudzetDotjerivanja(cvorova(korijen));
  long evaluacija = 0;
  std::optional<Prilagodene> t;
  if (naRazini(pocetne.srednje)) {
    // The derivative to rounding already: tuning could only fit the noise,
    // but fitted factors such as 1.9999999999999996 are written as the
    // numbers they are, where that keeps the level.
    t = Prilagodene{p.konstante, pocetne.kazna, pocetne.srednje, {}, {}};
    ZaokruziKonstante(p, *t, budzet);
    std::optional<std::string> sazet =
        SazmiTekst(t->tekst(p, NAJVISE_ZNAMENAKA), NAJVISE_ZNAMENAKA, t->tocne(p));
    const std::vector<CinilacFunkcije> cinioci = CinioceFunkcije(TekstFunkcije);
    const bool prilagodene = std::any_of(p.konstante.begin(), p.konstante.end(), [&](double c) {
      std::optional<Razlomak> r = NajblizaVrijednost(c, cinioci);
      return !r || r->vrijednost != c;
    });
    if (sazet)
      if (std::optional<Dotjerano> d = ZaokruziZapis(*sazet, budzet, prilagodene))
        if (PosteniDobitak(korijen->ToStr(), pocetne.kazna, d->tekst, d->kazna, d->srednje))
          return d;
    if (t->konstante == p.konstante) return std::nullopt;
  } else {
    t = PrilagodiKonstante(p, budzet, &evaluacija);
    if (!t || !(t->srednje < granica)) return std::nullopt;
    ZaokruziKonstante(p, *t, budzet - evaluacija);
  }
  // The constants rounded to z digits before the algebra reads them, so
  // that its exact numbers stay as short as the search's own; the fewest
  // digits that keep the gain, failing that the best writing. At the
  // rounding level, the fewest that stay as close as ZapisDrziRazinu asks.
  const bool razina = naRazini(t->srednje);
  const double dovoljno = t->srednje + GUBITAK_ZAPISA * (pocetne.srednje - t->srednje);
  bool prihvacen = false;
  std::optional<Dotjerano> d = najkraciZapis(
      p, *t,
      [&](double z) { return razina ? ZapisDrziRazinu(z, t->srednje) : z <= dovoljno; },
      prihvacen);
  if (!prihvacen && (!d || !(d->srednje < granica || naRazini(d->srednje)))) return std::nullopt;
  // Shown worse than the search's formula only for a gain the check sample
  // confirms.
  if (!PosteniDobitak(korijen->ToStr(), pocetne.kazna, d->tekst, d->kazna, d->srednje))
    return std::nullopt;
  return d;
}
