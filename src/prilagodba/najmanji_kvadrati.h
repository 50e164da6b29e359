#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Fills `r` (one entry per residual) with the residuals at the parameters `p`.
using FunkcijaReziduala = std::function<void(const std::vector<double>& p, std::vector<double>& r)>;

struct IshodPrilagodbe {
  std::vector<double> parametri;  // the last point the method accepted
  long evaluacija = 0;            // calls of the residual function made
  bool prekinuto = false;         // stopped because `prekid` said so
};

// Least squares by Levenberg-Marquardt in a trust region, from `pocetni`,
// with a Jacobian of forward differences (one evaluation per parameter).
// Bounded by a budget, not a clock: at most `budzet` calls of `f`, and
// `prekid` is asked before each, so that an interrupt ends it after the
// call in progress. Needs `reziduala` >= the number of parameters > 0;
// otherwise, or when the method cannot start, `pocetni` comes back as it is.
// `f` must give finite residuals.
IshodPrilagodbe Prilagodi(const std::vector<double>& pocetni, std::size_t reziduala,
                          const FunkcijaReziduala& f, long budzet,
                          const std::function<bool()>& prekid);
