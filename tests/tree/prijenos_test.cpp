#include "tree/prijenos.h"

#include <gtest/gtest.h>

#include <string>

#include "podrska/podrska.h"

namespace {

class PrijenosTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  }
};

// A tree read back from its text is the same tree: the same renderings
// (constants to the last digit) and the same text again.
TEST_F(PrijenosTest, ARandomTreeComesBackWhole) {
  PrimljeneKonstante primljene;
  for (int i = 0; i < 300; ++i) {
    Cvor* stablo = rndStablo(MAKS_DUBINA);
    std::string zapis = ZapisiStablo(stablo);
    Cvor* procitano = ProcitajStablo(zapis, primljene);
    ASSERT_NE(procitano, nullptr) << zapis;
    EXPECT_EQ(procitano->ToStr(), stablo->ToStr());
    EXPECT_EQ(procitano->ToGnu(), stablo->ToGnu());
    EXPECT_EQ(ZapisiStablo(procitano), zapis);
    delete procitano;
    delete stablo;
  }
}

// A constant read twice is one kind; a constant never becomes the variable.
TEST_F(PrijenosTest, ConstantsAreKeptOncePerText) {
  PrimljeneKonstante primljene;
  Cvor* a = ProcitajStablo("2 #-3.500000 #-3.500000", primljene);
  Cvor* b = ProcitajStablo("#-3.500000", primljene);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->djeca[0]->vrsta, a->djeca[1]->vrsta);
  EXPECT_EQ(a->djeca[0]->vrsta, b->vrsta);
  EXPECT_EQ(a->ToStr(), "(-3.500000)*(-3.500000)");
  delete a;
  delete b;
}

// A fitted constant comes as its shortest exact decimals, which may be whole:
// gnuplot's form gets a point, as gnuplot divides integers as integers
// ((2)/(3) is 0 there); the evaluator's form stays the text that came.
TEST_F(PrijenosTest, WholeConstantsAreRealsForGnuplot) {
  PrimljeneKonstante primljene;
  Cvor* a = ProcitajStablo("3 #2 3 #-0 #0.00365803232874331", primljene);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ToStr(), "(2)/((-0)/(0.00365803232874331))");
  EXPECT_EQ(a->ToGnu(), "(2.0)/((-0.0)/(0.00365803232874331))");
  delete a;
}

// Anything but a whole tree over these operators within the depth limit.
TEST_F(PrijenosTest, WhatIsNotAWholeTreeIsRefused) {
  std::string preduboko = "x";
  for (int i = 0; i <= MAKS_DUBINA; ++i) preduboko = "5 " + preduboko;
  std::string najdublje = "x";
  for (int i = 0; i < MAKS_DUBINA; ++i) najdublje = "5 " + najdublje;
  PrimljeneKonstante primljene;
  Cvor* n = ProcitajStablo(najdublje, primljene);
  EXPECT_NE(n, nullptr) << "a tree exactly as deep as allowed";
  delete n;
  for (const std::string& zapis :
       {std::string(""), std::string("0"), std::string("0 x"), std::string("x x"),
        std::string("9 x"), std::string("17 x x"), std::string("#"), std::string("#1e5"),
        std::string("#nan"), std::string("#1.0.0"), std::string("y"), std::string("0  x x"),
        std::string("-1 x x"), preduboko}) {
    EXPECT_EQ(ProcitajStablo(zapis, primljene), nullptr) << "'" << zapis << "'";
  }
}

}  // namespace
