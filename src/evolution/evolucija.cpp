#include "evolution/evolucija.h"

#include <algorithm>
#include <array>
#include <vector>

#include "evolution/jedinka.h"
#include "evolution/krizanje.h"
#include "evolution/populacija.h"
#include "evolution/prikaz.h"
#include "ocjena/koeficijenti.h"
#include "ocjena/vrednovanje.h"
#include "platform/generator.h"
#include "platform/prekid.h"
#include "platform/sat.h"
#include "stanje/stanje.h"

namespace {

// Minutes between redraws when nothing improves.
constexpr double PERIOD_ISPISA = 1.0 / 60;

}  // namespace

RokoviPokretanja rokovi;

bool DosegnutCilj(double dobrota, const VrstaPretrage& vrsta) {
  if (vrsta.linearno()) return dobrota <= OMJER_CILJA_LINEARNIH * PragSrednjih;
  return vrsta.poSrednjima ? dobrota <= PragSrednjih : dobrota < CILJ;
}

Jedinka* Korak(Populacija& populacija) {
  std::array<Jedinka**, 3> odabrani = populacija.Odaberi3();
  // Ranked stably by insertion, which takes a member past a worse one only:
  // the order std::stable_sort gives, without its buffer.
  for (std::size_t i = 1; i < odabrani.size(); ++i)
    for (std::size_t j = i; j > 0 && cmpJedPtrPtr()(odabrani[j], odabrani[j - 1]); --j)
      std::swap(odabrani[j], odabrani[j - 1]);
  const std::size_t mjesto = static_cast<std::size_t>(odabrani[2] - populacija.jedinke.data());
  populacija.izbaci(mjesto);
  const VrstaPretrage& vrsta = populacija.vrsta;
  Jedinka* dijete = (rnd() % 2 != 0) ? KrizajStabla(*odabrani[0], *odabrani[1], vrsta)
                                     : KrizajStabla(*odabrani[1], *odabrani[0], vrsta);
  *odabrani[2] = dijete;
  // The child is scored once, after the mutation draw: a child about to be
  // mutated would otherwise be scored twice. No draw depends on a score.
  dijete->MutirajStablo(vrsta);
  dijete->nadiDobrotu(vrsta);
  return populacija.bestNakonZamjene(mjesto);
}

std::vector<Jedinka*> MeduRezultati;

namespace {

// MeduRezultati owns its entries until the program ends. Destroyed before the
// list (defined earlier in this file), this releases them then: otherwise the
// list's buffer goes first and a leak checker finds them unreferenced.
struct OslobodiMeduRezultate {
  ~OslobodiMeduRezultate() {
    for (Jedinka* j : MeduRezultati) delete j;
    MeduRezultati.clear();
  }
} oslobodiMeduRezultate;

}  // namespace

void Evolucija(Jedinka*& najbolja, const VrstaPretrage& vrsta) {
  // The sample stays as it is for the whole run: compared once, not per score.
  StalniUzorak stalniUzorak;
  Populacija populacija(vrsta);
  // A population cut short by an interrupt is never ranked or bred from.
  if (prekidZatrazen) return;
  PocetnoVrijeme = sat();
  double vrijemePoboljsanja = sat();
  double vrijemeIspisa = sat();
  // A run of a search that fits coefficients ends at the target by its own
  // best: an approximation an earlier run left at the target would otherwise
  // end every later run before its first step. Its stagnation still goes by
  // the overall best: runs that cannot beat it end soon, as before, and make
  // room for more fresh starts.
  const bool svjeze = vrsta.linearno();
  if (!svjeze && DosegnutCilj(najbolja->dobrota, vrsta)) return;
  for (;;) {
    if (prekidZatrazen) return;
    if (!(ProsloVrijeme(vrijemePoboljsanja) < rokovi.stagnacija)) return;
    if (!(ProsloVrijeme(PocetnoVrijeme) < rokovi.trajanje)) return;

    Jedinka* b = Korak(populacija);
    const bool boljaOdSvih = b->dobrota / najbolja->dobrota < OMJER_POBOLJSANJA;
    if (boljaOdSvih) {
      delete najbolja;
      najbolja = new Jedinka(b);
      trenutniPrikaz().poboljsanje(najbolja);
      MeduRezultati.push_back(new Jedinka(b));
    }
    if (svjeze && DosegnutCilj(b->dobrota, vrsta)) {
      // The run's best at the target may be the derivative where it does not
      // beat the overall best: the display hears of it all the same, so that
      // the program can tell.
      if (!boljaOdSvih) trenutniPrikaz().poboljsanje(b);
      return;
    }
    if (boljaOdSvih) {
      if (DosegnutCilj(najbolja->dobrota, vrsta)) return;
      vrijemePoboljsanja = sat();
    } else if (ProsloVrijeme(vrijemeIspisa) > PERIOD_ISPISA) {
      trenutniPrikaz().osvjezi(najbolja);
      vrijemeIspisa = sat();
    }
  }
}
