#include "ocjena/normalne.h"

#include <bit>
#include <cmath>

namespace {

// Columns and products kept, each in a place of its own by a hash of what it
// is of; a newcomer takes the place over.
constexpr std::size_t STUPACA = std::size_t{1} << 12;
constexpr std::size_t UMNOZAKA = std::size_t{1} << 15;

// A column whose part left after the earlier ones, squared, is below this
// share of its squared length adds nothing: the normal equations square
// what Householder reflections see, and their rounding lies near 1e-16.
constexpr double ZANEMARIVO_KVADRAT = 1e-12;
// A fit whose residual from the system alone is above this share of y'y
// is taken as it is; nearer, it is corrected by the residual.
constexpr double DALEKO = 1e-8;

std::uint64_t mijesaj(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

bool isti(const Tocka& a, const Tocka& b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         a.greska == b.greska;
}

}  // namespace

void NormalneJednadzbe::uzorakFita(const std::vector<Tocka>& uzorak) {
  ++fit;
  bool isto = uzorak.size() == uzorakStupaca.size() && !stupci.empty();
  for (std::size_t i = 0; isto && i < uzorak.size(); ++i) isto = isti(uzorak[i], uzorakStupaca[i]);
  if (isto) return;
  uzorakStupaca = uzorak;
  n = uzorak.size();
  redovi.clear();
  y.clear();
  zbrojY = 0;
  kvadratY = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (uzorak[i].greska == 0 && std::isfinite(uzorak[i].y)) {
      redovi.push_back(i);
      y.push_back(uzorak[i].y);
      zbrojY += uzorak[i].y;
      kvadratY += uzorak[i].y * uzorak[i].y;
    }
  stupci.assign(STUPACA, Stupac());
  umnosci.assign(UMNOZAKA, Umnozak());
}

std::size_t NormalneJednadzbe::mjesto(const Kljuc& k) const {
  return mijesaj(k.clan * 0x9e3779b97f4a7c15ULL ^ mijesaj(k.nazivnik * 2 + (k.kvadrat ? 1 : 0))) &
         (STUPACA - 1);
}

void NormalneJednadzbe::zbrojiStupac(Stupac& s) const {
  s.m.resize(redovi.size());
  s.zbroj = 0;
  s.sQuocijentima = 0;
  for (std::size_t q = 0; q < redovi.size(); ++q) {
    const double m = svi[redovi[q]];
    s.m[q] = m;
    s.zbroj += m;
    s.sQuocijentima += m * y[q];
  }
}

double NormalneJednadzbe::umnozak(const Stupac& a, const Stupac& b) {
  const std::uint64_t x = a.broj < b.broj ? a.broj : b.broj;
  const std::uint64_t z = a.broj < b.broj ? b.broj : a.broj;
  Umnozak& u = umnosci[mijesaj(x * 0x9e3779b97f4a7c15ULL + z) & (UMNOZAKA - 1)];
  if (u.a == x && u.b == z) return u.v;
  // The same order whichever column comes first: the product is one number.
  const Stupac& p = a.broj < b.broj ? a : b;
  const Stupac& d = a.broj < b.broj ? b : a;
  double t = 0;
  const double* a1 = p.m.data();
  const double* b1 = d.m.data();
  for (std::size_t q = 0; q < redovi.size(); ++q) t += a1[q] * b1[q];
  u = {x, z, t};
  return t;
}

bool NormalneJednadzbe::rijesi(const int* indeksi, std::size_t broj, std::vector<double>& c,
                               double& ostatak) {
  const std::size_t p = broj + 1;
  const std::size_t m = redovi.size();
  c.assign(p, 0.0);
  ostatak = 0;
  if (m < p) return false;
  uzeti.assign(p, nullptr);
  for (std::size_t j = 0; j < broj; ++j)
    uzeti[j + 1] = &stupci[static_cast<std::size_t>(indeksi[j])];
  // The system: column 0 is c0's, of ones.
  g.assign(p * p, 0.0);
  h.assign(p, 0.0);
  g[0] = static_cast<double>(m);
  h[0] = zbrojY;
  for (std::size_t j = 1; j < p; ++j) {
    g[j] = g[j * p] = uzeti[j]->zbroj;
    h[j] = uzeti[j]->sQuocijentima;
    for (std::size_t k = 1; k <= j; ++k)
      g[j * p + k] = g[k * p + j] = umnozak(*uzeti[j], *uzeti[k]);
  }
  // Cholesky, column by column in order, leaving out those that add nothing.
  l.assign(p * p, 0.0);
  kojiUzeti.clear();
  for (std::size_t j = 0; j < p; ++j) {
    double d = g[j * p + j];
    for (std::size_t k : kojiUzeti) {
      double t = g[j * p + k];
      for (std::size_t q : kojiUzeti) {
        if (q == k) break;
        t -= l[j * p + q] * l[k * p + q];
      }
      l[j * p + k] = t / l[k * p + k];
      d -= l[j * p + k] * l[j * p + k];
    }
    if (!(d > ZANEMARIVO_KVADRAT * g[j * p + j])) continue;
    l[j * p + j] = std::sqrt(d);
    kojiUzeti.push_back(j);
  }
  // L L^T x = v over the kept columns, in place.
  auto rijesiSustav = [&](std::vector<double>& v) {
    for (std::size_t a = 0; a < kojiUzeti.size(); ++a) {
      const std::size_t k = kojiUzeti[a];
      double t = v[k];
      for (std::size_t b = 0; b < a; ++b) t -= l[k * p + kojiUzeti[b]] * v[kojiUzeti[b]];
      v[k] = t / l[k * p + k];
    }
    for (std::size_t a = kojiUzeti.size(); a-- > 0;) {
      const std::size_t k = kojiUzeti[a];
      double t = v[k];
      for (std::size_t b = a + 1; b < kojiUzeti.size(); ++b)
        t -= l[kojiUzeti[b] * p + k] * v[kojiUzeti[b]];
      v[k] = t / l[k * p + k];
    }
  };
  auto ostaci = [&]() {
    r.resize(m);
    for (std::size_t q = 0; q < m; ++q) r[q] = y[q] - c[0];
    for (std::size_t j = 1; j < p; ++j) {
      if (c[j] == 0) continue;
      const double cj = c[j];
      const double* s = uzeti[j]->m.data();
      for (std::size_t q = 0; q < m; ++q) r[q] -= cj * s[q];
    }
  };
  for (std::size_t k : kojiUzeti) c[k] = h[k];
  rijesiSustav(c);
  // The residual from the system alone, y'y - c'h, is good to about
  // eps * y'y: far above that, it is the fit's, and c is good to more digits
  // than the score shows.
  double procjena = kvadratY;
  for (std::size_t k : kojiUzeti) procjena -= c[k] * h[k];
  if (procjena > DALEKO * kvadratY) {
    ostatak = procjena;
    for (double x : c)
      if (!std::isfinite(x)) return false;
    return std::isfinite(ostatak);
  }
  // One correction by the residual: what the squared system loses of c.
  ostaci();
  delta.assign(p, 0.0);
  for (std::size_t k : kojiUzeti) {
    double t = 0;
    if (k == 0)
      for (std::size_t q = 0; q < m; ++q) t += r[q];
    else
      for (std::size_t q = 0; q < m; ++q) t += uzeti[k]->m[q] * r[q];
    delta[k] = t;
  }
  rijesiSustav(delta);
  for (std::size_t k : kojiUzeti) c[k] += delta[k];
  ostaci();
  for (double x : r) ostatak += x * x;
  for (double x : c)
    if (!std::isfinite(x)) return false;
  return std::isfinite(ostatak);
}
