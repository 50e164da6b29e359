/*
 * Decides by numbers whether a formula equals the exact derivative of f. Construction lays out the
 * points, differentiates f once and sets the scale of the tolerance; jednako then evaluates a text
 * against those stored values. JednakostOvogUlaza keeps one such object for as long as the problem
 * stays the same.
 */
#include "report/jednakost.h"

#include <algorithm>
#include <cmath>

#include "algebra/sazimanje.h"
#include "evaluator/evaluator.h"
#include "platform/konzola.h"
#include "stanje/stanje.h"

bool JednakaOcjena(const std::string& ocjena) {
  return ocjena == JEDNAKO || ocjena == JEDNAKO_NUMERICKI;
}

JednakostBrojevima::JednakostBrojevima() {
  // Midpoints of equal parts, so that neither bound is taken: a derivative
  // is often singular at one (sqrt(x) at 0).
  const double h = (GornjaGranica - DonjaGranica) / static_cast<double>(TOCAKA_JEDNAKOSTI);
  for (std::size_t i = 0; i < TOCAKA_JEDNAKOSTI; ++i)
    xs.push_back(DonjaGranica + (static_cast<double>(i) + 0.5) * h);
  // An empty, reversed or NaN interval leaves derivacija unset, and jednako then answers false.
  if (!(h > 0)) return;
  derivacija = VrijednostiDerivacije(TekstFunkcije, xs);
  if (!derivacija) return;
  double zbroj = 0;
  std::size_t konacnih = 0;
  for (double d : *derivacija)
    if (std::isfinite(d)) {
      zbroj += d * d;
      ++konacnih;
    }
  // Without a finite value jednako would skip every point and accept any text that parses.
  if (konacnih == 0)
    derivacija.reset();
  else
    skala = std::sqrt(zbroj / static_cast<double>(konacnih));
}

bool JednakostBrojevima::jednako(const std::string& tekst) const {
  if (!derivacija) return false;
  Evaluator e;
  if (e.Parse(tekst) != -1) return false;
  std::vector<double> v(xs.size());
  std::vector<int> greske(xs.size());
  e.EvalSve(xs.data(), xs.size(), v.data(), greske.data());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double d = (*derivacija)[i];
    if (!std::isfinite(d)) continue;
    if (greske[i] != 0 || !std::isfinite(v[i])) return false;
    // Where the derivative is 0, skala 2 still allows a distance of about 2e-12.
    const double dopusteno =
        TOLERANCIJA_JEDNAKOSTI * std::max({std::fabs(d), std::fabs(v[i]), skala});
    if (!(std::fabs(v[i] - d) <= dopusteno)) return false;
  }
  return true;
}

const JednakostBrojevima& JednakostOvogUlaza() {
  static std::optional<JednakostBrojevima> brojevi;
  static std::string za;
  // %a writes the bounds exactly, so a change in a bound's last bit also renews the comparison.
  const std::string ulaz = formatiraj("%a %a ", DonjaGranica, GornjaGranica) + TekstFunkcije;
  if (!brojevi || za != ulaz) {
    brojevi.emplace();
    za = ulaz;
  }
  return *brojevi;
}
