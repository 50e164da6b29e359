/*
 * Checks expression trees: how they render to text, how copies, grafts and comparisons treat nodes
 * that several trees hold, and how the random builders turn draws into shapes. Cases enable
 * operators with omoguci first, because vrsta() looks kinds up in operatori, and then put trees
 * together with cvor() and x(). A tree that owns all its nodes goes with a delete of its root,
 * while trees that may share nodes are each released with Pusti. Builder cases queue draws in
 * generator, which hands them out in order, and brojVucenja tells how many were taken.
 */
#include "tree/cvor.h"

#include <gtest/gtest.h>

#include <functional>

#include "podrska/podrska.h"

namespace {

constexpr int DRAW_LOW = 0;            // rnd01 = 0: operator in grow, variable in rndKonst
constexpr int DRAW_HIGH = 2000000000;  // rnd01 about 0.93: terminal in grow, constant in rndKonst

class Stabla : public NagibarTest {
 protected:
  VrstaCvora* vrsta(const char* ime) {
    // By reference, since the address returned must be that of the entry in operatori; nodes keep
    // it as their kind.
    for (VrstaCvora& v : operatori)
      if (v.naziv == ime) return &v;
    // An operator that was not enabled gives null, and cvor() would store that null as the kind.
    return nullptr;
  }
  // The new node takes over djeca: deleting the root frees them too, so one node must not be
  // passed to two parents unless it is shared with Dijeli.
  Cvor* cvor(VrstaCvora* v, std::initializer_list<Cvor*> djeca = {}) {
    Cvor* n = new Cvor();
    n->vrsta = v;
    n->djeca = djeca;
    return n;
  }
  Cvor* x() { return cvor(&konstante[0]); }
};

// Height in edges, not nodes: a leaf is 0 and sin(x) is 1, which makes it directly comparable with
// the budget given to grow and full.
int visina(const Cvor* n) {
  int h = 0;
  for (const Cvor* c : n->djeca) h = std::max(h, 1 + visina(c));
  return h;
}

// A node held in two places of the tree counts once for each place.
int brojCvorova(const Cvor* n) {
  int b = 1;
  for (const Cvor* c : n->djeca) b += brojCvorova(c);
  return b;
}

// Depths of all leaves.
void dubineListova(const Cvor* n, int d, std::vector<int>& dubine) {
  // d is the depth of n itself, so the caller starts with 0 at the root; leaves are appended from
  // left to right.
  if (n->djeca.empty()) dubine.push_back(d);
  for (const Cvor* c : n->djeca) dubineListova(c, d + 1, dubine);
}

TEST_F(Stabla, RendersBothFormsFromTheTemplates) {
  omoguci({"+", "-", "^", "sin", "ln"});
  // These land at indexes 1 and 2, behind the variable at 0. They must be in place before the
  // table below takes their addresses.
  konstante.emplace_back("K", "-2.000000", "-2.000000", 0);
  konstante.emplace_back("K", "2.000000", "2.000000", 0);
  struct Slucaj {
    Cvor* stablo;
    const char* str;
    const char* gnu;
  } slucajevi[] = {
      {cvor(vrsta("+"), {x(), cvor(vrsta("sin"), {x()})}), "(x)+(sin(x))", "(x)+(sin(x))"},
      {cvor(vrsta("-"), {x(), cvor(&konstante[1])}), "(x)-(-2.000000)", "(x)-(-2.000000)"},
      {cvor(vrsta("^"), {x(), cvor(&konstante[2])}), "(x)^(2.000000)", "(x)**(2.000000)"},
      {cvor(vrsta("ln"), {cvor(vrsta("^"), {x(), x()})}), "log((x)^(x))", "log((x)**(x))"},
      {x(), "x", "x"},
  };
  for (const Slucaj& s : slucajevi) {
    // The two forms differ only for "^", which becomes "**" in the second. Each operand gets its
    // own parentheses, so a negative constant after a minus reads (x)-(-2.000000).
    EXPECT_EQ(s.stablo->ToStr(), s.str);
    EXPECT_EQ(s.stablo->ToGnu(), s.gnu);
    delete s.stablo;
  }
}

TEST_F(Stabla, DeepCopySharesNoNodeAndSurvivesItsSource) {
  omoguci({"+", "sin"});
  Cvor* izvor = cvor(vrsta("+"), {x(), cvor(vrsta("sin"), {x()})});
  Cvor* kopija = new Cvor(izvor);

  std::vector<const Cvor*> a, b;
  // A std::function because the lambda calls itself. It lists parents before children, left to
  // right, so equal indexes in a and b are the same place in both trees.
  std::function<void(const Cvor*, std::vector<const Cvor*>&)> skupi = [&](const Cvor* n, auto& v) {
    v.push_back(n);
    for (const Cvor* c : n->djeca) skupi(c, v);
  };
  skupi(izvor, a);
  skupi(kopija, b);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NE(a[i], b[i]);
    EXPECT_EQ(a[i]->vrsta, b[i]->vrsta) << "kinds are shared, not copied";
    // Compared with every node of the copy, not just its counterpart, to catch a node reused at
    // another place.
    for (const Cvor* n : b) EXPECT_NE(a[i], n);
  }
  // The source goes first: had the copy kept one of its nodes, the rendering below would read
  // freed memory.
  delete izvor;
  EXPECT_EQ(kopija->ToStr(), "(x)+(sin(x))");
  delete kopija;
}

