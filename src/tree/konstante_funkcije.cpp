/*
 * Scans a formula's text for numerals and derives from them two lists, constants with their
 * companions and factors with their products. Both lists start from the same scan, so a constant
 * given by name, as pi, adds nothing to either.
 */
#include "tree/konstante_funkcije.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool znakImena(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Needs i < t.size(). In log10 neither digit starts a number.
bool pocetakBroja(std::string_view t, std::size_t i) {
  if (i > 0 && znakImena(t[i - 1])) return false;  // a digit within a name, as log10
  if (std::isdigit(static_cast<unsigned char>(t[i]))) return true;
  return t[i] == '.' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1]));
}

// The numbers of f's text that are finite and not whole, in its order.
std::vector<double> necijeli(std::string_view tekstFunkcije) {
  std::vector<double> c;
  // strtod needs a terminated string, which a view does not promise.
  const std::string t(tekstFunkcije);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!pocetakBroja(t, i)) continue;
    char* kraj = nullptr;
    const double v = std::strtod(t.c_str() + i, &kraj);
    const std::size_t procitano = static_cast<std::size_t>(kraj - (t.c_str() + i));
    if (procitano == 0) continue;
    // The loop's own ++i takes the last step, so the 3 of 0.3 is not read again as a number.
    i += procitano - 1;
    if (std::isfinite(v) && v != std::round(v)) c.push_back(v);
  }
  return c;
}

}  // namespace

std::string TekstKonstante(double c) {
  // The longest finite result has 327 characters: a sign, "0." and 324 decimals.
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, c, std::chars_format::fixed);
  return std::string(b, r.ptr);
}

std::vector<std::string> KonstanteFunkcije(std::string_view tekstFunkcije) {
  std::vector<std::string> k;
  for (double c : necijeli(tekstFunkcije)) {
    // For 2.5 this keeps 2.5, -2.5 and 1.5; 5 is whole and drops out.
    for (double d : {c, -c, c - 1, 2 * c}) {
      if (!std::isfinite(d) || d == std::round(d)) continue;
      std::string s = TekstKonstante(d);
      if (std::find(k.begin(), k.end(), s) == k.end()) k.push_back(std::move(s));
    }
  }
  return k;
}

std::vector<CinilacFunkcije> CinioceFunkcije(std::string_view tekstFunkcije) {
  std::vector<double> c;
  for (double v : necijeli(tekstFunkcije))
    if (std::find(c.begin(), c.end(), std::fabs(v)) == c.end()) c.push_back(std::fabs(v));
  std::vector<CinilacFunkcije> k;
  for (double v : c) k.push_back({TekstKonstante(v), v});
  // Starting j at i gives squares and no mirrored pair: two constants make 2 + 3 factors.
  for (std::size_t i = 0; i < c.size(); ++i)
    for (std::size_t j = i; j < c.size(); ++j) {
      const double v = c[i] * c[j];
      // Drops products that overflow or underflow to zero; whole ones stay, as 2.5*0.4.
      if (std::isfinite(v) && v != 0)
        k.push_back({TekstKonstante(c[i]) + "*" + TekstKonstante(c[j]), v});
    }
  return k;
}
