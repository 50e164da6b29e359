#include "ocjena/koeficijenti.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "evaluator/racun.h"
#include "ocjena/dobrota_stabla.h"
#include "ocjena/kazna.h"
#include "ocjena/vrednovanje.h"
#include "stanje/stanje.h"
#include "tree/prijenos.h"

namespace {

bool jeZbroj(const Cvor* c) { return c->djeca.size() == 2 && c->vrsta->naziv == "+"; }
bool jeRazlika(const Cvor* c) { return c->djeca.size() == 2 && c->vrsta->naziv == "-"; }

void skupi(const Cvor* c, int predznak, ClanoviStabla& k) {
  if (jeZbroj(c) || jeRazlika(c)) {
    skupi(c->djeca[0], predznak, k);
    skupi(c->djeca[1], jeRazlika(c) ? -predznak : predznak, k);
    return;
  }
  k.clanovi.push_back(c);
  k.predznaci.push_back(predznak);
}

// The values of every term over uzorakSrednjih, term after term, and the
// error marks at each of the 3n points, ORed over the terms.
struct VrijednostiClanova {
  std::vector<std::vector<double>> v;
  std::vector<unsigned char> greske;
  // For a quotient: the denominator as bred, its square, and the marks of
  // the terms and the denominator before a zero of either is marked.
  std::vector<double> d, d2;
  std::vector<unsigned char> greskeClanova;
  bool kvadrat = false;  // the fit chose the square of the denominator
  // The values of the denominator the fit is over.
  const std::vector<double>& nazivnik() const { return kvadrat ? d2 : d; }
};

bool izracunajClanove(const ClanoviStabla& k, VrijednostiClanova& w) {
  VrednovanjeStabla& ev = vrednovanjeStabla();
  const std::size_t n3 = uzorakSrednjih.size();
  w.v.resize(k.clanovi.size());
  w.greske.assign(n3, 0);
  w.kvadrat = false;
  for (std::size_t j = 0; j < k.clanovi.size(); ++j) {
    // The evaluation only reads a tree's shape and keeps values in its nodes.
    if (!ev.vrednuj(const_cast<Cvor*>(k.clanovi[j]), uzorakSrednjih)) return false;
    const double* v = ev.vrijednosti();
    const unsigned char* g = ev.greske();
    w.v[j].assign(v, v + n3);
    for (std::size_t p = 0; p < n3; ++p) w.greske[p] |= g[p];
  }
  if (k.nazivnik) {
    if (!ev.vrednuj(const_cast<Cvor*>(k.nazivnik), uzorakSrednjih)) return false;
    const double* v = ev.vrijednosti();
    const unsigned char* g = ev.greske();
    w.d.assign(v, v + n3);
    w.d2.resize(n3);
    for (std::size_t p = 0; p < n3; ++p) {
      w.greske[p] |= g[p];
      w.d2[p] = racun::potencija(v[p], 2.0);
    }
    w.greskeClanova = w.greske;
  }
  return true;
}

// The denominator a quotient's fit is over: as bred, or its square. A quotient
// by zero fails there, as the written-in tree does.
void uzmiNazivnik(VrijednostiClanova& w, bool kvadrat) {
  w.kvadrat = kvadrat;
  const std::vector<double>& d = w.nazivnik();
  w.greske = w.greskeClanova;
  for (std::size_t p = 0; p < w.greske.size(); ++p) w.greske[p] |= (d[p] == 0);
}

// Least squares by Householder reflections, column by column: a column whose
// part left after the earlier ones is below this fraction of its length adds
// nothing and gets 0.
constexpr double ZANEMARIVO = 1e-10;

// Minimises |A c - b| over the columns of A (m rows each) that `uzeti`
// marks, the others getting 0; `ostatak` is the sum of the squared
// residuals. False when the result is not finite.
bool najmanjiKvadrati(const std::vector<std::vector<double>>& stupciA,
                      const std::vector<double>& b0, const std::vector<char>& uzeti,
                      std::vector<double>& c, double& ostatak) {
  // Kept between calls: a search fits a tree in every step.
  static std::vector<std::vector<double>> a, odrazi;
  static std::vector<double> b, dijagonala;
  static std::vector<std::size_t> stupci;  // the kept columns, in order
  a = stupciA;
  b = b0;
  odrazi.clear();
  dijagonala.clear();
  stupci.clear();
  const std::size_t m = b.size();
  const std::size_t p = a.size();
  c.assign(p, 0.0);
  for (std::size_t j = 0; j < p; ++j) {
    if (!uzeti[j]) continue;
    std::vector<double>& s = a[j];
    double duljina = 0;
    for (double x : s) duljina += x * x;
    duljina = std::sqrt(duljina);
    for (std::size_t r = 0; r < odrazi.size(); ++r) {
      const std::vector<double>& u = odrazi[r];
      double t = 0;
      for (std::size_t i = r; i < m; ++i) t += u[i - r] * s[i];
      for (std::size_t i = r; i < m; ++i) s[i] -= 2 * t * u[i - r];
    }
    const std::size_t r = odrazi.size();
    if (r >= m) continue;
    double duljinaOstatka = 0;
    for (std::size_t i = r; i < m; ++i) duljinaOstatka += s[i] * s[i];
    duljinaOstatka = std::sqrt(duljinaOstatka);
    if (!(duljinaOstatka > ZANEMARIVO * duljina)) continue;
    const double alfa = s[r] > 0 ? -duljinaOstatka : duljinaOstatka;
    std::vector<double>& u =
        odrazi.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(r), s.end());
    u[0] -= alfa;
    double nu = 0;
    for (double x : u) nu += x * x;
    nu = std::sqrt(nu);
    for (double& x : u) x /= nu;
    // The reflection takes the column's remainder to (alfa, 0, ..., 0).
    s[r] = alfa;
    stupci.push_back(j);
    dijagonala.push_back(alfa);
  }
  for (std::size_t r = 0; r < odrazi.size(); ++r) {
    const std::vector<double>& u = odrazi[r];
    double t = 0;
    for (std::size_t i = r; i < m; ++i) t += u[i - r] * b[i];
    for (std::size_t i = r; i < m; ++i) b[i] -= 2 * t * u[i - r];
  }
  ostatak = 0;
  for (std::size_t i = odrazi.size(); i < m; ++i) ostatak += b[i] * b[i];
  // Back substitution over the kept columns: row r of R holds column
  // stupci[q]'s entry r for q >= r.
  for (std::size_t r = odrazi.size(); r-- > 0;) {
    double t = b[r];
    for (std::size_t q = r + 1; q < stupci.size(); ++q) t -= a[stupci[q]][r] * c[stupci[q]];
    c[stupci[r]] = t / dijagonala[r];
    if (!std::isfinite(c[stupci[r]])) return false;
  }
  return std::isfinite(ostatak);
}