// The marks that let an evaluation take a subtree over unlooked at: a graft
// copy and OznaciPromjenu clear them on the way down to the change, and only
// there.
TEST_F(Stabla, AGraftCopyAndAToldChangeClearTheMarksAboveTheChangeOnly) {
  omoguci({"+", "sin", "cos"});
  // Marks the whole tree, so that a mark found cleared later was cleared by the call under test.
  std::function<void(Cvor*)> oznaci = [&](Cvor* n) {
    n->provjeren = true;
    for (Cvor* c : n->djeca) oznaci(c);
  };
  Cvor* izvor = cvor(vrsta("+"), {x(), cvor(vrsta("sin"), {x()})});
  Cvor* zamjena = cvor(vrsta("cos"), {x()});
  oznaci(izvor);
  oznaci(zamjena);

  // The place is the x under sin. The root and sin are made anew on the way to it; the left x and
  // the replacement are taken over as they are.
  Cvor* dijete = KopijaSCijepom(izvor, izvor->djeca[1]->djeca[0], zamjena);
  EXPECT_EQ(dijete->ToStr(), "(x)+(sin(cos(x)))");
  EXPECT_EQ(izvor->ToStr(), "(x)+(sin(x))");
  EXPECT_FALSE(dijete->provjeren);
  EXPECT_FALSE(dijete->djeca[1]->provjeren);
  EXPECT_TRUE(dijete->djeca[0]->provjeren) << "beside the graft";
  EXPECT_EQ(dijete->djeca[0], izvor->djeca[0]) << "beside the graft, shared";
  EXPECT_EQ(dijete->djeca[1]->djeca[0], zamjena) << "the graft itself, shared";
  EXPECT_TRUE(dijete->djeca[1]->djeca[0]->provjeren);
  EXPECT_NE(dijete->djeca[1], izvor->djeca[1]) << "the way down is new";

  // Grafted with a replacement that holds the place itself: a plain copy below.
  Cvor* sam = KopijaSCijepom(izvor, izvor->djeca[0], izvor);
  EXPECT_EQ(sam->ToStr(), "((x)+(sin(x)))+(sin(x))");
  EXPECT_TRUE(sam->djeca[0]->provjeren);
  EXPECT_TRUE(sam->djeca[1]->provjeren);

  // The way from the root to the changed node is +, sin, x, and all three lose their marks, the
  // changed node included; the left x keeps its own.
  EXPECT_TRUE(OznaciPromjenu(izvor, izvor->djeca[1]->djeca[0]));
  EXPECT_FALSE(izvor->provjeren);
  EXPECT_FALSE(izvor->djeca[1]->provjeren);
  EXPECT_FALSE(izvor->djeca[1]->djeca[0]->provjeren);
  EXPECT_TRUE(izvor->djeca[0]->provjeren);
  // A node not found below the root gives false, and its own mark stays.
  EXPECT_FALSE(OznaciPromjenu(izvor, zamjena));
  EXPECT_TRUE(zamjena->provjeren) << "a node of another tree";
  // Nodes are held by more than one of these trees, so each tree gives up its own hold instead of
  // being deleted outright.
  for (Cvor* c : {izvor, zamjena, dijete, sam}) Pusti(c);
}

