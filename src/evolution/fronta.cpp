#include "evolution/fronta.h"

#include "ocjena/dobrota_stabla.h"
#include "tree/cvor.h"

Fronta* aktivnaFronta = nullptr;

Fronta::~Fronta() {
  for (Cvor* c : stabla) delete c;
}

void Fronta::ponudi(Cvor* korijen, double dobrota) {
  // A tree no better than the best of one node is either of one node itself
  // or larger and worse: never a member that nedominirani gives. Most trees
  // a search scores end here, before their node count is asked for.
  if (!(dobrota < jednoCvorna)) return;
  OblikStabla(korijen);
  const std::size_t n = korijen->velicina;
  if (n >= stabla.size()) {
    stabla.resize(n + 1, nullptr);
    dobrote.resize(n + 1, 0.0);
  }
  if (stabla[n] && !(dobrota < dobrote[n])) return;
  delete stabla[n];
  stabla[n] = new Cvor(korijen);
  dobrote[n] = dobrota;
  if (n == 1) jednoCvorna = dobrota;
}

bool Fronta::primila(std::size_t cvorova, double dobrota) const {
  if (!(dobrota < jednoCvorna)) return false;
  return cvorova >= stabla.size() || !stabla[cvorova] || dobrota < dobrote[cvorova];
}

std::vector<Fronta::Clan> Fronta::nedominirani() const {
  std::vector<Clan> clanovi;
  for (std::size_t n = 0; n < stabla.size(); ++n) {
    if (!stabla[n]) continue;
    if (!clanovi.empty() && !(dobrote[n] < clanovi.back().dobrota)) continue;
    clanovi.push_back({n, dobrote[n], stabla[n]});
  }
  return clanovi;
}

std::size_t Fronta::velicina() const {
  std::size_t b = 0;
  for (const Cvor* c : stabla) b += c != nullptr;
  return b;
}

std::vector<Fronta::Clan> Fronta::clanovi() const {
  std::vector<Clan> svi;
  for (std::size_t n = 0; n < stabla.size(); ++n)
    if (stabla[n]) svi.push_back({n, dobrote[n], stabla[n]});
  return svi;
}

void PonudiPoSrednjima(const Fronta& izvor, Fronta& cilj,
                       const std::function<bool(const Fronta::Clan&)>& dosta) {
  for (const Fronta::Clan& c : izvor.clanovi()) {
    if (dosta(c)) return;
    Cvor* kopija = new Cvor(c.stablo);
    cilj.ponudi(kopija, DobrotaSrednjihStabla(c.stablo));
    Pusti(kopija);
  }
}
