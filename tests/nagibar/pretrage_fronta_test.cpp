// The front with several searches: each child sends its own, the program
// merges them and shows the rows of all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "nagibar/opcije.h"
#include "nagibar/program.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

namespace {

class PretrageFrontaTest : public NagibarTest {
 protected:
  void SetUp() override {
    NagibarTest::SetUp();
    sviOperatori.clear();
    konstante.clear();
    dir.zapisi("operatori", "+ *\n");
    dir.zapisi("ulaz", "0 1 exp(x)\n");
    konzola.opisKonzole = {false, 0, 0};
    lazniSat.korakPoCitanju = 0.01 * TIKOVA_U_SEKUNDI;
  }
  PrivremeniDirektorij dir;
};

// The program itself scores nothing: every row comes from a child's front.
// The best of all was offered to the front of the search that found it, so
// the merged front reaches it, and each row scores as its text.
TEST_F(PretrageFrontaTest, TheFrontsOfAllSearchesAreMergedAndShown) {
  Opcije o;
  o.brojPretraga = 3;
  o.sjeme = 11;
  EXPECT_EQ(Pokreni(o), 0);
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  ASSERT_FALSE(MeduRezultati.empty());
  const double najbolja = MeduRezultati.back()->dobrota;

  std::istringstream f(dir.procitaj("Fronta"));
  std::vector<double> kazne;
  for (std::string linija; std::getline(f, linija);) {
    std::vector<std::string> polja;
    std::istringstream l(linija);
    for (std::string p; std::getline(l, p, '\t');) polja.push_back(p);
    ASSERT_GE(polja.size(), 3u) << linija;
    kazne.push_back(std::strtod(polja[1].c_str(), nullptr));
    EXPECT_EQ(kazne.back(), KaznaPrekoEvaluatora(polja[2])) << linija;
    if (kazne.size() > 1) {
      EXPECT_LT(kazne.back(), kazne[kazne.size() - 2]) << linija;
    }
  }
  ASSERT_GE(kazne.size(), 2u) << konzola.zapis;
  EXPECT_LT(kazne.back() * OMJER_POBOLJSANJA, najbolja) << konzola.zapis;
  EXPECT_NE(konzola.zapis.find("\nFronta (najmanja Kazna za broj cvorova):\nCvorova: "),
            std::string::npos)
      << konzola.zapis;
}

}  // namespace
