#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the comparison with the exact derivative says of a formula that
// equals it: by algebra (their difference simplifies to zero), or by the
// numbers alone (JednakostBrojevima, at the rounding level).
inline constexpr const char* JEDNAKO = " (jednako)";
inline constexpr const char* JEDNAKO_NUMERICKI = " (jednako, numericki)";

// Whether a verdict says the formula equals the exact derivative.
bool JednakaOcjena(const std::string& ocjena);

// Points over [DonjaGranica, GornjaGranica] at which a formula is compared
// with the exact derivative of f by numbers.
inline constexpr std::size_t TOCAKA_JEDNAKOSTI = 1000;
// How far a value may lie from the derivative's and still agree: this
// share of the larger of the two magnitudes there and of the derivative's
// root mean square over the interval, which covers the cancellation of
// terms where the derivative crosses zero. Rounding leaves a form of the
// derivative far closer; a sum of eight terms with fitted coefficients comes
// within 1e-9 of exp(x)*(sin(x)+cos(x)) on [0, 2] without being it.
inline constexpr double TOLERANCIJA_JEDNAKOSTI = 1e-12;

// Equality with the exact derivative of f (TekstFunkcije) decided by
// numbers: f is differentiated once, at construction.
class JednakostBrojevima {
 public:
  JednakostBrojevima();
  // True when the formula's text, evaluated as the search evaluates it,
  // agrees with the derivative at every one of the TOCAKA_JEDNAKOSTI
  // points spread over the interval where the derivative is finite (at
  // least one), within the tolerance. False where f has no derivative here.
  bool jednako(const std::string& tekst) const;
  // Whether f's derivative is known here, so that jednako can say true.
  bool poznata() const { return derivacija.has_value(); }

 private:
  std::vector<double> xs;
  std::optional<std::vector<double>> derivacija;
  double skala = 0;  // the derivative's root mean square
};

// The comparison for the problem now in the state (TekstFunkcije over its
// interval), made once for it: f is differentiated again only when the
// problem changes.
const JednakostBrojevima& JednakostOvogUlaza();
