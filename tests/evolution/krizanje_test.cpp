#include "evolution/krizanje.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ocjena/vrednovanje.h"
#include "platform/generator.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

constexpr int DRAW_HIGH = 2000000000;  // rnd01 about 0.93: no mutation
constexpr int DRAW_LOW = 0;            // rnd01 = 0: mutation; a variable in rndKonst

int visina(const Cvor* n) {
  int h = 0;
  for (const Cvor* c : n->djeca) h = std::max(h, 1 + visina(c));
  return h;
}

class Krizanje : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    postaviUzorak({0.5, 1, 2}, [](double v) { return 3 * v; });
  }
  // sin applied n times to x.
  Cvor* lanac(int n) { return n == 0 ? x() : op("sin", {lanac(n - 1)}); }
};

TEST_F(Krizanje, ReceiverAtTheRootTakesTheWholeDonorSubtree) {
  Jedinka a(op("+", {x(), x()}));
  Jedinka b(op("*", {k("2.000000"), op("sin", {x()})}));
  // child: 3 nodes, k = 2 is the root; donor: 4 nodes, k = 2 is sin(x).
  generator.dodaj({2, 2});
  Jedinka* dijete = Krizaj(&a, &b);
  EXPECT_EQ(dijete->ToStr(), "sin(x)");
  EXPECT_DOUBLE_EQ(dijete->dobrota, 0.0 + std::pow(1.5 - std::sin(0.5), 2) + std::pow(3 - std::sin(1), 2) +
                                        std::pow(6 - std::sin(2), 2));
  delete dijete;
}

TEST_F(Krizanje, ReceiverAtDepthTwelveTakesOnlyADonorTerminal) {
  Jedinka a(lanac(12));
  Jedinka b(op("+", {op("sin", {k("5.000000")}), x()}));
  // child: post-order starts with the x at depth 12; donor limit 0: the
  // terminals 5.000000 and x, draw 0 picks the constant.
  generator.dodaj({0, 0});
  Jedinka* dijete = Krizaj(&a, &b);
  EXPECT_EQ(visina(dijete->korijen), 12);
  std::string ocekivano = "5.000000";
  for (int i = 0; i < 12; ++i) ocekivano = "sin(" + ocekivano + ")";
  EXPECT_EQ(dijete->ToStr(), ocekivano);
  delete dijete;
}

TEST_F(Krizanje, ParentsAreLeftUntouchedAndTheChildOwnsItsNodes) {
  Jedinka* a = new Jedinka(op("-", {x(), op("cos", {x()})}));
  Jedinka* b = new Jedinka(op("/", {op("exp", {x()}), k("3.000000")}));
  std::string aStr = a->ToStr(), bStr = b->ToStr();
  double aDob = a->dobrota, bDob = b->dobrota;
  generator.dodaj({1, 3});  // the x under cos gets a copy of all of b
  Jedinka* dijete = Krizaj(a, b);
  EXPECT_EQ(dijete->ToStr(), "(x)-(cos((exp(x))/(3.000000)))");
  EXPECT_EQ(a->ToStr(), aStr);
  EXPECT_EQ(b->ToStr(), bStr);
  EXPECT_EQ(a->dobrota, aDob);
  EXPECT_EQ(b->dobrota, bDob);
  delete a;
  delete b;
  EXPECT_EQ(dijete->ToStr(), "(x)-(cos((exp(x))/(3.000000)))");
  delete dijete;
}

TEST_F(Krizanje, CrossingAnIndividualWithItselfIsAllowed) {
  Jedinka a(op("+", {x(), op("sin", {x()})}));
  generator.dodaj({0, 3});  // first x receives a copy of the whole tree
  Jedinka* dijete = Krizaj(&a, &a);
  EXPECT_EQ(dijete->ToStr(), "((x)+(sin(x)))+(sin(x))");
  EXPECT_EQ(a.ToStr(), "(x)+(sin(x))");
  delete dijete;
}

TEST_F(Krizanje, MutationAboveFivePercentChangesNothingAndDoesNotEvaluate) {
  omoguci({"+"});
  Jedinka j(op("+", {x(), x()}));
  double prije = j.dobrota;
  uzorak.clear();  // an evaluation would now give 0
  generator.dodaj({DRAW_HIGH});
  j.Mutiraj();
  EXPECT_EQ(j.ToStr(), "(x)+(x)");
  EXPECT_EQ(j.dobrota, prije);
  EXPECT_EQ(generator.brojVucenja, 1);
}

TEST_F(Krizanje, MutationAtDepthElevenRebuildsChildrenAsTerminals) {
  omoguci({"+"});
  Cvor* dno = op("+", {x(), x()});
  Cvor* stablo = dno;
  for (int i = 0; i < 11; ++i) stablo = op("sin", {stablo});
  Jedinka j(stablo);
  // mutate; post-order: x, x, "+" (k = 2, depth 11); each child rndStablo(0):
  // parity draw, then a terminal (full: one rndKonst; grow: its own draw first).
  generator.dodaj({DRAW_LOW, 2, 1, DRAW_HIGH, 0, 2, DRAW_HIGH, DRAW_LOW, 777});
  j.Mutiraj();
  std::string ocekivano = "(-100.000000)+(x)";
  for (int i = 0; i < 11; ++i) ocekivano = "sin(" + ocekivano + ")";
  EXPECT_EQ(j.ToStr(), ocekivano);
  EXPECT_EQ(generator.skripta.size(), 1u) << "exactly eight draws";
}