TEST_F(Stabla, KeptShapesStayExactThroughCopiesGraftsAndToldChanges) {
  omoguci({"+", "sin", "cos"});
  // (x)+(sin(cos(x))) and (cos(x))+(x), their figures filled before each change.
  auto izvor = [&] {
    return cvor(vrsta("+"), {x(), cvor(vrsta("sin"), {cvor(vrsta("cos"), {x()})})});
  };
  auto zamjena = [&] { return cvor(vrsta("+"), {cvor(vrsta("cos"), {x()}), x()}); };
  struct Slucaj {
    const char* opis;
    std::function<Cvor*(Cvor* a, Cvor* b)> promjena;  // may change a in place
    const char* rezultat;
  };
  const Slucaj slucajevi[] = {
      {"plain copy", [](Cvor* a, Cvor*) { return new Cvor(a); }, "(x)+(sin(cos(x)))"},
      {"sharing copy", [](Cvor* a, Cvor*) { return new Cvor(a, true); }, "(x)+(sin(cos(x)))"},
      {"graft at the root", [](Cvor* a, Cvor* b) { return KopijaSCijepom(a, a, b); },
       "(cos(x))+(x)"},
      {"graft at the left leaf", [](Cvor* a, Cvor* b) { return KopijaSCijepom(a, a->djeca[0], b); },
       "((cos(x))+(x))+(sin(cos(x)))"},
      {"graft at the deepest leaf",
       [](Cvor* a, Cvor* b) { return KopijaSCijepom(a, a->djeca[1]->djeca[0]->djeca[0], b); },
       "(x)+(sin(cos((cos(x))+(x))))"},
      {"graft of a shallower subtree",
       [](Cvor* a, Cvor* b) { return KopijaSCijepom(a, a->djeca[1], b->djeca[1]); }, "(x)+(x)"},
      {"graft of the tree into itself",
       [](Cvor* a, Cvor*) { return KopijaSCijepom(a, a->djeca[0], a); },
       "((x)+(sin(cos(x))))+(sin(cos(x)))"},
      {"operand replaced in place, told",
       [](Cvor* a, Cvor* b) {
         // The operand of sin is swapped for a copy of b, so b stays whole for its own check and
         // release. Reporting sin covers the root as well: the tree grows from 5 nodes to 7, and
         // figures kept at either would be stale.
         Cvor* sinus = a->djeca[1];
         delete sinus->djeca[0];
         sinus->djeca[0] = new Cvor(b);
         EXPECT_TRUE(OznaciPromjenu(a, sinus));
         return new Cvor(a);
       },
       "(x)+(sin((cos(x))+(x)))"},
      {"operands dropped in place, told",
       [&](Cvor* a, Cvor*) {
         // Turns sin into a leaf: the operands go first, then the kind becomes the variable, which
         // takes none. The tree shrinks from 5 nodes to 3.
         Cvor* sinus = a->djeca[1];
         sinus->obrisiDjecu();
         sinus->vrsta = &konstante[0];
         EXPECT_TRUE(OznaciPromjenu(a, sinus));
         return new Cvor(a);
       },
       "(x)+(x)"},
  };
  for (const Slucaj& s : slucajevi) {
    Cvor* a = izvor();
    Cvor* b = zamjena();
    // Needed before the change: it fills the figures, and without them there would be nothing
    // stale to find afterwards.
    ASSERT_EQ(NetocnihOblika(a), 0);
    ASSERT_EQ(NetocnihOblika(b), 0);
    Cvor* r = s.promjena(a, b);
    EXPECT_EQ(r->ToStr(), s.rezultat) << s.opis;
    EXPECT_EQ(NetocnihOblika(r), 0) << s.opis;
    // The sources are checked too, since a change may alter a in place and a graft may share nodes
    // with either.
    EXPECT_EQ(NetocnihOblika(a), 0) << s.opis << ", the source";
    EXPECT_EQ(NetocnihOblika(b), 0) << s.opis << ", the replacement";
    for (Cvor* c : {a, b, r}) Pusti(c);
  }
}

