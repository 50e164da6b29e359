#include "input/ulaz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include "evaluator/evaluator.h"
#include "platform/konzola.h"
#include "stanje/stanje.h"
#include "tree/vrsta_cvora.h"

namespace {

// Sample steps per interval, so BROJ_KORAKA + 1 samples of f.
constexpr int BROJ_KORAKA = 100;
// Said of an interval that cannot be sampled.
constexpr const char* PORUKA_INTERVAL = "Interval u datoteci ulaz nije ispravan!\n";
constexpr const char* PORUKA_NEPOTPUNA = "Datoteka ulaz nije potpuna!\n";
constexpr const char* PORUKA_FUNKCIJA = "Funkcija u datoteci ulaz nije ispravna!\n";
constexpr const char* PORUKA_MEMORIJA = "Nema dovoljno memorije za citanje ulaza!\n";
// Amplituda never drops below this, the display divides by it.
constexpr double MIN_AMPLITUDA = 1e-6;
// Bytes read at a time.
constexpr std::size_t KOMAD = 64 * 1024;
// Widest piece of the user's text that a hint shows, so that it fits a row.
constexpr std::size_t SIRINA_ISJECKA = 60;

// White space as the C locale has it, the same set the reader of f skips.
bool razmak(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

enum class Citanje { Procitana, NePostoji, Prevelika };

// Reads the file `ime` whole into `sadrzaj`, but never `najvise` bytes or
// more: a file that has as many is too large. A read error ends the data, as
// the end of the file does (a directory reads as empty).
Citanje procitajDatoteku(const char* ime, std::size_t najvise, std::string& sadrzaj) {
  std::FILE* f = std::fopen(ime, "rb");
  if (!f) return Citanje::NePostoji;
  sadrzaj.clear();
  while (sadrzaj.size() < najvise) {
    const std::size_t prije = sadrzaj.size();
    const std::size_t trazeno = std::min(KOMAD, najvise - prije);
    sadrzaj.resize(prije + trazeno);
    const std::size_t n = std::fread(sadrzaj.data() + prije, 1, trazeno, f);
    sadrzaj.resize(prije + n);
    if (n < trazeno) break;
  }
  std::fclose(f);
  return sadrzaj.size() >= najvise ? Citanje::Prevelika : Citanje::Procitana;
}

// The white-space-separated token at t[i] or after it; moves i past it.
// Empty at the end of the text.
std::string_view rijec(const std::string& t, std::size_t& i) {
  while (i < t.size() && razmak(t[i])) ++i;
  const std::size_t pocetak = i;
  while (i < t.size() && !razmak(t[i])) ++i;
  return std::string_view(t).substr(pocetak, i - pocetak);
}

// One character of the user's text as a row shows it: how many bytes it
// takes, what stands for it, and how many columns that fills.
struct Znak {
  std::size_t bajtova;
  std::string prikaz;
  int sirina;
};

bool nastavak(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Columns a character of well-formed UTF-8 fills on a terminal: two for the
// wide East Asian ones, none for combining marks, one for the rest.
int sirinaZnaka(unsigned long z) {
  if ((z >= 0x300 && z <= 0x36F) || (z >= 0x200B && z <= 0x200F)) return 0;
  if ((z >= 0x1100 && z <= 0x115F) || (z >= 0x2E80 && z <= 0xA4CF && z != 0x303F) ||
      (z >= 0xAC00 && z <= 0xD7A3) || (z >= 0xF900 && z <= 0xFAFF) ||
      (z >= 0xFE30 && z <= 0xFE4F) || (z >= 0xFF00 && z <= 0xFF60) ||
      (z >= 0xFFE0 && z <= 0xFFE6) || (z >= 0x1F300 && z <= 0x1F64F) ||
      (z >= 0x1F900 && z <= 0x1F9FF) || (z >= 0x20000 && z <= 0x3FFFD))
    return 2;
  return 1;
}

// Control bytes become blanks, and so do the blanks of other scripts (the
// no-break space, the em space, ...); a character of well-formed UTF-8 stands
// for itself, any other byte becomes a question mark.
Znak znakZaRedak(std::string_view t, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(t[i]);
  if (b < 0x20 || b == 0x7f) return {1, " ", 1};
  if (b < 0x80) return {1, std::string(1, static_cast<char>(b)), 1};
  std::size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                  : b >= 0xE0 && b <= 0xEF ? 3
                  : b >= 0xF0 && b <= 0xF4 ? 4
                                           : 0;
  if (n == 0 || i + n > t.size()) return {1, "?", 1};
  unsigned long z = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(t[i + k]);
    if (!nastavak(c)) return {1, "?", 1};
    z = (z << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and what lies beyond Unicode are no characters.
  const unsigned long najmanji[] = {0, 0, 0x80, 0x800, 0x10000};
  if (z < najmanji[n] || (z >= 0xD800 && z <= 0xDFFF) || z > 0x10FFFF) return {1, "?", 1};
  if (z == 0xA0 || (z >= 0x2000 && z <= 0x200B) || z == 0x202F || z == 0x205F || z == 0x3000)
    return {n, " ", 1};
  return {n, std::string(t.substr(i, n)), sirinaZnaka(z)};
}

// The user's text as one row can show it.
std::string zaRedak(std::string_view t) {
  std::string r;
  for (std::size_t i = 0; i < t.size();) {
    const Znak z = znakZaRedak(t, i);
    r += z.prikaz;
    i += z.bajtova;
  }
  return r;
}

// Columns that the row shows t[0, kraj) in.
std::size_t stupaca(std::string_view t, std::size_t kraj) {
  std::size_t s = 0;
  for (std::size_t i = 0; i < kraj && i < t.size();) {
    const Znak z = znakZaRedak(t, i);
    s += static_cast<std::size_t>(z.sirina);
    i += z.bajtova;
  }
  return s;
}

// The start of the character that holds byte i of a UTF-8 text.
std::size_t pocetakZnaka(std::string_view t, std::size_t i) {
  for (int k = 0; k < 3 && i > 0 && i < t.size() && nastavak(static_cast<unsigned char>(t[i])); ++k)
    --i;
  return i;
}

// A finite decimal number, the whole token.
bool broj(std::string_view rijec, double& v) {
  const std::string t(rijec);
  char* kraj = nullptr;
  v = std::strtod(t.c_str(), &kraj);
  return kraj == t.c_str() + t.size() && !t.empty() && std::isfinite(v);
}

// The line after the sentence for a bound that is not a number, with the
// number meant when a decimal comma stands for the point (0,5).
std::string naputakGranice(std::string_view rijec) {
  std::string prikaz = zaRedak(rijec.substr(0, SIRINA_ISJECKA));
  if (rijec.size() > SIRINA_ISJECKA) prikaz += "...";
  std::string naputak = "Granica nije broj: " + prikaz;
  std::string sTockom(rijec);
  const std::size_t zarez = sTockom.find(',');
  double v;
  if (zarez != std::string::npos && rijec.size() <= SIRINA_ISJECKA) {
    sTockom[zarez] = '.';
    if (broj(sTockom, v)) naputak += " (decimalni zarez? pisite " + sTockom + ")";
  }
  return naputak + "\n";
}

// Two lines after the sentence for an f that does not parse: the line of f
// that holds the fault (a piece of it, when it is long) and a caret under
// the fault.
std::string naputakFunkcije(const std::string& f, std::size_t pozicija) {
  pozicija = std::min(pozicija, f.size());
  std::size_t pocetak = 0;
  if (pozicija > 0) {
    const std::size_t zadnjiKraj = f.rfind('\n', pozicija - 1);
    if (zadnjiKraj != std::string::npos) pocetak = zadnjiKraj + 1;
  }
  std::size_t kraj = f.find('\n', pozicija);
  if (kraj == std::string::npos) kraj = f.size();
  std::string ispred, iza;
  // Keeps a third of the row before the fault, when the line is too long;
  // a piece never starts or ends inside a character.
  if (kraj - pocetak > SIRINA_ISJECKA) {
    const std::size_t lijevo = SIRINA_ISJECKA / 3;
    if (pozicija - pocetak > lijevo) {
      pocetak = pocetakZnaka(f, pozicija - lijevo);
      ispred = "...";
    }
    if (kraj - pocetak > SIRINA_ISJECKA) {
      kraj = pocetakZnaka(f, pocetak + SIRINA_ISJECKA);
      iza = "...";
    }
  }
  const std::string_view isjecak = std::string_view(f).substr(pocetak, kraj - pocetak);
  std::string redak = ispred + zaRedak(isjecak) + iza + "\n";
  redak += std::string(ispred.size() + stupaca(isjecak, pozicija - pocetak), ' ') + "^\n";
  return redak;
}

// Reads the input file `ime` into `sadrzaj`; false with the message when it
// does not exist or is too large.
bool ucitaj(const char* ime, std::size_t najvise, std::string& sadrzaj, std::string& poruka) {
  switch (procitajDatoteku(ime, najvise, sadrzaj)) {
    case Citanje::NePostoji:
      poruka = formatiraj("Ne postoji datoteka %s!\n", ime);
      return false;
    case Citanje::Prevelika:
      poruka = formatiraj("Datoteka %s je prevelika!\nDopusteno je manje od %zu bajtova.\n", ime,
                          najvise);
      return false;
    case Citanje::Procitana:
      break;
  }
  return true;
}

// Enables the operators "operatori" names; false with the message on a fault.
bool procitajOperatore(std::string& poruka) {
  std::string sadrzaj;
  if (!ucitaj("operatori", NAJVECA_DATOTEKA_OPERATORI, sadrzaj, poruka)) return false;
  std::size_t i = 0;
  for (std::string_view r = rijec(sadrzaj, i); !r.empty(); r = rijec(sadrzaj, i))
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == r) operatori.push_back(v);
  if (operatori.empty()) {
    poruka = "Datoteka operatori ne navodi nijedan operator!\n";
    return false;
  }
  return true;
}

// Reads "ulaz" and samples f; false with the message on a fault.
bool procitajFunkciju(std::string& poruka) {
  std::string sadrzaj;
  if (!ucitaj("ulaz", NAJVECA_DATOTEKA_ULAZ, sadrzaj, poruka)) return false;
  std::size_t i = 0;
  double* granice[] = {&DonjaGranica, &GornjaGranica};
  for (double* g : granice) {
    const std::string_view r = rijec(sadrzaj, i);
    if (r.empty()) {
      poruka = PORUKA_NEPOTPUNA;
      return false;
    }
    if (!broj(r, *g)) {
      poruka = PORUKA_NEPOTPUNA + naputakGranice(r);
      return false;
    }
  }
  // f is all the rest, blanks and line ends between its tokens included.
  while (i < sadrzaj.size() && razmak(sadrzaj[i])) ++i;
  std::size_t kraj = sadrzaj.size();
  while (kraj > i && razmak(sadrzaj[kraj - 1])) --kraj;
  std::string funkcija = sadrzaj.substr(i, kraj - i);
  sadrzaj = std::string();
  if (funkcija.empty()) {
    poruka = PORUKA_NEPOTPUNA;
    return false;
  }
  poruka = ProvjeriInterval(DonjaGranica, GornjaGranica);
  if (!poruka.empty()) return false;

  double xGreske = 0;
  int pozicija = 0;
  switch (parsiraj(funkcija, &xGreske, &pozicija)) {
    case PARSIRAJ_USPJEH:
      TekstFunkcije = std::move(funkcija);
      return true;
    case PARSIRAJ_NEISPRAVNA:
      poruka = PORUKA_FUNKCIJA + naputakFunkcije(funkcija, static_cast<std::size_t>(pozicija));
      return false;
    case PARSIRAJ_NEIZRACUNLJIVA:
      poruka = formatiraj("Funkcija se ne moze izracunati za x = %lf!\n", xGreske);
      return false;
    default:
      poruka = PORUKA_INTERVAL;
      return false;
  }
}

enum class Apscise { Ispravne, Prazne, Preduge, Presitne };

// The larger magnitude of the two bounds.
double velicinaGranica(double donja, double gornja) {
  return std::max(std::fabs(donja), std::fabs(gornja));
}

// The smallest step for numbers of the bounds' size. Each of the summed steps
// is rounded by up to half the spacing of the doubles there; with a step of
// twice BROJ_KORAKA spacings their sum stays within a quarter of a step of
// the upper bound whatever the digits, not by the luck of exact bounds.
double najmanjiKorak(double donja, double gornja) {
  const double m = velicinaGranica(donja, gornja);
  return 2 * BROJ_KORAKA * (std::nextafter(m, HUGE_VAL) - m);
}

// The abscissae of the samples of f, into `xs`: from `donja` by repeated
// addition of the step, each sum rounded, while they lie within half a step
// of `gornja` (a tolerance relative to the step, so that a narrow interval
// ends at its upper bound too). Ispravne only when they are BROJ_KORAKA + 1,
// they and their midpoints strictly increase inside the interval, and the
// step is no less than najmanjiKorak.
Apscise apscise(double donja, double gornja, std::vector<double>& xs) {
  xs.clear();
  if (!(donja < gornja)) return Apscise::Prazne;
  const double h = (gornja - donja) / BROJ_KORAKA;
  if (!std::isfinite(h)) return Apscise::Preduge;
  const double granica = gornja + h / 2;
  for (double x = donja; x <= granica; x = x + h) {
    if (!std::isfinite(x)) return Apscise::Preduge;
    // More abscissae than steps: they do not advance by whole steps.
    if (xs.size() > static_cast<std::size_t>(BROJ_KORAKA)) return Apscise::Presitne;
    xs.push_back(x);
  }
  if (xs.size() != static_cast<std::size_t>(BROJ_KORAKA) + 1) return Apscise::Presitne;
  double prethodno = donja;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    // Midpoints computed as the derivative sample computes them.
    const double zbroj = xs[i] + xs[i + 1];
    if (!std::isfinite(zbroj)) return Apscise::Preduge;
    const double m = zbroj / 2;
    if (!(xs[i] < xs[i + 1]) || !(prethodno < m)) return Apscise::Presitne;
    prethodno = m;
  }
  if (!(prethodno < gornja)) return Apscise::Presitne;
  if (!(h >= najmanjiKorak(donja, gornja))) return Apscise::Presitne;
  return Apscise::Ispravne;
}

}  // namespace

std::string ProvjeriInterval(double donja, double gornja) {
  std::vector<double> xs;
  switch (apscise(donja, gornja, xs)) {
    case Apscise::Ispravne:
      return "";
    case Apscise::Presitne:
      return PORUKA_INTERVAL +
             formatiraj("Za granice oko %g mora biti sirok barem %g, a sirok je %g.\n",
                        velicinaGranica(donja, gornja), BROJ_KORAKA * najmanjiKorak(donja, gornja),
                        gornja - donja);
    default:
      return PORUKA_INTERVAL;
  }
}

bool ProcitajUlaz(std::string& poruka) {
  // Whatever the files hold, a failed allocation is a message like the others.
  try {
    return procitajOperatore(poruka) && procitajFunkciju(poruka);
  } catch (const std::bad_alloc&) {
    poruka = PORUKA_MEMORIJA;
    return false;
  }
}

void Ulaz() {
  std::string poruka;
  if (ProcitajUlaz(poruka)) return;
  ispisiTekst(poruka);
  std::exit(1);
}

namespace {

// The Gauss-Legendre nodes of a step lie this many half-steps from its midpoint.
const double CVOR_GAUSSA = std::sqrt(0.6);
// How many times the rounding of a quotient the threshold of the score by
// interval means allows at each point. The candidate's own rounding and the
// quadrature error of a step come on top of f's rounding: the latter brings
// the exact derivative of x / (1 + x^2) on [0, 3] to within 200 times of a
// threshold of a tenth of this. A formula that is off by 1e-7 anywhere
// scores far above it.
constexpr double PRAG_ZAOKRUZIVANJA = 1e4;

// The share of PragSrednjih of a step [a, b] whose quotient is q.
double dopustenaGreska(const Tocka& a, const Tocka& b, double q) {
  const double eps = std::numeric_limits<double>::epsilon();
  return PRAG_ZAOKRUZIVANJA * eps *
         (std::fabs(q) + (std::fabs(a.y) + std::fabs(b.y)) / (b.x - a.x));
}

// uzorakSrednjih and PragSrednjih from the samples of f that uzorak was
// formed from. A quotient (f(b) - f(a)) / h carries about eps * (|f(a)| +
// |f(b)|) / h of f's rounding and eps * |q| of its own.
void uzorakZaSrednje(const std::vector<Tocka>& funkcija) {
  const std::size_t n = uzorak.size();
  uzorakSrednjih.assign(3 * n, Tocka(0, 0, 0));
  PragSrednjih = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Tocka& a = funkcija[i];
    const Tocka& b = funkcija[i + 1];
    const double h = b.x - a.x;
    const double r = h * CVOR_GAUSSA / 2;
    const Tocka& t = uzorak[i];
    uzorakSrednjih[i] = Tocka(t.x - r, t.y, t.greska);
    uzorakSrednjih[n + i] = t;
    uzorakSrednjih[2 * n + i] = Tocka(t.x + r, t.y, t.greska);
    const double e = dopustenaGreska(a, b, t.y);
    PragSrednjih += e * e;
  }
}

// How far below a step's rounding allowance (a term of PragSrednjih) the
// three nodes' error for the true derivative must be estimated for them to
// be enough there: the true derivative then stays within a tenth of the
// level, and the estimate's own rounding lies below a hundredth of it.
constexpr double UDIO_GRESKE_GAUSSA = 0.3;
// A step where three nodes are not enough is cut into at most this many
// equal pieces of three nodes each, where the estimate over each piece
// shows them enough; otherwise it takes the tanh-sinh rule.
constexpr int NAJVISE_DIJELOVA = 4;
// f's samples across a step from which the three nodes' error is estimated:
// its seventh difference, f' (h/7)^7 to rounding.
constexpr int TOCAKA_PROCJENE = 8;
// The error of three-point Gauss-Legendre for the mean of g over a step of
// h is h^6 g^(6) / 2016000; with g = f' and the seventh difference of f at
// a spacing of h/7, 7^7 / 2016000 of that difference over h.
constexpr double FAKTOR_PROCJENE = 823543.0 / 2016000.0;
// The tanh-sinh rule of a step that takes more nodes: its spacing, and how
// far out it goes, as e^-2u of the step from an end (u = pi/2 sinh t).
// Exact to rounding where f' is analytic on the step, steep near it or
// infinite but integrable at an end, as sqrt(x)'s at 0: the nodes crowd
// towards the ends and never reach them. A term that is not integrable
// there, as 1/x^8 at 0, gets a mean beyond every bound.
constexpr double KORAK_DE = 1.0 / 6;
constexpr double NAJVECI_U_DE = 40;

// The three nodes' error for the true derivative's mean over the step
// [a, b], estimated from f at TOCAKA_PROCJENE points across it; NaN where f
// fails inside it (its quotient is then beyond any rule).
double greskaGaussa(Evaluator& evaluator, const Tocka& a, const Tocka& b) {
  double y[TOCAKA_PROCJENE];
  const double h = b.x - a.x;
  y[0] = a.y;
  y[TOCAKA_PROCJENE - 1] = b.y;
  for (int k = 1; k + 1 < TOCAKA_PROCJENE; ++k) {
    y[k] = evaluator.Eval(a.x + h * k / (TOCAKA_PROCJENE - 1));
    if (evaluator.EvalError() != 0 || !std::isfinite(y[k]))
      return std::numeric_limits<double>::quiet_NaN();
  }
  for (int red = 1; red < TOCAKA_PROCJENE; ++red)
    for (int k = 0; k + red < TOCAKA_PROCJENE; ++k) y[k] = y[k + 1] - y[k];
  return FAKTOR_PROCJENE * std::fabs(y[0]) / h;
}

// The three nodes of each of k equal pieces of [a, b] appended to `xs`
// and their weights to `tezine`: the composite rule for the mean.
void dodajDijelove(double a, double b, int k, std::vector<double>& xs,
                   std::vector<double>& tezine) {
  const double d = (b - a) / k;
  const double r = d * CVOR_GAUSSA / 2;
  const double w[3] = {5.0 / (18 * k), 8.0 / (18 * k), 5.0 / (18 * k)};
  for (int j = 0; j < k; ++j) {
    const double m = a + d * (j + 0.5);
    const double x[3] = {m - r, m, m + r};
    for (int c = 0; c < 3; ++c) {
      xs.push_back(x[c]);
      tezine.push_back(w[c]);
    }
  }
}

// The fewest equal pieces of [a, b], 2 to NAJVISE_DIJELOVA, whose three
// nodes each the estimate shows enough together (their errors' mean within
// `dopusteno`), or 0 where none are.
int dijelovaKoraka(Evaluator& evaluator, const Tocka& a, const Tocka& b, double dopusteno) {
  for (int k = 2; k <= NAJVISE_DIJELOVA; ++k) {
    double greska = 0;
    Tocka lijevo = a;
    for (int j = 1; j <= k; ++j) {
      Tocka desno = b;
      if (j < k) {
        desno.x = a.x + (b.x - a.x) * j / k;
        desno.y = evaluator.Eval(desno.x);
        if (evaluator.EvalError() != 0 || !std::isfinite(desno.y)) return 0;
      }
      greska += greskaGaussa(evaluator, lijevo, desno) / k;
      lijevo = desno;
    }
    if (greska <= dopusteno) return k;
  }
  return 0;
}

// The tanh-sinh rule over [a, b] appended to `xs` and `tezine`, its
// weights summing to 1: the rule for the mean. Each node is written from
// its nearer end, so that those near an end keep their distance from it;
// one rounded onto an end is left out.
void dodajPravilo(double a, double b, std::vector<double>& xs, std::vector<double>& tezine) {
  const double pi = std::acos(-1.0);
  const double h = b - a;
  const int k = static_cast<int>(std::ceil(std::asinh(NAJVECI_U_DE * 2 / pi) / KORAK_DE));
  const std::size_t od = tezine.size();
  double zbroj = 0;
  for (int j = -k; j <= k; ++j) {
    const double s = j * KORAK_DE;
    const double u = pi / 2 * std::sinh(s);
    const double c = std::cosh(u);
    const double w = pi / 2 * std::cosh(s) / (c * c);
    const double x = j < 0 ? a + h / (1 + std::exp(-2 * u)) : b - h / (1 + std::exp(2 * u));
    if (!(x > a && x < b)) continue;
    xs.push_back(x);
    tezine.push_back(w);
    zbroj += w;
  }
  for (std::size_t p = od; p < tezine.size(); ++p) tezine[p] /= zbroj;
}

// Where three nodes are not enough for the true derivative on the step
// [a, b] whose quotient is q, as near a pole of f' or at an end where f' is
// infinite: the step's own rule appended to `xs` and `tezine`, and true.
bool dodajGustiKorak(Evaluator& evaluator, const Tocka& a, const Tocka& b, double q,
                     std::vector<double>& xs, std::vector<double>& tezine) {
  const double dopusteno = UDIO_GRESKE_GAUSSA * dopustenaGreska(a, b, q);
  if (!(greskaGaussa(evaluator, a, b) > dopusteno)) return false;
  const int dijelova = dijelovaKoraka(evaluator, a, b, dopusteno);
  if (dijelova > 0)
    dodajDijelove(a.x, b.x, dijelova, xs, tezine);
  else
    dodajPravilo(a.x, b.x, xs, tezine);
  return true;
}

// The steps of uzorak where three nodes are not enough each get a rule of
// their own (gustiKoraci), so that the true derivative scores at the
// rounding level there too. Elsewhere the three nodes stay, and so does the
// cost.
void gusteKorake(Evaluator& evaluator, const std::vector<Tocka>& funkcija) {
  gustiKoraci.clear();
  tezineGustih.clear();
  std::vector<double> xs;
  for (std::size_t i = 0; i < uzorak.size(); ++i) {
    const std::size_t od = uzorakSrednjih.size();
    if (!dodajGustiKorak(evaluator, funkcija[i], funkcija[i + 1], uzorak[i].y, xs, tezineGustih))
      continue;
    for (double x : xs) uzorakSrednjih.emplace_back(x, uzorak[i].y, uzorak[i].greska);
    xs.clear();
    gustiKoraci.push_back({i, od, uzorakSrednjih.size() - od});
  }
}

// The check sample: f at the midpoints of its samples' steps, the quotients
// over the steps between them, each step's nodes by the same rules as the
// search's, and its own level. Nothing where f fails at a midpoint.
void uzorakZaProvjeru(Evaluator& evaluator, const std::vector<Tocka>& funkcija) {
  UzorakProvjere& u = uzorakProvjere;
  u = UzorakProvjere{};
  std::vector<Tocka> sredine;
  for (std::size_t i = 0; i + 1 < funkcija.size(); ++i) {
    const double x = (funkcija[i].x + funkcija[i + 1].x) / 2;
    const double y = evaluator.Eval(x);
    if (evaluator.EvalError() != 0 || !std::isfinite(y)) return;
    sredine.emplace_back(x, y, 0);
  }
  double prag = 0;
  for (std::size_t i = 0; i + 1 < sredine.size(); ++i) {
    const Tocka& a = sredine[i];
    const Tocka& b = sredine[i + 1];
    const double h = b.x - a.x;
    const double q = (b.y - a.y) / h;
    const std::size_t od = u.xs.size();
    if (!dodajGustiKorak(evaluator, a, b, q, u.xs, u.tezine)) {
      const double m = (a.x + b.x) / 2, r = h * CVOR_GAUSSA / 2;
      u.xs.insert(u.xs.end(), {m - r, m, m + r});
      u.tezine.insert(u.tezine.end(), {5.0 / 18, 8.0 / 18, 5.0 / 18});
    }
    u.koraci.push_back({q, od, u.xs.size() - od});
    const double e = dopustenaGreska(a, b, q);
    prag += e * e;
  }
  u.prag = prag;
}

}  // namespace