// Once the fit is the derivative to rounding, the terms it needs and no
// more: each coefficient, the smallest share first, is dropped (to 0) where
// the others alone still fit to the rounding level. Terms that only fit the
// quotients' noise go, and the factors left are the true ones to rounding,
// which the report can then write as the numbers they are.
void bezSuvisnih(const std::vector<std::vector<double>>& a, const std::vector<double>& b,
                 std::vector<double>& c) {
  const std::size_t p = a.size();
  std::vector<std::pair<double, std::size_t>> udjeli;
  for (std::size_t j = 0; j < p; ++j) {
    double d = 0;
    for (double x : a[j]) d += x * x;
    udjeli.push_back({std::fabs(c[j]) * std::sqrt(d), j});
  }
  std::sort(udjeli.begin(), udjeli.end());
  std::vector<char> uzeti(p, 1);
  std::vector<double> novi;
  for (const auto& [udio, j] : udjeli) {
    uzeti[j] = 0;
    double ostatak = 0;
    if (najmanjiKvadrati(a, b, uzeti, novi, ostatak) && ostatak <= PragSrednjih)
      c = novi;
    else
      uzeti[j] = 1;
  }
}

// Every value of the written-in tree at the 3n points, from its terms': the
// skeleton of sums and differences above the terms as the tree has it, each
// term multiplied by its factor, c0 added on the left at the root.
void vrijednostiKostura(const Cvor* c, const std::vector<double>& koef, const VrijednostiClanova& w,
                        std::size_t& j, std::vector<double>& izlaz, int dubina,
                        std::vector<std::vector<double>>& spremnici) {
  const std::size_t n3 = izlaz.size();
  if (!jeZbroj(c) && !jeRazlika(c)) {
    const double f = koef[j + 1];
    const std::vector<double>& v = w.v[j];
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::umnozak(f, v[p]);
    ++j;
    return;
  }
  // The left operand's values, in the buffer of this depth: a node's right
  // operand, evaluated after it, uses only deeper ones. Sums and differences
  // over at most NAJVISE_CLANOVA terms lie fewer levels deep than that.
  std::vector<double>& lijevo = spremnici[static_cast<std::size_t>(dubina)];
  lijevo.resize(n3);
  vrijednostiKostura(c->djeca[0], koef, w, j, lijevo, dubina + 1, spremnici);
  vrijednostiKostura(c->djeca[1], koef, w, j, izlaz, dubina + 1, spremnici);
  if (jeZbroj(c))
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::zbroj(lijevo[p], izlaz[p]);
  else
    for (std::size_t p = 0; p < n3; ++p) izlaz[p] = racun::razlika(lijevo[p], izlaz[p]);
}