// Two trees are one formula when their kinds and shape agree, whatever nodes
// they share and whether their node counts are known yet.
TEST_F(Stabla, IstaStablaComparesKindsAndShapeNotNodes) {
  omoguci({"+", "*", "sin"});
  auto sinus = [&](Cvor* c) { return cvor(vrsta("sin"), {c}); };
  auto zbroj = [&](Cvor* a, Cvor* b) { return cvor(vrsta("+"), {a, b}); };
  // This first hold belongs to the test itself and is given up after the loop; each tree using the
  // subtree takes another with Dijeli.
  Cvor* zajednicko = sinus(zbroj(x(), x()));
  struct Slucaj {
    const char* opis;
    Cvor* a;
    Cvor* b;
    bool isti;
  };
  // Made before the table because one case needs the same node on both sides, with a second hold
  // so that both can be released.
  Cvor* jedno = zbroj(x(), sinus(x()));
  const Slucaj slucajevi[] = {
      {"one node", jedno, Dijeli(jedno), true},
      {"equal trees of their own nodes", zbroj(x(), sinus(x())), zbroj(x(), sinus(x())), true},
      {"equal trees sharing a subtree", zbroj(Dijeli(zajednicko), x()),
       zbroj(Dijeli(zajednicko), x()), true},
      {"operands swapped", zbroj(x(), sinus(x())), zbroj(sinus(x()), x()), false},
      {"another kind at the root", zbroj(x(), x()), cvor(vrsta("*"), {x(), x()}), false},
      {"another kind at the bottom", sinus(sinus(zbroj(x(), x()))),
       sinus(sinus(cvor(vrsta("*"), {x(), x()}))), false},
      {"one level more", sinus(sinus(x())), sinus(sinus(sinus(x()))), false},
      {"the first operands equal, the second not", zbroj(sinus(x()), sinus(x())),
       zbroj(sinus(x()), sinus(zbroj(x(), x()))), false},
  };
  for (const Slucaj& s : slucajevi) {
    EXPECT_EQ(IstaStabla(s.a, s.b), s.isti) << s.opis;
    EXPECT_EQ(IstaStabla(s.b, s.a), s.isti) << s.opis << ", turned round";
    // Only now are the counts asked for, so the comparisons above ran without this help. Swapped
    // operands have 4 nodes on both sides, so equal counts alone must not pass for equal trees.
    OblikStabla(s.a);
    OblikStabla(s.b);
    EXPECT_EQ(IstaStabla(s.a, s.b), s.isti) << s.opis << ", with the counts known";
    Pusti(s.a);
    Pusti(s.b);
  }
  Pusti(zajednicko);
}

TEST_F(Stabla, GrowDrawsForEveryNodeDepthFirstLeftToRight) {
  omoguci({"+", "sin"});
  // grow(2): root v=LOW, op draw 0 -> "+"; left grow(1): v=LOW, op 1 -> "sin";
  // its child grow(0): v=LOW but no budget -> rndKonst LOW -> x; right grow(1):
  // v=HIGH -> rndKonst HIGH then constant draw 0 -> -100.000000.
  generator.dodaj({DRAW_LOW, 0, DRAW_LOW, 1, DRAW_LOW, DRAW_LOW, DRAW_HIGH, DRAW_HIGH, 0});
  Cvor* t = grow(2);
  EXPECT_EQ(t->ToStr(), "(sin(x))+(-100.000000)");
  EXPECT_EQ(generator.brojVucenja, 9);
  EXPECT_TRUE(generator.skripta.empty());
  delete t;
}