int parsiraj(std::string tekst, double* xGreske, int* pozicijaGreske) {
  Evaluator evaluator;
  const int pogreska = evaluator.Parse(tekst);
  if (pogreska != -1) {
    if (pozicijaGreske) *pozicijaGreske = pogreska;
    return PARSIRAJ_NEISPRAVNA;
  }
  std::vector<double> xs;
  if (apscise(DonjaGranica, GornjaGranica, xs) != Apscise::Ispravne) return PARSIRAJ_INTERVAL;
  std::vector<Tocka> funkcija;
  for (double x : xs) {
    double y = evaluator.Eval(x);
    funkcija.emplace_back(x, y, 0);
    if (evaluator.EvalError() != 0 || !std::isfinite(y)) {
      if (xGreske) *xGreske = x;
      return PARSIRAJ_NEIZRACUNLJIVA;
    }
  }
  uzorak.clear();
  double najveci = 0;
  double najmanji = 0;
  for (std::size_t i = 0; i + 1 < funkcija.size(); ++i) {
    const Tocka& a = funkcija[i];
    const Tocka& b = funkcija[i + 1];
    double m = (a.x + b.x) / 2;
    double q = (b.y - a.y) / (b.x - a.x);
    uzorak.emplace_back(m, q, 0);
    if (i == 0) {
      najveci = najmanji = q;
    } else {
      if (q > najveci) najveci = q;
      if (q < najmanji) najmanji = q;
    }
  }
  Amplituda = najveci - najmanji;
  // Written so that a NaN is raised too: inf - inf, when every quotient overflows alike.
  if (!(Amplituda >= MIN_AMPLITUDA)) Amplituda = MIN_AMPLITUDA;
  uzorakZaSrednje(funkcija);
  gusteKorake(evaluator, funkcija);
  uzorakZaProvjeru(evaluator, funkcija);
  return PARSIRAJ_USPJEH;
}
