#include "nagibar/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "evolution/jedinka.h"
#include "nagibar/stanje.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"

namespace {

// The whole program on exp(x) over [0, 1] with + and * (no exact fit, so a run
// goes on until its limits), in a directory of its own.
class ProgramTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    // Init fills the kind tables itself.
    sviOperatori.clear();
    konstante.clear();
    dir.zapisi("operatori", "+ *\n");
    dir.zapisi("ulaz", "0 1 exp(x)\n");
    lazniSat.korakPoCitanju = 0.001 * TIKOVA_U_SEKUNDI;
  }

  // The formula behind the result sentence: up to the line end.
  std::string prikazanaFormula() const {
    const std::string recenica = "Gotovo! Najbolja nadena funkcija:";
    std::size_t p = konzola.zapis.find(recenica);
    if (p == std::string::npos) return "";
    p = konzola.zapis.find('H', p + recenica.size()) + 1;  // the cursor move to row 18
    return konzola.zapis.substr(p, konzola.zapis.find('\n', p) - p);
  }

  std::size_t brojRedaka(const std::string& ime) const {
    std::string s = dir.procitaj(ime);
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
  }

  PrivremeniDirektorij dir;
};

// Ctrl+C during the search: the search stops between two steps, and the
// program shows the latest improvement, writes every kept one and ends with 1.
TEST_F(ProgramTest, AnInterruptDuringTheSearchShowsTheLatestImprovement) {
  PrekidNaCitanju prekid(lazniSat, 200);
  postaviSat(&prekid);
  EXPECT_EQ(Pokreni(), 1);
  postaviSat(&lazniSat);
  EXPECT_LE(lazniSat.brojCitanja, 203) << "the search went on after the interrupt";
  ASSERT_GE(MeduRezultati.size(), 1u);
  EXPECT_EQ(prikazanaFormula(), MeduRezultati.back()->ToStr());
  EXPECT_EQ(brojRedaka("ZaGnuplot"), 3 * MeduRezultati.size());
  EXPECT_EQ(brojRedaka("uzorak"), 100u);
}

// Ctrl+C while the first population is built: no run searches, and the
// result is a fresh random individual with an empty ZaGnuplot.
TEST_F(ProgramTest, AnInterruptBeforeAnyImprovementShowsAFreshIndividual) {
  PrekidNaVucenju prekid(generator, 300);
  postaviGenerator(&prekid);
  EXPECT_EQ(Pokreni(), 1);
  postaviGenerator(&generator);
  EXPECT_EQ(lazniSat.brojCitanja, 0) << "a run read its clock after the interrupt";
  EXPECT_TRUE(MeduRezultati.empty());
  EXPECT_FALSE(prikazanaFormula().empty());
  EXPECT_TRUE(dir.postoji("ZaGnuplot"));
  EXPECT_EQ(dir.procitaj("ZaGnuplot"), "");
  EXPECT_EQ(brojRedaka("uzorak"), 100u);
}

}  // namespace