TEST_F(Stabla, GrowWithFullBudgetAlwaysPutsAnOperatorAtTheRoot) {
  omoguci({"sin"});
  // root: v=HIGH, still an operator at budget 12; child grow(11): v=HIGH -> terminal x.
  generator.dodaj({DRAW_HIGH, 0, DRAW_HIGH, DRAW_LOW});
  // The first draw is still taken at full budget although it cannot choose a terminal, hence four
  // draws for two nodes.
  Cvor* t = grow(MAKS_DUBINA);
  EXPECT_EQ(t->ToStr(), "sin(x)");
  delete t;
}

TEST_F(Stabla, FullMakesNoExtraDrawAndPutsEveryLeafAtTheBudget) {
  omoguci({"sin"});
  // A zero picks the only operator twelve times and then, being below 0.7, the variable.
  for (int i = 0; i < 13; ++i) generator.dodaj({0});
  Cvor* lanac = full(MAKS_DUBINA);
  EXPECT_EQ(generator.brojVucenja, 13) << "12 operator draws and one terminal draw";
  EXPECT_EQ(lanac->ToStr(), "sin(sin(sin(sin(sin(sin(sin(sin(sin(sin(sin(sin(x))))))))))))");
  EXPECT_EQ(visina(lanac), 12);
  EXPECT_EQ(brojCvorova(lanac), 13);
  delete lanac;

  // The chain is deleted before this, as its nodes point to entries of operatori.
  operatori.clear();
  omoguci({"+"});
  Cvor* puno = full(MAKS_DUBINA);
  // A full binary tree of depth 12 has 2^13 - 1 = 8191 nodes.
  EXPECT_EQ(brojCvorova(puno), 8191);
  std::vector<int> dubine;
  dubineListova(puno, 0, dubine);
  for (int d : dubine) ASSERT_EQ(d, 12);
  delete puno;
}

TEST_F(Stabla, BuildersWithNoBudgetGiveOneTerminal) {
  omoguci({"+", "sin"});
  for (int i = 0; i < 20; ++i) {
    // Without budget just a terminal remains, the variable or a constant, whichever builder
    // rndStablo picks.
    for (Cvor* t : {grow(0), full(0), rndStablo(0)}) {
      EXPECT_TRUE(t->djeca.empty());
      EXPECT_EQ(t->vrsta->brojOperanada, 0);
      delete t;
    }
  }
}

TEST_F(Stabla, RandomTreesStayWithinTheirBudget) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  for (int d : {1, 5, 11, 12}) {
    for (int i = 0; i < 200; ++i) {
      Cvor* t = rndStablo(d);
      ASSERT_LE(visina(t), d);
      // Below the maximum, grow may stop at once with a lone terminal, so only this budget
      // promises an operator at the root.
      if (d == MAKS_DUBINA) {
        EXPECT_FALSE(t->djeca.empty()) << "grow(12) and full(12) start with an operator";
      }
      delete t;
    }
  }
}

TEST_F(Stabla, RndStabloChoosesFullOnOddAndGrowOnEvenDraws) {
  omoguci({"sin"});
  // odd: full(1) draws one op and one terminal; even: grow(1) draws v first.
  generator.dodaj({1, 0, DRAW_LOW});
  Cvor* f = rndStablo(1);
  EXPECT_EQ(f->ToStr(), "sin(x)");
  // One draw to choose the builder, then two by full. The second tree also takes three, and the
  // counter runs on to 6.
  EXPECT_EQ(generator.brojVucenja, 3);
  generator.dodaj({2, DRAW_HIGH, DRAW_LOW});
  Cvor* g = rndStablo(1);
  EXPECT_EQ(g->ToStr(), "x");
  EXPECT_EQ(generator.brojVucenja, 6);
  delete f;
  delete g;
}

}  // namespace
