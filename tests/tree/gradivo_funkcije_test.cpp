#include "tree/gradivo_funkcije.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "podrska/podrska.h"
#include "tree/cvor.h"
#include "tree/vrsta_cvora.h"

namespace {

using Tekstovi = std::vector<std::string>;

constexpr int DRAW_LOW =
    0;  // rnd01 = 0: operator in grow, x in rndKonst, a subexpression as a leaf
constexpr int DRAW_HIGH = 2000000000;  // rnd01 about 0.93: a leaf in grow, no subexpression as it

class GradivoTest : public NagibarTest {
 protected:
  static Tekstovi tekstovi(const Gradivo& g) {
    Tekstovi t;
    for (const Cvor* c : g.stabla) t.push_back(c->ToStr());
    return t;
  }
  static int visina(const Cvor* n) {
    int h = 0;
    for (const Cvor* c : n->djeca) h = std::max(h, 1 + visina(c));
    return h;
  }
};

// Each subexpression that holds x and is more than x, inner ones first and
// once each, f whole too; one over an operator not enabled, or a function
// the search has not, is left out with all above it, and what lies inside
// it is still offered. Each sine or cosine brings the other at its
// argument, the chain rule's outer factor. Numbers and pi are constants in their exact digits,
// a minus before a number is the number's sign, before anything else 0-u.
TEST_F(GradivoTest, OffersFsSubexpressionsOverTheEnabledOperators) {
  const struct {
    const char* f;
    std::initializer_list<const char*> operatori;
    Tekstovi gradivo;
  } slucajevi[] = {
      {"exp(-x^2/2)",
       {"+", "-", "*", "/", "^", "exp"},
       {"(x)^(2)", "(0)-((x)^(2))", "((0)-((x)^(2)))/(2)", "exp(((0)-((x)^(2)))/(2))"}},
      {"sin(x)+sin(x+x^2)",
       {"+", "-", "*", "/", "^", "sin", "cos"},
       {"sin(x)", "cos(x)", "(x)^(2)", "(x)+((x)^(2))", "sin((x)+((x)^(2)))", "cos((x)+((x)^(2)))",
        "(sin(x))+(sin((x)+((x)^(2))))"}},
      {"exp(x)/(2+cos(x))",
       {"+", "-", "*", "/", "^", "sin", "cos", "exp"},
       {"exp(x)", "cos(x)", "sin(x)", "(2)+(cos(x))", "(exp(x))/((2)+(cos(x)))"}},
      // sqrt is no operator of the search; x+1 inside it is offered. A
      // sine's cosine only where cos is enabled.
      {"sqrt(x)*sin(x+1)", {"+", "*", "sin"}, {"(x)+(1)", "sin((x)+(1))"}},
      {"2*pi*x", {"*"}, {"((2)*(3.141592653589793))*(x)"}},
      {"-0.5*x + 0x1p-2*x", {"+", "*"}, {"(-0.5)*(x)", "(0.25)*(x)", "((-0.5)*(x))+((0.25)*(x))"}},
      {"pow(x,3)+log(x)", {"+", "^", "ln"}, {"(x)^(3)", "log(x)", "((x)^(3))+(log(x))"}},
      {"sin(x)*cos(x)", {"*", "sin", "cos"}, {"sin(x)", "cos(x)", "(sin(x))*(cos(x))"}},
      // Without "-", a unary minus is (-1)*u; without "^", x^2 is nothing.
      {"-x^2+x", {"+", "*", "^"}, {"(x)^(2)", "(-1)*((x)^(2))", "((-1)*((x)^(2)))+(x)"}},
      {"x^2*sin(x)", {"*", "sin"}, {"sin(x)"}},
      {"-x", {"-"}, {"(0)-(x)"}},
      {"x", {"+"}, {}},
      {"3+2", {"+"}, {}},
      // Texts the reader does not know offer nothing at all.
      {"r := x^2; sin(r)", {"^", "sin"}, {}},
      {"x%2", {"^", "sin"}, {}},
      {"sin(x", {"sin"}, {}},
      {"2x", {"*"}, {}},
      {"sin(x)<1", {"sin"}, {}},
      {"1e999*x", {"*"}, {}},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.f);
    operatori.clear();
    omoguci(s.operatori);
    const Gradivo g = GradivoFunkcije(s.f);
    EXPECT_EQ(tekstovi(g), s.gradivo);
    for (const Cvor* c : g.stabla) EXPECT_EQ(c->visina, visina(c)) << c->ToStr();
  }
}