TEST_F(Krizanje, MutatingATerminalKeepsTheTreeAndRescores) {
  omoguci({"+"});
  Jedinka j(x());
  uzorak.clear();
  generator.dodaj({DRAW_LOW, 0});
  j.Mutiraj();
  EXPECT_EQ(j.ToStr(), "x");
  EXPECT_EQ(j.dobrota, 0.0) << "scored again against the changed sample";
}

// Counts, for every node reachable from the roots, the parents and roots
// that hold it; each distinct node is walked once.
void brojiDrzace(const Cvor* n, std::map<const Cvor*, int>& drzaci) {
  if (drzaci[n]++ > 0) return;
  for (const Cvor* c : n->djeca) brojiDrzace(c, drzaci);
}

// Members share subtrees: whatever a crossover, a mutation or a deletion does
// to one must leave every other exactly as it was, and every node must count
// exactly the holders it has.
TEST_F(Krizanje, SharedSubtreesStayExactForEveryOtherMemberAndCountTheirHolders) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  postaviUzorak({-1.5, -0.5, 0.25, 1, 2.5}, [](double v) { return v * v - 1; });
  constexpr int N = 12;
  std::vector<Jedinka*> pop;
  std::vector<std::string> tekstovi;
  for (int i = 0; i < N; ++i) {
    pop.push_back(new Jedinka());
    tekstovi.push_back(pop.back()->ToStr());
  }
  for (int korak = 0; korak < 600 && !HasFatalFailure(); ++korak) {
    SCOPED_TRACE(korak);
    const int i = rnd() % N, j = rnd() % N, z = rnd() % N;
    Jedinka* dijete = Krizaj(pop[i], pop[j]);  // i == j now and then
    for (int m = 0; m < 8; ++m) dijete->Mutiraj();
    // Scored afresh, from a copy that shares nothing, with the memo off.
    UkljuciPamcenjeDobrota(false);
    Jedinka svjeza(new Cvor(dijete->korijen));
    UkljuciPamcenjeDobrota(true);
    ASSERT_EQ(svjeza.ToStr(), dijete->ToStr());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(svjeza.dobrota),
              std::bit_cast<std::uint64_t>(dijete->dobrota));
    delete pop[z];
    pop[z] = dijete;
    tekstovi[z] = dijete->ToStr();

    std::map<const Cvor*, int> drzaci;
    for (int m = 0; m < N; ++m) {
      ASSERT_EQ(pop[m]->ToStr(), tekstovi[m]) << "member " << m;
      ASSERT_EQ(NetocnihOblika(pop[m]->korijen), 0) << "member " << m;
      brojiDrzace(pop[m]->korijen, drzaci);
    }
    for (const auto& [cvor, broj] : drzaci)
      ASSERT_EQ(static_cast<int>(cvor->dijeljenja) + 1, broj) << cvor->ToStr();
  }
  for (Jedinka* p : pop) delete p;
}

TEST_F(Krizanje, RandomCrossoversAndMutationsKeepTheDepthBoundAndTheKeptShapes) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  std::vector<Jedinka*> pop;
  for (int i = 0; i < 20; ++i) pop.push_back(new Jedinka());
  for (int korak = 0; korak < 1500; ++korak) {
    int i = rnd() % 20, j = rnd() % 20, z = rnd() % 20;
    Jedinka* dijete = Krizaj(pop[i], pop[j]);
    for (int m = 0; m < 3; ++m) dijete->Mutiraj();
    ASSERT_LE(visina(dijete->korijen), MAKS_DUBINA);
    // The node choice leans on the kept heights and counts: a stale one
    // would shift every later draw.
    ASSERT_EQ(NetocnihOblika(dijete->korijen), 0) << "step " << korak;
    delete pop[z];
    pop[z] = dijete;
  }
  for (Jedinka* p : pop) delete p;
}

int cvorova(const Cvor* n) {
  int b = 1;
  for (const Cvor* c : n->djeca) b += cvorova(c);
  return b;
}

// Twenty random trees, then `koraka` steps of a crossover child mutated
// three times taking a random member's place; each tree is checked, and the
// child's kept shapes too.
void koraci(int koraka, const VrstaPretrage& vrsta,
            const std::function<void(const Jedinka*)>& provjeri) {
  std::vector<Jedinka*> pop;
  for (int i = 0; i < 20; ++i) {
    pop.push_back(new Jedinka(vrsta));
    provjeri(pop.back());
  }
  for (int korak = 0; korak < koraka && !::testing::Test::HasFatalFailure(); ++korak) {
    int i = rnd() % 20, j = rnd() % 20, z = rnd() % 20;
    Jedinka* dijete = Krizaj(pop[i], pop[j], vrsta);
    for (int m = 0; m < 3; ++m) dijete->Mutiraj(vrsta);
    provjeri(dijete);
    EXPECT_EQ(NetocnihOblika(dijete->korijen), 0) << "step " << korak;
    delete pop[z];
    pop[z] = dijete;
  }
  for (Jedinka* p : pop) delete p;
}

