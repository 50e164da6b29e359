/*
 * Checks how a node is picked from a tree under a limit on the height of its subtree:
 * IzbrojiCvorove counts the eligible nodes, NadiNtog finds the k-th of them in post-order, and
 * SlucajniCvor gets k from one draw modulo that count. The cases share one four-node tree, built
 * anew by SetUp and owned through korijen.
 */
#include "tree/odabir.h"

#include <gtest/gtest.h>

#include "podrska/podrska.h"

namespace {

// The tree (x)+(sin(x)); in post-order: x (depth 1), x (depth 2), sin, +.
class OdabirCvora : public NagibarTest {
 public:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "sin"});
    lijevi = novi(&konstante[0]);
    donji = novi(&konstante[0]);
    // Indexes follow the order given to omoguci: 0 is "+", 1 is "sin".
    sinus = novi(&operatori[1]);
    sinus->djeca.push_back(donji);
    korijen = novi(&operatori[0]);
    korijen->djeca = {lijevi, sinus};
  }
  void TearDown() override {
    // Frees all four nodes, and does so before the base teardown, while the kinds they point to
    // are still in place.
    delete korijen;
    NagibarTest::TearDown();
  }
  static Cvor* novi(VrstaCvora* v) {
    Cvor* n = new Cvor();
    n->vrsta = v;
    return n;
  }

  // Public because the tables form &OdabirCvora::lijevi inside classes derived by TEST_F, which
  // C++ refuses for protected members named through the base.
  Cvor* korijen;
  Cvor* lijevi;
  Cvor* donji;
  Cvor* sinus;
};

TEST_F(OdabirCvora, CountsEligibleNodesAndReportsTheHeight) {
  struct Slucaj {
    int granica;
    int broj;
  } slucajevi[] = {{12, 4}, {2, 4}, {1, 3}, {0, 2}};
  // Heights are 0 for both x, 1 for sin and 2 for +. Limit 1 thus leaves out the root (3 nodes),
  // limit 0 leaves just the leaves (2), while m is the greatest depth whatever the limit.
  for (const Slucaj& s : slucajevi) {
    int m = 0;
    EXPECT_EQ(IzbrojiCvorove(korijen, s.granica, 0, m), s.broj) << "limit " << s.granica;
    EXPECT_EQ(m, 2);
  }
  int m = 5;
  IzbrojiCvorove(korijen, 12, 0, m);
  EXPECT_EQ(m, 5) << "m is never lowered";
}

TEST_F(OdabirCvora, FindsTheWorkedExampleNodesInPostOrder) {
  struct Slucaj {
    int granica;
    int k;
    Cvor* OdabirCvora::*cvor;
    int dubina;
  } slucajevi[] = {
      {12, 0, &OdabirCvora::lijevi, 1}, {12, 1, &OdabirCvora::donji, 2},
      {12, 2, &OdabirCvora::sinus, 1},  {12, 3, &OdabirCvora::korijen, 0},
      {1, 0, &OdabirCvora::lijevi, 1},  {1, 1, &OdabirCvora::donji, 2},
      {1, 2, &OdabirCvora::sinus, 1},   {0, 0, &OdabirCvora::lijevi, 1},
      {0, 1, &OdabirCvora::donji, 2},
  };
  for (const Slucaj& s : slucajevi) {
    // Fresh variables for each case, since the search changes them.
    int k = s.k, m = 0, nadena = -1;
    EXPECT_EQ(NadiNtog(korijen, s.granica, k, 0, m, nadena), this->*s.cvor)
        << "limit " << s.granica << " k " << s.k;
    EXPECT_EQ(nadena, s.dubina);
  }
}

TEST_F(OdabirCvora, ReturnsNullAndCountsDownWhenKIsPastTheLast) {
  int k = 5, m = 0, nadena = -7;
  EXPECT_EQ(NadiNtog(korijen, 1, k, 0, m, nadena), nullptr);
  // Three nodes are eligible at limit 1, each lowering k by one: 5 - 3 = 2. The found depth stays
  // untouched.
  EXPECT_EQ(k, 2);
  EXPECT_EQ(nadena, -7);
}

TEST_F(OdabirCvora, SlucajniCvorTakesTheDrawModuloTheCount) {
  struct Slucaj {
    int granica;
    int draw;
    Cvor* OdabirCvora::*cvor;
    int dubina;
  } slucajevi[] = {
      {12, 7, &OdabirCvora::korijen, 0},  // 7 mod 4 = 3
      {12, 4, &OdabirCvora::lijevi, 1},
      {1, 5, &OdabirCvora::sinus, 1},  // 5 mod 3 = 2: the root is never chosen
      {0, 3, &OdabirCvora::donji, 2},
  };
  for (const Slucaj& s : slucajevi) {
    generator.dodaj({s.draw});
    int dubina = -1;
    EXPECT_EQ(SlucajniCvor(korijen, s.granica, dubina), this->*s.cvor);
    EXPECT_EQ(dubina, s.dubina);
  }
  EXPECT_EQ(generator.brojVucenja, 4) << "one draw per selection";
}

TEST_F(OdabirCvora, ALoneNodeIsAlwaysChosen) {
  generator.dodaj({123456});
  int dubina = -1;
  EXPECT_EQ(SlucajniCvor(lijevi, 0, dubina), lijevi);
  // Depth is measured from the node passed in, not from the root of the fixture's tree.
  EXPECT_EQ(dubina, 0);
}

}  // namespace
