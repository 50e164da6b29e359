#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tree/vrijednosti.h"
#include "tree/vrsta_cvora.h"

// Deepest level a node may lie at; the root is at depth 0.
inline constexpr int MAKS_DUBINA = 12;

class Cvor;

// Most operands a kind has.
inline constexpr std::size_t MAKS_OPERANADA = 2;

// The operands of a node, held in the node itself: a node costs one
// allocation, and a copy or a walk touches no second block.
class Djeca {
 public:
  Djeca() = default;
  Djeca(const Djeca&) = delete;
  Djeca& operator=(const Djeca&) = delete;
  Djeca& operator=(std::initializer_list<Cvor*> lista);

  // Appends an operand; a node never has more than MAKS_OPERANADA.
  void push_back(Cvor* c);
  void clear() { broj = 0; }
  std::size_t size() const { return broj; }
  bool empty() const { return broj == 0; }
  Cvor*& operator[](std::size_t i) { return clanovi[i]; }
  Cvor* operator[](std::size_t i) const { return clanovi[i]; }
  Cvor** begin() { return clanovi; }
  Cvor** end() { return clanovi + broj; }
  Cvor* const* begin() const { return clanovi; }
  Cvor* const* end() const { return clanovi + broj; }

 private:
  Cvor* clanovi[MAKS_OPERANADA];
  unsigned char broj = 0;
};

// A node of an expression tree: its kind (not owned), its operands and, once
// evaluated, its values over the sample (shared). A subtree may be held by
// several parents or roots at once (a crossover child shares with its parents
// all but the way down to the graft): every holder lets go of it with Pusti,
// and a node held more than once is never changed in place (VlastitiPut
// copies the way to a node that is to change).
class Cvor final {
 public:
  Cvor() = default;
  // Deep copy of the tree rooted at `izvor`, sharing no node with it; the
  // copy shares the values of its nodes when `dijeliVrijednosti` is set,
  // otherwise it has none.
  explicit Cvor(const Cvor* izvor, bool dijeliVrijednosti = false);
  ~Cvor();
  Cvor(const Cvor&) = delete;
  Cvor& operator=(const Cvor&) = delete;

  // Evaluator form of the subtree.
  std::string ToStr() const;
  // Gnuplot form of the subtree.
  std::string ToGnu() const;

  // Destroys every child and empties the child list.
  void obrisiDjecu();
  // Holds `w` (may be null) as this node's values instead of its own.
  void postaviVrijednosti(Vrijednosti* w);

  // Nodes come from a free list of their own: a search makes and frees them
  // by the million, all of one size.
  static void* operator new(std::size_t velicina);
  static void operator delete(void* p);

  VrstaCvora* vrsta = nullptr;
  // The node's values as last computed: whoever reads them checks against
  // what they record that they still belong to the node's kind and children.
  Vrijednosti* vrijednosti = nullptr;
  // The mark below takes the operands' spare bytes: a node is no larger for it.
  [[no_unique_address]] Djeca djeca;
  // Set by the evaluation when the values of this node and of every node
  // below were found to belong to them; the next evaluation then takes the
  // subtree's values without looking below. Whoever changes a tree in place
  // clears it on the changed node and every node above (OznaciPromjenu); a
  // copy that shares the values takes it over.
  bool provjeren = false;
  // The subtree's height and node count, kept for the random node choice so
  // that it need not walk the whole tree; a count of 0 means not yet known
  // (OblikStabla fills it). Cleared with `provjeren` wherever a tree changes
  // in place, and on the nodes above a graft; a copy takes it over. A node
  // whose count is known has it known at every node below. These take the
  // operands' spare bytes too.
  std::uint16_t visina = 0;
  std::uint32_t velicina = 0;
  // Holders beyond the first: parents and roots that hold this node too.
  std::uint32_t dijeljenja = 0;
  // For each limit h below MAKS_DUBINA, the number of nodes of its subtree
  // whose height is at most h (from the node's own height on, its count), so
  // that the node choice under a limit goes straight down; filled when first
  // asked for (BrojDoVisine), 0 in entry 0 while unknown, and cleared with
  // the count.
  std::uint16_t doVisine[MAKS_DUBINA] = {};
};

// BrojDoVisine where the node's table does not answer: fills it, or walks.
std::uint32_t BrojDoVisineIzracunaj(Cvor* n, int granica);

// The number of nodes of n's subtree whose height is at most `granica`; n's
// height and count must be known (OblikStabla).
inline std::uint32_t BrojDoVisine(Cvor* n, int granica) {
  if (granica >= 0 && n->visina <= granica) return n->velicina;
  if (granica >= 0 && granica < MAKS_DUBINA && n->doVisine[0] != 0) return n->doVisine[granica];
  return BrojDoVisineIzracunaj(n, granica);
}

// One more holder of `c`, which it returns.
inline Cvor* Dijeli(Cvor* c) {
  ++c->dijeljenja;
  return c;
}

// One holder of `c` fewer; the last one destroys it and lets go of its operands.
inline void Pusti(Cvor* c) {
  if (c->dijeljenja > 0)
    --c->dijeljenja;
  else
    delete c;
}

// Most levels a recorded way down holds: far more than any tree of the search.
inline constexpr int NAJDULJI_PUT = 256;

// The way from a root down to one of its nodes: the operand taken at each level.
struct Put {
  int duljina = -1;  // levels; -1 when none is recorded
  unsigned char grane[NAJDULJI_PUT];
};

// Records in `put` the way from `korijen` down to `cvor`; false when the
// tree does not hold it (or holds it deeper than a way can record).
bool NadiPut(const Cvor* korijen, const Cvor* cvor, Put& put);

// The tree rooted at `izvor` with the subtree at the end of `put` replaced by
// `zamjena`: a crossover child. Only the nodes on the way down are new (they
// take the source's values, marked changed, and their exact figures); every
// other subtree, and `zamjena` itself, is shared.
Cvor* KopijaSCijepom(Cvor* izvor, const Put& put, Cvor* zamjena);
// The same with the graft at `mjesto`, a node of that tree.
Cvor* KopijaSCijepom(Cvor* izvor, const Cvor* mjesto, Cvor* zamjena);

// Makes every node on `put` down from `korijen` held by this tree alone,
// copying those that are shared (the root too, through `korijen`), marks them
// changed and returns the last one, which the caller may then change in place.
Cvor* VlastitiPut(Cvor*& korijen, const Put& put);

// Marks `cvor`, a node of the tree rooted at `korijen`, and every node above
// it as changed, so that the next evaluation looks at them again; false when
// the tree does not hold it. Whoever changes a node's kind, children or values
// in place calls it (VlastitiPut marks the way it makes the tree's own).
bool OznaciPromjenu(Cvor* korijen, const Cvor* cvor);

// Whether the trees rooted at a and b are the same formula: the same kinds
// (by address) in the same shape. Subtrees they share are not walked.
bool IstaStabla(const Cvor* a, const Cvor* b);

// Fills the height and node count of every node of the subtree rooted at n
// that does not know them yet.
void OblikStabla(Cvor* n);

// A random tree: each node below the root is an operator with probability 0.7
// while budget remains; a budget of 12 forces an operator. Its constants are
// drawn by rndKonst(nacin).
Cvor* grow(int d, NacinKonstanti nacin = {});
// A random tree whose every leaf lies at depth d.
Cvor* full(int d, NacinKonstanti nacin = {});
// full(d) or grow(d), with equal chance.
Cvor* rndStablo(int d, NacinKonstanti nacin = {});
