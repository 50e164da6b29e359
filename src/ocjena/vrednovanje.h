#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stanje/tocka.h"
#include "tree/cvor.h"

// Evaluates a tree at every abscissa of a sample, node by node, with the
// evaluator's own arithmetic (racun): each value is bit for bit what the
// evaluator gives at that point for the tree's call text, and a point is
// marked where any node of the tree fails there, as the evaluator reports an
// error there.
//
// A node keeps its values (Cvor::vrijednosti), and copies of it share them:
// values that still belong to their node (the same kind, the same values
// below, the same sample) are not computed again, so after crossover or
// mutation only the nodes above the change are.
//
// Besides, a bounded store remembers values by what they were computed from
// (the kind and the values of the children, each set of values having an
// identity of its own that is never reused), and each root's fitness with
// them. A node built again as it was, by whatever road, takes the stored
// values, so equal subtrees end with the same values and equal trees with
// the same fitness, which is then not computed again: the fitness memo. Two
// different trees never meet in it, since values are only ever shared by
// nodes of the same kind over shared values.
//
// A node's kind is compared by address: a tree may be changed in any way,
// but a kind's template must not change while nodes use it (the tables never
// do that).
class StalniUzorak;

class VrednovanjeStabla {
 public:
  // Values in use at most, in bytes: beyond it a node's new values serve the
  // evaluation in progress (and the store) only.
  static constexpr std::size_t GRANICA = std::size_t{64} << 20;
  // Values the store holds at most, in bytes (its index comes on top).
  static constexpr std::size_t GRANICA_ZALIHE = std::size_t{40} << 20;

  VrednovanjeStabla() = default;
  ~VrednovanjeStabla();
  VrednovanjeStabla(const VrednovanjeStabla&) = delete;
  VrednovanjeStabla& operator=(const VrednovanjeStabla&) = delete;

  // Evaluates the tree; false when it holds a kind whose template is not one
  // of the nine operators, x or a "%lf" number, or is deeper than the call
  // text is written directly (the trees PoziviStabla leaves to the
  // translator). The results stay valid until the next call.
  bool vrednuj(Cvor* korijen, const std::vector<Tocka>& uzorak);
  const double* vrijednosti() const { return korijen->v(); }
  // The root's values themselves, for a caller that holds them (zadrzi)
  // beyond the next call.
  Vrijednosti* vrijednostiKorijena() const { return korijen; }
  // Nonzero where the tree cannot be evaluated.
  const unsigned char* greske() const { return korijen->greske(); }
  // The fitness stored with the root's values, if one is.
  bool imaDobrotu() const { return korijen->imaDobrotu; }
  double dobrota() const { return korijen->dobrota; }
  void zapamtiDobrotu(double d);

  // Forgets the store (the values nodes hold stay with them).
  void isprazniZalihu();
  // Bytes of values the store may hold, for tests and benchmarks.
  void postaviZalihu(std::size_t bajtova);
  // The store's entries, oldest first, each held once more for the caller;
  // a benchmark puts them back before every replay.
  std::vector<Vrijednosti*> snimiZalihu() const;
  // Empties the store and fills it with `unosi` in order (they stay the caller's).
  void vratiZalihu(const std::vector<Vrijednosti*>& unosi);

  // Most bytes of values in use; tests lower it.
  std::size_t granica = GRANICA;
  // When set, a subtree taken over unlooked at (Cvor::provjeren) is looked
  // at all the same, and the program stops if a node's values there do not
  // belong to it: a change in place that OznaciPromjenu was not told of. On
  // in builds with assertions; tests turn it on.
#ifdef NDEBUG
  bool provjeravaj = false;
#else
  bool provjeravaj = true;
#endif

  long izracunatihCvorova = 0;  // nodes computed
  long izZalihe = 0;            // nodes that took stored values
  long pogodaka = 0;            // fitness values taken from the store
  long promasaja = 0;           // and computed
  long izbacenih = 0;           // values the store let go of to make room

  // Fills a node's values from its children's, over n points.
  using Racun = void (*)(Vrijednosti& w, Vrijednosti* const* djeca, std::size_t n);

 private:
  friend class StalniUzorak;

  // What a kind computes, read once from its template.
  struct Opis {
    const VrstaCvora* vrsta = nullptr;
    std::string oblik;      // the template it was read from, against a kind rebuilt in place
    Racun racun = nullptr;  // an operator's
    Vrijednosti* terminal = nullptr;  // a terminal's values, held here
  };

  // The node's values, held once more for the caller; null as vrednuj fails.
  Vrijednosti* cvor(Cvor* c, int dubina);
  void provjeri(const Cvor* c) const;
  const Opis& opis(const VrstaCvora* vrsta);
  void noviUzorak(const std::vector<Tocka>& uzorak);
  void pripremiZalihu();
  Vrijednosti* nadi(const VrstaCvora* vrsta, std::uint64_t a, std::uint64_t b) const;
  void spremi(Vrijednosti* w);
  void izbaciNajstarije();

  Vrijednosti* korijen = nullptr;        // held until the next call
  bool pamti = true;                     // the store is asked and filled (the memo is on)
  std::vector<Tocka> uzorakVrijednosti;  // the sample the values belong to
  std::uint64_t generacija = 0;          // of that sample
  std::uint64_t sljedecaOznaka = 1;
  std::vector<Opis> opisi;  // by kind, direct-mapped

  std::size_t kapacitetZalihe = 0;   // values; 0 until the first sample
  std::vector<Vrijednosti*> zaliha;  // oldest first, in a ring
  std::size_t prvaUZalihi = 0, uZalihi = 0;
  std::vector<Vrijednosti*> indeks;  // open addressing over zaliha
  std::size_t bajtovaZalihe = GRANICA_ZALIHE;

  // While StalniUzorak lives (stalnihUzoraka above 0), the sample compared at
  // the first call under it, taken as unchanged since.
  int stalnihUzoraka = 0;
  const std::vector<Tocka>* zadnjiUzorak = nullptr;
};

// The evaluation nadiDobrotu uses.
VrednovanjeStabla& vrednovanjeStabla();

// While one lives, that evaluation compares the sample with the one its
// values belong to once, at its first call, and not again: a search holds
// one for as long as it runs, since nothing changes uzorak meanwhile.
class StalniUzorak {
 public:
  StalniUzorak();
  ~StalniUzorak();
  StalniUzorak(const StalniUzorak&) = delete;
  StalniUzorak& operator=(const StalniUzorak&) = delete;
};

// Turns the fitness memo (the store) on, the default, or off; off, every
// nadiDobrotu computes the fitness. For tests and benchmarks that compare the two.
void UkljuciPamcenjeDobrota(bool ukljuceno);
bool PamcenjeDobrotaUkljuceno();