// The points of uzorak that the sample has.
std::size_t tocakaUzorka() {
  std::size_t n = 0;
  for (const Tocka& t : uzorak) n += t.greska == 0;
  return n;
}

bool imaOperaciju(const char* naziv) {
  for (const VrstaCvora& v : operatori)
    if (v.naziv == naziv && v.brojOperanada == 2) return true;
  return false;
}

// The fit's columns and right side over the points that take part: c0's
// column of ones, then each term's means (over the denominator, for a
// quotient), then c''s.
void napuniStupce(const ClanoviStabla& k, const VrijednostiClanova& w,
                  std::vector<std::vector<double>>& stupci, std::vector<double>& desno) {
  const std::size_t n = uzorak.size();
  const std::size_t broj = k.clanovi.size();
  const std::size_t stupaca = broj + 1 + (k.nazivnik ? 1 : 0);
  static std::vector<double> red;
  stupci.resize(stupaca);
  for (std::vector<double>& s : stupci) s.clear();
  desno.clear();
  red.resize(stupaca - 1);
  // For a quotient, term j's value at node p over the denominator; c''s
  // column, j = broj, is 1 over it.
  const std::vector<double>& d = w.nazivnik();
  auto clan = [&](std::size_t j, std::size_t p) { return (j < broj ? w.v[j][p] : 1.0) / d[p]; };
  ZaSvakiKorak(n, [&](std::size_t i, auto gusti) {
    if (uzorak[i].greska != 0 || GreskaKoraka(i, n, gusti, w.greske.data())) return;
    bool konacno = std::isfinite(uzorak[i].y);
    // The plain sums apart: the step of such a search costs what it did.
    if (k.nazivnik) {
      for (std::size_t j = 0; j + 1 < stupaca && konacno; ++j) {
        red[j] = SrednjaKoraka(i, n, gusti, [&](std::size_t p) { return clan(j, p); });
        konacno = std::isfinite(red[j]);
      }
    } else {
      for (std::size_t j = 0; j < broj && konacno; ++j) {
        const std::vector<double>& v = w.v[j];
        red[j] = SrednjaKoraka(i, n, gusti, [&](std::size_t p) { return v[p]; });
        konacno = std::isfinite(red[j]);
      }
    }
    if (!konacno) return;
    stupci[0].push_back(1.0);
    for (std::size_t j = 0; j + 1 < stupaca; ++j) stupci[j + 1].push_back(red[j]);
    desno.push_back(uzorak[i].y);
  });
}

