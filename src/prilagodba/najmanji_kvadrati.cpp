#include "prilagodba/najmanji_kvadrati.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

namespace {

// Convergence: a step this small relative to the parameters, or a gradient
// this small, ends the method before the budget does.
constexpr double TOLERANCIJA_KORAKA = 1e-12;
constexpr double TOLERANCIJA_GRADIJENTA = 1e-12;
// Iterations bound the method besides the budget; each costs at least one call.
constexpr int MAKS_ITERACIJA = 10000;

struct Poziv {
  Poziv(const FunkcijaReziduala& f, const std::function<bool()>& prekid, long budzet,
        std::size_t parametara, std::size_t reziduala)
      : f(&f), prekid(&prekid), budzet(budzet), p(parametara), r(reziduala) {}

  const FunkcijaReziduala* f;
  const std::function<bool()>* prekid;
  long budzet;
  long evaluacija = 0;
  bool prekinuto = false;
  std::vector<double> p, r;
};

// GSL's side of a call: counts it against the budget. A call refused (budget
// spent, interrupt) fails, and GSL hands the failure straight back out of
// the iteration in progress.
int reziduali(const gsl_vector* x, void* podaci, gsl_vector* r) {
  Poziv& poziv = *static_cast<Poziv*>(podaci);
  if (poziv.evaluacija >= poziv.budzet) return GSL_EMAXITER;
  if ((*poziv.prekid)()) {
    poziv.prekinuto = true;
    return GSL_EMAXITER;
  }
  ++poziv.evaluacija;
  for (std::size_t i = 0; i < poziv.p.size(); ++i) poziv.p[i] = gsl_vector_get(x, i);
  (*poziv.f)(poziv.p, poziv.r);
  for (std::size_t i = 0; i < poziv.r.size(); ++i) gsl_vector_set(r, i, poziv.r[i]);
  return GSL_SUCCESS;
}

std::vector<double> polozaj(const gsl_multifit_nlinear_workspace* w) {
  const gsl_vector* x = gsl_multifit_nlinear_position(w);
  std::vector<double> p(x->size);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = gsl_vector_get(x, i);
  return p;
}

}  // namespace

IshodPrilagodbe Prilagodi(const std::vector<double>& pocetni, std::size_t reziduala,
                          const FunkcijaReziduala& f, long budzet,
                          const std::function<bool()>& prekid) {
  IshodPrilagodbe ishod;
  ishod.parametri = pocetni;
  const std::size_t n = pocetni.size();
  if (n == 0 || reziduala < n) return ishod;
  // GSL's default handler aborts the program; its errors come back as
  // status codes instead.
  gsl_set_error_handler_off();

  gsl_multifit_nlinear_parameters postavke = gsl_multifit_nlinear_default_parameters();
  postavke.trs = gsl_multifit_nlinear_trs_lm;
  gsl_multifit_nlinear_workspace* w =
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &postavke, reziduala, n);
  if (!w) return ishod;

  Poziv poziv(f, prekid, budzet, n, reziduala);
  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = reziduali;
  fdf.df = nullptr;  // forward differences
  fdf.fvv = nullptr;
  fdf.n = reziduala;
  fdf.p = n;
  fdf.params = &poziv;

  gsl_vector* x = gsl_vector_alloc(n);
  for (std::size_t i = 0; i < n; ++i) gsl_vector_set(x, i, pocetni[i]);
  if (gsl_multifit_nlinear_init(x, &fdf, w) == GSL_SUCCESS) {
    for (int k = 0; k < MAKS_ITERACIJA; ++k) {
      if (gsl_multifit_nlinear_iterate(w) != GSL_SUCCESS) break;
      int razlog = 0;
      if (gsl_multifit_nlinear_test(TOLERANCIJA_KORAKA, TOLERANCIJA_GRADIJENTA, 0.0, &razlog, w) ==
          GSL_SUCCESS)
        break;
    }
    ishod.parametri = polozaj(w);
  }
  ishod.evaluacija = poziv.evaluacija;
  ishod.prekinuto = poziv.prekinuto;
  gsl_vector_free(x);
  gsl_multifit_nlinear_free(w);
  return ishod;
}
