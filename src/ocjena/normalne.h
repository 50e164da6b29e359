#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stanje/tocka.h"

// The least-squares fit of a tree's terms by normal equations over columns
// kept between fits. A child shares most of its terms with its parent, and
// the values store gives each term's values an identity of its own, never
// reused: a column (a term's interval means, over a denominator or its
// square for a quotient) is computed once for those values, and so are its
// products with the quotients and with the columns it meets. A fit then
// builds the small system from what is kept, solves it by Cholesky and
// corrects it once by the residual where the fit comes near the quotients.
//
// Only columns whose every point takes part are kept (no error at any node
// of a point the sample has, a finite mean): the rows of such a fit are the
// sample's points with a finite quotient, the same for every fit.
class NormalneJednadzbe {
 public:
  // What a column comes from: the identity of the term's values (JEDINICA
  // for c''s column of ones), that of the denominator's (0 for none), and
  // whether over its square.
  struct Kljuc {
    std::uint64_t clan = 0;
    std::uint64_t nazivnik = 0;
    bool kvadrat = false;
  };
  static constexpr std::uint64_t JEDINICA = ~std::uint64_t{0};

  // Makes the kept columns those of `uzorak` (forgets them if it changed
  // since the last fit). Call before the columns of a fit: the columns asked
  // for until the next call are all kept at once.
  void uzorakFita(const std::vector<Tocka>& uzorak);
  // Forgets every kept column and product.
  void zaboravi() { stupci.clear(); }

  // The column of `kljuc`, filled by `puni(m)` where it is not kept: the
  // means at the sample's n points into m; puni returns false where a point
  // the sample has does not take part. -1 for such a column.
  template <typename Puni>
  int stupac(const Kljuc& kljuc, Puni puni) {
    // A column is looked for in a few places from its own; a new one takes
    // the first that no column of this fit holds.
    const std::size_t pocetak = mjesto(kljuc);
    std::size_t i = stupci.size();
    for (std::size_t k = 0; k < PROBA; ++k) {
      const std::size_t j = (pocetak + k) & (stupci.size() - 1);
      Stupac& s = stupci[j];
      if (s.broj != 0 && s.kljuc.clan == kljuc.clan && s.kljuc.nazivnik == kljuc.nazivnik &&
          s.kljuc.kvadrat == kljuc.kvadrat) {
        s.fit = fit;
        return s.pun ? static_cast<int>(j) : -1;
      }
      if (i == stupci.size() && s.fit != fit) i = j;
    }
    // More columns in one fit than places to try: none is kept.
    if (i == stupci.size()) return -1;
    Stupac& s = stupci[i];
    s.fit = fit;
    s.kljuc = kljuc;
    s.broj = ++brojeva;
    svi.resize(n);
    s.pun = puni(svi.data());
    if (s.pun) zbrojiStupac(s);
    return s.pun ? static_cast<int>(i) : -1;
  }

  // Least squares over the constant column and the columns `stupci` (from
  // stupac, in order): c (c0 first) and the sum of the squared residuals. A
  // column whose part left after the earlier ones is below a millionth of
  // its length adds nothing and gets 0. False with fewer rows than
  // coefficients, or a result that is not finite.
  bool rijesi(const int* stupci, std::size_t broj, std::vector<double>& c, double& ostatak);

  // The rows of every fit: the sample's points with a finite quotient.
  std::size_t redaka() const { return redovi.size(); }

 private:
  struct Stupac {
    Kljuc kljuc;
    std::uint64_t broj = 0;  // this column's own number; 0 for an empty place
    std::uint64_t fit = 0;   // the last fit that asked for it
    bool pun = false;
    double zbroj = 0;          // of the means over the rows
    double sQuocijentima = 0;  // products with the quotients over the rows
    std::vector<double> m;     // the means at the rows, in order
  };
  struct Umnozak {
    std::uint64_t a = 0, b = 0;  // the columns' numbers
    double v = 0;
  };

  std::size_t mjesto(const Kljuc& k) const;
  void zbrojiStupac(Stupac& s) const;
  double umnozak(const Stupac& a, const Stupac& b);

  std::vector<Tocka> uzorakStupaca;
  std::size_t n = 0;
  std::vector<std::size_t> redovi;  // the rows, in order
  std::vector<double> y;            // the quotients at the rows
  double zbrojY = 0, kvadratY = 0;
  std::vector<double> svi;  // a new column's means at every point
  std::vector<Stupac> stupci;
  std::vector<Umnozak> umnosci;
  std::uint64_t brojeva = 0;
  std::uint64_t fit = 0;  // fits begun
  static constexpr std::size_t PROBA = 16;
  // A fit's system, kept between fits.
  std::vector<double> g, l, h, r, delta;
  std::vector<const Stupac*> uzeti;
  std::vector<std::size_t> kojiUzeti;
};