bool koeficijentiIVrijednosti(const ClanoviStabla& k, VrijednostiClanova& w,
                              std::vector<double>& koef) {
  // The coefficients are written in with + and *: without them, none.
  if (!ImaCvorova() || !imaOperaciju("+") || !imaOperaciju("*")) return false;
  if (!izracunajClanove(k, w)) return false;
  const std::size_t broj = k.clanovi.size();
  const std::size_t stupaca = broj + 1 + (k.nazivnik ? 1 : 0);
  static std::vector<std::vector<double>> stupci;
  static std::vector<double> desno, c;
  static std::vector<char> sviStupci;
  sviStupci.assign(stupaca, 1);
  double ostatak = 0;
  if (k.nazivnik) uzmiNazivnik(w, false);
  napuniStupce(k, w, stupci, desno);
  bool prilagoden =
      desno.size() >= stupaca && najmanjiKvadrati(stupci, desno, sviStupci, c, ostatak);
  if (k.nazivnik && imaOperaciju("^")) {
    // A quotient's derivative is over the square of its denominator: where
    // the search bred the denominator of f, the fit over its square is the
    // derivative's. It is taken where it fits more points, or as many better.
    static std::vector<double> c2;
    const std::size_t tocaka = prilagoden ? desno.size() : 0;
    uzmiNazivnik(w, true);
    napuniStupce(k, w, stupci, desno);
    double ostatak2 = 0;
    const bool prilagoden2 =
        desno.size() >= stupaca && najmanjiKvadrati(stupci, desno, sviStupci, c2, ostatak2);
    if (prilagoden2 && (desno.size() > tocaka || (desno.size() == tocaka && ostatak2 < ostatak))) {
      prilagoden = true;
      ostatak = ostatak2;
      c.swap(c2);
    } else {
      uzmiNazivnik(w, false);
      // The columns over the denominator as bred again, where they are needed.
      if (prilagoden && ostatak <= PragSrednjih) napuniStupce(k, w, stupci, desno);
    }
  }
  koef.assign(stupaca, 0.0);
  for (std::size_t j = 0; j < broj; ++j) koef[j + 1] = k.predznaci[j];
  if (prilagoden) {
    // Every point counts in the fit (none fails), so the score is the fit's.
    if (ostatak <= PragSrednjih && desno.size() == tocakaUzorka()) bezSuvisnih(stupci, desno, c);
    koef[0] = c[0];
    if (k.nazivnik) koef.back() = c.back();
    for (std::size_t j = 0; j < broj; ++j) koef[j + 1] = k.predznaci[j] < 0 ? -c[j + 1] : c[j + 1];
  }
  return true;
}

// The constants written into trees: made as their texts first come, never moved.
PrimljeneKonstante& upisaneKonstante() {
  static PrimljeneKonstante k;
  return k;
}

// The text of a coefficient that reads back to its every bit, in digits and
// a point only, as every constant of a tree is written: the shortest such.
std::string tekst(double c) {
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, c, std::chars_format::fixed);
  return std::string(b, r.ptr);
}

Cvor* konstanta(double c) {
  Cvor* n = new Cvor();
  n->vrsta = upisaneKonstante().vrsta(tekst(c));
  return n;
}

Cvor* operacija(const char* naziv, Cvor* a, Cvor* b) {
  for (VrstaCvora& v : operatori)
    if (v.naziv == naziv && v.brojOperanada == 2) {
      Cvor* n = new Cvor();
      n->vrsta = &v;
      n->djeca = {a, b};
      return n;
    }
  return nullptr;
}

Cvor* upisi(const Cvor* c, const std::vector<double>& koef, std::size_t& j, bool cijeloStablo) {
  if (cijeloStablo || (!jeZbroj(c) && !jeRazlika(c))) {
    Cvor* f = konstanta(koef[++j]);
    Cvor* t = new Cvor(c);
    Cvor* n = operacija("*", f, t);
    if (!n) {
      delete f;
      return t;
    }
    return n;
  }
  Cvor* n = new Cvor();
  n->vrsta = c->vrsta;
  n->djeca = {upisi(c->djeca[0], koef, j, false), upisi(c->djeca[1], koef, j, false)};
  return n;
}

// The nodes LinearnoStablo adds to the tree: each term's factor and its *,
// c0 and its +, and for a quotient c' and its + and, over the square, ^ 2.
std::size_t dodanihCvorova(const ClanoviStabla& k, bool kvadrat) {
  return 2 * k.clanovi.size() + 2 + (k.nazivnik ? 2 : 0) + (k.nazivnik && kvadrat ? 2 : 0);
}

}  // namespace