// A long f offers its first hundred, inner ones first; one nested deeper
// than the reader follows, or with a long run of minus signs, none.
TEST_F(GradivoTest, ALongOrDeepTextOffersABoundedNumber) {
  omoguci({"+", "-", "sin"});
  std::string zbroj = "sin(x+1)";
  for (int i = 2; i <= 300; ++i) zbroj += "+sin(x+" + std::to_string(i) + ")";
  const Gradivo g = GradivoFunkcije(zbroj);
  ASSERT_EQ(g.stabla.size(), 100u);
  EXPECT_EQ(g.stabla[0]->ToStr(), "(x)+(1)");
  EXPECT_EQ(g.stabla[1]->ToStr(), "sin((x)+(1))");
  const std::string duboko = std::string(1000, '(') + "sin(x)" + std::string(1000, ')');
  EXPECT_TRUE(GradivoFunkcije(duboko).stabla.empty());
  EXPECT_TRUE(GradivoFunkcije(std::string(100000, '-') + "sin(x)").stabla.empty());
}

// A copy owns trees of its own, the same formulas.
TEST_F(GradivoTest, ACopyIsDeep) {
  omoguci({"+", "sin"});
  Gradivo a = GradivoFunkcije("sin(x)+x");
  const Gradivo b = a;
  ASSERT_EQ(b.stabla.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(a.stabla[i], b.stabla[i]);
    EXPECT_TRUE(IstaStabla(a.stabla[i], b.stabla[i]));
  }
  a = Gradivo();
  EXPECT_EQ(tekstovi(b), (Tekstovi{"sin(x)", "(sin(x))+(x)"}));
}

// A leaf of a random tree is, now and then, a copy of one of f's
// subexpressions that fits in the levels left: x times exp(-x^2/2) is a tree
// of depth 5, within the depth a fitting search keeps.
TEST_F(GradivoTest, ALeafMayBeASubexpressionThatFits) {
  omoguci({"*", "-", "/", "^", "exp"});
  const Gradivo g = GradivoFunkcije("exp(-x^2/2)");
  ASSERT_EQ(g.stabla.size(), 4u);
  const NacinKonstanti nacin(5, nullptr, &g.stabla);
  // grow(5): an operator, "*"; its left a leaf, not f's, x; its right a
  // leaf, f's, the fourth of the four that fit in 4 levels.
  generator.dodaj({DRAW_LOW, 0, DRAW_HIGH, DRAW_HIGH, DRAW_LOW, DRAW_HIGH, DRAW_LOW, 3});
  Cvor* t = grow(5, nacin);
  EXPECT_EQ(t->ToStr(), "(x)*(exp(((0)-((x)^(2)))/(2)))");
  EXPECT_EQ(visina(t), 5);
  EXPECT_EQ(generator.brojVucenja, 8);
  EXPECT_NE(t->djeca[1], g.stabla[3]) << "a copy, not the offered tree itself";
  Pusti(t);
  // With one level left only x^2 fits: the draw among them is of one.
  generator.dodaj({DRAW_HIGH, DRAW_LOW, 7});
  t = grow(1, nacin);
  EXPECT_EQ(t->ToStr(), "(x)^(2)");
  Pusti(t);
  // full's leaves have no levels left: no draw is spent on f's trees.
  generator.brojVucenja = 0;
  generator.dodaj({0, DRAW_LOW});
  t = full(1, nacin);
  EXPECT_EQ(t->ToStr(), "(x)*(x)");
  EXPECT_EQ(generator.brojVucenja, 3);
  Pusti(t);
}

// Random trees with f's subexpressions stay within their budget and hold
// them; without them a tree is drawn exactly as before, draw for draw.
TEST_F(GradivoTest, RandomTreesHoldThemWithinTheBudgetAndWithoutThemDrawAsBefore) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos", "ln", "exp"});
  const Gradivo g = GradivoFunkcije("sin(x)+sin(x+x^2)");
  const NacinKonstanti s(5, nullptr, &g.stabla);
  int sGradivom = 0;
  for (int i = 0; i < 300; ++i) {
    Cvor* t = rndStablo(5, s);
    EXPECT_LE(visina(t), 5);
    sGradivom += t->ToStr().find("sin((x)+((x)^(2)))") != std::string::npos;
    Pusti(t);
  }
  EXPECT_GT(sGradivom, 0);
  const unsigned long long pocetak = generator.stanje;
  std::vector<std::string> bez, prazno;
  for (int i = 0; i < 100; ++i) {
    Cvor* t = rndStablo(5, NacinKonstanti(5));
    bez.push_back(t->ToStr());
    Pusti(t);
  }
  generator.stanje = pocetak;
  const std::vector<Cvor*> nijedno;
  for (int i = 0; i < 100; ++i) {
    Cvor* t = rndStablo(5, NacinKonstanti(5, nullptr, &nijedno));
    prazno.push_back(t->ToStr());
    Pusti(t);
  }
  EXPECT_EQ(bez, prazno);
}

}  // namespace
