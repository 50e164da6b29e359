#include "evolution/krizanje.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "evolution/dubina_clanova.h"
#include "tree/odabir.h"

namespace {

// Mutation happens when the draw is at most this.
constexpr double VJEROJATNOST_MUTACIJE = 0.05;
// Draws of a subtree, under a node bound, before a crossover keeps the first
// parent and a mutation leaves the tree as it is.
constexpr int POKUSAJA_U_GRANICI = 8;

// Whether a tree of `ostatak` nodes besides the drawn subtrees stays within the bound.
bool uGranici(std::uint32_t ostatak, Cvor* const* novi, std::size_t broj, int najviseCvorova) {
  std::uint32_t n = ostatak;
  for (std::size_t i = 0; i < broj; ++i) {
    OblikStabla(novi[i]);
    n += novi[i]->velicina;
  }
  return n <= static_cast<std::uint32_t>(najviseCvorova);
}

// The subtree of `b` that takes the place of `R`, the node of the first
// parent at depth `dR` on the way `put`, where the terms are bounded rather
// than the tree: within a term, one that keeps the term within the bound;
// in place of a term or of a sum above them, a term within the bound or a
// sum of such terms, drawn again while it is neither; `R` itself when none is.
Cvor* graftUClanovima(const Jedinka* a, const Jedinka* b, Cvor* R, int dR, const Put& put,
                      const VrstaPretrage& vrsta) {
  int dD = 0;
  const int t = DubinaUClanu(a->korijen, put);
  if (t > 0)
    return SlucajniCvor(b->korijen, std::min(vrsta.dubinaClana - t, vrsta.dubina - dR), dD);
  Cvor* D = SlucajniCvor(b->korijen, vrsta.dubina - dR, dD);
  for (int i = 1; i < POKUSAJA_U_GRANICI && VisinaClanova(D) > vrsta.dubinaClana; ++i)
    D = SlucajniCvor(b->korijen, vrsta.dubina - dR, dD);
  return VisinaClanova(D) > vrsta.dubinaClana ? R : D;
}

}  // namespace

Jedinka* Krizaj(const Jedinka* a, const Jedinka* b, const VrstaPretrage& vrsta) {
  Jedinka* dijete = KrizajStabla(a, b, vrsta);
  dijete->nadiDobrotu(vrsta);
  return dijete;
}

Jedinka* KrizajStabla(const Jedinka* a, const Jedinka* b, const VrstaPretrage& vrsta) {
  // The nodes are drawn in the parents, whose shape the child has. The child
  // is new only on the way down to the graft; it shares with its parents
  // every other subtree and the grafted one, nodes and values, so that only
  // the nodes above the graft are computed again.
  int dR = 0;
  int dD = 0;
  Put put;
  Cvor* R = SlucajniCvor(a->korijen, vrsta.dubina, dR, &put);
  if (vrsta.dubinaClana > 0)
    return new Jedinka(KopijaSCijepom(a->korijen, put, graftUClanovima(a, b, R, dR, put, vrsta)),
                       a->dobrota);
  Cvor* D = SlucajniCvor(b->korijen, vrsta.dubina - dR, dD);
  if (vrsta.najviseCvorova > 0) {
    // The node choice knows every node count of both parents by now.
    const std::uint32_t ostatak = a->korijen->velicina - R->velicina;
    for (int i = 1; i < POKUSAJA_U_GRANICI && !uGranici(ostatak, &D, 1, vrsta.najviseCvorova); ++i)
      D = SlucajniCvor(b->korijen, vrsta.dubina - dR, dD);
    if (!uGranici(ostatak, &D, 1, vrsta.najviseCvorova)) D = R;  // the child is the first parent
  }
  return new Jedinka(KopijaSCijepom(a->korijen, put, D), a->dobrota);
}

void Jedinka::Mutiraj(const VrstaPretrage& vrsta) {
  if (MutirajStablo(vrsta)) nadiDobrotu(vrsta);
}

bool Jedinka::MutirajStablo(const VrstaPretrage& vrsta) {
  if (rnd01() > VJEROJATNOST_MUTACIJE) return false;
  int d = 0;
  Put put;
  Cvor* mjesto = SlucajniCvor(korijen, vrsta.dubina, d, &put);
  // The tree may share the way down with others: it gets its own first.
  if (put.duljina < 0) std::abort();  // no tree of the search is that deep
  if (vrsta.najviseCvorova > 0) return mutirajUGranici(mjesto, d, put, vrsta);
  // Where the terms are bounded, operands within the term's bound; those of
  // a sum above the terms are terms or sums of them.
  int visina = vrsta.dubina - 1 - d;
  if (vrsta.dubinaClana > 0) {
    const int t = DubinaUClanu(korijen, put);
    visina = std::min(visina, t < 0 ? vrsta.dubinaClana : vrsta.dubinaClana - 1 - t);
  }
  Cvor* P = VlastitiPut(korijen, put);
  for (Cvor*& dijete : P->djeca) {
    Pusti(dijete);
    dijete = rndStablo(visina, vrsta.konstante());
  }
  return true;
}

bool Jedinka::mutirajUGranici(Cvor* mjesto, int d, const Put& put, const VrstaPretrage& vrsta) {
  // The node choice knows every node count of the tree by now.
  std::uint32_t ostatak = korijen->velicina;
  for (Cvor* c : mjesto->djeca) ostatak -= c->velicina;
  Cvor* novi[MAKS_OPERANADA] = {};
  const std::size_t broj = mjesto->djeca.size();
  for (int i = 0; i < POKUSAJA_U_GRANICI; ++i) {
    for (std::size_t j = 0; j < broj; ++j)
      novi[j] = rndStablo(std::min(vrsta.dubina - 1 - d, vrsta.dubinaNovih), vrsta.konstante());
    if (uGranici(ostatak, novi, broj, vrsta.najviseCvorova)) {
      Cvor* P = VlastitiPut(korijen, put);
      for (std::size_t j = 0; j < broj; ++j) {
        Pusti(P->djeca[j]);
        P->djeca[j] = novi[j];
      }
      return true;
    }
    for (std::size_t j = 0; j < broj; ++j) Pusti(novi[j]);
  }
  return false;
}
