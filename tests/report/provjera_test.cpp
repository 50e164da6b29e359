#include "report/provjera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/konzola.h"
#include "podrska/podrska.h"
#include "report/dotjerivanje.h"
#include "stanje/stanje.h"

namespace {

class Provjera : public NagibarTest {};

// The derivative of x^3+x^2+x on [-1, 1] plus a term that swings between
// the search's nodes: cos(2 pi (x + 1) / h) less its three-point mean over
// a step, the same on every step. Its means over the search's steps are the
// derivative's to rounding; over steps half a step off they are not.
std::string sNjihanjem() {
  const double pi = std::acos(-1.0);
  const double h = 0.02;
  const double s = std::sqrt(0.6) / 2;
  const double srednja = -(10 * std::cos(2 * pi * s) + 8) / 18;
  return formatiraj("3*x^2+2*x+1+0.1*(cos(%.17g*(x+1))-(%.17g))", 2 * pi / h, srednja);
}

// What the search's sample cannot tell, the check sample does: a formula
// that swings between the nodes is at the level on the one and far off on
// the other. The true derivative and an honest approximation score alike on
// both, on smooth, steep and unbounded f.
TEST_F(Provjera, TheCheckSampleRejectsWhatTheSearchsNodesCannotSee) {
  uzorakOd("x^3+x^2+x", -1, 1);
  ASSERT_FALSE(uzorakProvjere.koraci.empty());
  EXPECT_EQ(uzorakProvjere.koraci.size(), uzorak.size() - 1);
  const std::string njihanje = sNjihanjem();
  const Kazne k = KazneTeksta(njihanje);
  ASSERT_LE(k.srednje, PragSrednjih) << njihanje;
  EXPECT_GT(SrednjeProvjere(njihanje), 1e3 * uzorakProvjere.prag);
  EXPECT_FALSE(SlazeSProvjerom(njihanje, k.srednje));
  const std::string blizu = "3*x^2+2*x+1+1e-6*x";
  EXPECT_TRUE(SlazeSProvjerom(blizu, KazneTeksta(blizu).srednje));

  const struct {
    const char* f;
    double donja, gornja;
    const char* derivacija;
  } slucajevi[] = {
      {"x^3+x^2+x", -1, 1, "3*x^2+2*x+1"},
      {"exp(-x^2/2)", -1, 1, "-x*exp(-x^2/2)"},
      {"log(x+1)+log(x^2+1)+log(x)", 0.1, 2, "1/(x+1)+2*x/(x^2+1)+1/x"},
      {"log(x)", 1, 100, "1/x"},
      {"sqrt(x)", 0, 4, "1/(2*sqrt(x))"},
      {"x^0.4", 0, 4, "0.4*x^(-0.6)"},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    uzorakOd(s.f, s.donja, s.gornja);
    EXPECT_LE(SrednjeProvjere(s.derivacija), uzorakProvjere.prag / 10);
    EXPECT_TRUE(SlazeSProvjerom(s.derivacija, KazneTeksta(s.derivacija).srednje));
  }
}

// A tuned formula worse than the search's by the described Kazna stands in
// for it only where the check sample confirms the gain.
TEST_F(Provjera, ATunedFormulaWorseByKaznaNeedsTheCheckSamplesWord) {
  uzorakOd("x^3+x^2+x", -1, 1);
  // Off the derivative by h^2 f''' / 24, the described Kazna's own error:
  // lower by it than the derivative, higher by interval means.
  const std::string priblizna = "3*x^2+2*x+1.0001";
  const std::string derivacija = "3*x^2+2*x+1";
  const std::string njihanje = sNjihanjem();
  const Kazne p = KazneTeksta(priblizna), d = KazneTeksta(derivacija), n = KazneTeksta(njihanje);
  ASSERT_LT(p.kazna, d.kazna);
  ASSERT_LT(p.kazna, n.kazna);
  EXPECT_TRUE(PosteniDobitak(priblizna, p.kazna, derivacija, d.kazna, d.srednje));
  EXPECT_FALSE(PosteniDobitak(priblizna, p.kazna, njihanje, n.kazna, n.srednje));
  EXPECT_TRUE(PosteniDobitak(njihanje, n.kazna, priblizna, p.kazna, p.srednje));

  // A search's result on sqrt(x) over [0, 4] and its tuning: 5% better on
  // the check sample, 323 times worse by Kazna.
  uzorakOd("sqrt(x)", 0, 4);
  const std::string izvorni =
      "(x/(-0.506461+cos(0.711543/(cos(-0.00406004*exp(sin(-1008+64.2281*x))/(0.260769+x^2))*"
      "cos(-1.53188*exp(sin(0.778321/(x^2)^x))/(98.3895+1/x^2))))))^(0.636316*sin(-1.66101-cos("
      "exp(-2*x-10.6533*x^2-exp(sin(-x*(64.2281+x)))-exp(sin(0.652794/x^2))+cos(x)))+exp(-0.853694/"
      "cos(-sin(cos(x))/(-15.694+x)))))";
  const std::string dotjerani =
      "(x/(-0.50658403642009+cos(0.71228963310325/"
      "(cos(-0.0047692643237789*exp(sin(-1009.7287451566+"
      "64.283423725199*x))/(0.20821180118177+x^2))*cos(-1.9357118465082*exp(sin(0.81147177111314/"
      "(x^2)^x))/(123.91303242464+1/x^2))))))^(0.63581378783791*sin(-1.6614087257108-cos(exp(-2*x-"
      "11.944807159466*x^2-exp(sin(-x*(63.992429705865+x)))-exp(sin(0.65279422918859/x^2))+cos(x)))"
      "+exp(-0.85512441730096/cos(-sin(cos(x))/(-12.446112217714+x)))))";
  const Kazne i = KazneTeksta(izvorni), t = KazneTeksta(dotjerani);
  ASSERT_GT(t.kazna, 100 * i.kazna);
  ASSERT_LT(SrednjeProvjere(dotjerani), SrednjeProvjere(izvorni));
  EXPECT_FALSE(PosteniDobitak(izvorni, i.kazna, dotjerani, t.kazna, t.srednje));
  EXPECT_TRUE(PosteniDobitak(dotjerani, t.kazna, izvorni, i.kazna, i.srednje));
}

}  // namespace