ClanoviStabla Clanovi(const Cvor* korijen, const VrstaPretrage& vrsta) {
  ClanoviStabla k;
  k.kostur = korijen;
  if (vrsta.kvocijentUKorijenu() && korijen->djeca.size() == 2 && korijen->vrsta->naziv == "/" &&
      imaOperaciju("/")) {
    k.kostur = korijen->djeca[0];
    k.nazivnik = korijen->djeca[1];
  }
  skupi(k.kostur, 1, k);
  if (k.clanovi.size() > NAJVISE_CLANOVA) {
    k.clanovi.assign(1, k.kostur);
    k.predznaci.assign(1, 1);
    k.cijeloStablo = true;
  } else {
    k.cijeloStablo = k.clanovi.size() == 1;
  }
  return k;
}

bool Koeficijenti(Cvor* korijen, const VrstaPretrage& vrsta, std::vector<double>& koeficijenti) {
  VrijednostiClanova w;
  return koeficijentiIVrijednosti(Clanovi(korijen, vrsta), w, koeficijenti);
}

double DobrotaLinearnog(Cvor* korijen, const VrstaPretrage& vrsta, std::size_t* dodanih) {
  const ClanoviStabla k = Clanovi(korijen, vrsta);
  static VrijednostiClanova w;
  static std::vector<double> koef, vrijednosti;
  static std::vector<std::vector<double>> spremnici;
  const bool prilagoden = koeficijentiIVrijednosti(k, w, koef);
  if (dodanih) *dodanih = dodanihCvorova(k, prilagoden && w.kvadrat);
  if (!prilagoden) return DobrotaSrednjihStabla(korijen);
  vrijednosti.resize(uzorakSrednjih.size());
  std::size_t j = 0;
  if (k.cijeloStablo) {
    for (std::size_t p = 0; p < vrijednosti.size(); ++p)
      vrijednosti[p] = racun::umnozak(koef[1], w.v[0][p]);
  } else {
    spremnici.resize(NAJVISE_CLANOVA);
    vrijednostiKostura(k.kostur, koef, w, j, vrijednosti, 0, spremnici);
  }
  if (k.nazivnik) {
    const double crtica = koef.back();
    const std::vector<double>& d = w.nazivnik();
    for (std::size_t p = 0; p < vrijednosti.size(); ++p) {
      int greska = 0;
      vrijednosti[p] = racun::kolicnik(racun::zbroj(crtica, vrijednosti[p]), d[p], greska);
    }
  }
  for (double& v : vrijednosti) v = racun::zbroj(koef[0], v);
  return ZbrojKazniSrednjih(uzorak, vrijednosti.data(), w.greske.data());
}

Cvor* LinearnoStablo(Cvor* korijen, const VrstaPretrage& vrsta) {
  const ClanoviStabla k = Clanovi(korijen, vrsta);
  VrijednostiClanova w;
  std::vector<double> koef;
  if (!koeficijentiIVrijednosti(k, w, koef)) return new Cvor(korijen);
  std::size_t j = 0;
  Cvor* kostur = upisi(k.kostur, koef, j, k.cijeloStablo);
  if (k.nazivnik) {
    Cvor* d = new Cvor(k.nazivnik);
    if (w.kvadrat) d = operacija("^", d, konstanta(2.0));
    kostur = operacija("/", operacija("+", konstanta(koef.back()), kostur), d);
  }
  return operacija("+", konstanta(koef[0]), kostur);
}

std::size_t CvorovaLinearnog(const Cvor* korijen, const VrstaPretrage& vrsta) {
  const ClanoviStabla k = Clanovi(korijen, vrsta);
  // Whether the denominator is squared is the fit's choice.
  VrijednostiClanova w;
  std::vector<double> koef;
  const bool kvadrat = k.nazivnik && koeficijentiIVrijednosti(k, w, koef) && w.kvadrat;
  return korijen->velicina + dodanihCvorova(k, kvadrat);
}