// Under a node bound the random trees, the crossover children and the
// mutants keep within it and within the depth, with the kept shapes right;
// without it the same steps grow past it, so the bound is what holds them.
TEST_F(Krizanje, UnderANodeBoundEveryTreeKeepsWithinIt) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  for (int bound : {25, 0}) {
    SCOPED_TRACE(bound);
    VrstaPretrage vrsta;
    vrsta.najviseCvorova = bound;
    vrsta.dubinaNovih = 5;
    generator.stanje = 4242;
    int najvise = 0;
    auto provjeri = [&](const Jedinka* j) {
      najvise = std::max(najvise, cvorova(j->korijen));
      ASSERT_LE(visina(j->korijen), MAKS_DUBINA);
      if (bound > 0) {
        ASSERT_LE(cvorova(j->korijen), bound) << j->ToStr();
      }
    };
    koraci(1500, vrsta, provjeri);
    if (bound == 0) {
      EXPECT_GT(najvise, 25) << "the steps alone stay small";
    }
  }
}

// The greatest height of a tree's terms, as the fit of their coefficients
// takes them: what the root's sums and differences add up.
int visinaClanova(const Cvor* n) {
  const bool zbroj = n->djeca.size() == 2 && (n->vrsta->naziv == "+" || n->vrsta->naziv == "-");
  return zbroj ? std::max(visinaClanova(n->djeca[0]), visinaClanova(n->djeca[1])) : visina(n);
}

class KrizanjeUClanovima : public Krizanje {
 protected:
  void SetUp() override {
    Krizanje::SetUp();
    vrsta.dubina = 8;
    vrsta.dubinaClana = 5;
  }
  VrstaPretrage vrsta;
};

// Where the terms are bounded rather than the tree, a term as deep as the
// bound joins a sum: sin(x*x) + x takes x*cos(x + x*(x*x)), five levels, in
// place of its term x, a tree of six levels. Within a term a graft keeps
// the term within the bound: in place of the x three levels down sin(x*x),
// at most three levels. The whole tree bounded to 5 takes neither.
TEST_F(KrizanjeUClanovima, ASumOfTermsAsDeepAsTheBoundIsBuilt) {
  auto a = [&] { return op("+", {op("sin", {op("*", {x(), x()})}), x()}); };
  auto b = [&] {
    return op("*", {x(), op("cos", {op("+", {x(), op("*", {x(), op("*", {x(), x()})})})})});
  };
  Jedinka ja(a()), jb(b());
  Cvor* zbroj = op("+", {op("sin", {op("*", {x(), x()})}), b()});
  Cvor* uClanu = op(
      "+", {op("sin", {op("*", {op("+", {x(), op("*", {x(), op("*", {x(), x()})})}), x()})}), x()});
  // Post-order: the right x of a is node 4 of 6; b's root node 9 of 10, and
  // of the 8 nodes of b at most three levels high node 7 is x + x*(x*x).
  const struct {
    int r, d;
    Cvor* dijete;
  } slucajevi[] = {{4, 9, zbroj}, {0, 7, uClanu}};
  for (const auto& c : slucajevi) {
    generator.dodaj({c.r, c.d});
    Jedinka* dijete = Krizaj(&ja, &jb, vrsta);
    EXPECT_EQ(dijete->ToStr(), c.dijete->ToStr());
    EXPECT_LE(visinaClanova(dijete->korijen), 5);
    EXPECT_EQ(NetocnihOblika(dijete->korijen), 0);
    delete dijete;
  }
  EXPECT_EQ(visina(zbroj), 6);
  EXPECT_EQ(visinaClanova(uClanu), 5);
  vrsta.dubina = 5;
  vrsta.dubinaClana = 0;
  generator.dodaj({4, 9});
  Jedinka* dijete = Krizaj(&ja, &jb, vrsta);
  EXPECT_EQ(dijete->ToStr(), ja.ToStr());
  delete dijete;
  Pusti(zbroj);
  Pusti(uClanu);
}

// Random trees, crossover children and mutants keep every term within its
// bound and the tree within its depth, with the kept shapes right; and
// sums deeper than a term's bound are among them.
TEST_F(KrizanjeUClanovima, RandomCrossoversAndMutationsKeepEveryTermWithinItsBound) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  generator.stanje = 4242;
  int dubljih = 0;
  auto provjeri = [&](const Jedinka* j) {
    ASSERT_LE(visinaClanova(j->korijen), 5) << j->ToStr();
    ASSERT_LE(visina(j->korijen), 8) << j->ToStr();
    dubljih += visina(j->korijen) > 5;
  };
  koraci(3000, vrsta, provjeri);
  EXPECT_GT(dubljih, 0);
}

}  // namespace
