#include "report/izlaz.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "evolution/jedinka.h"
#include "input/ulaz.h"
#include "nagibar/stanje.h"
#include "podrska/podrska.h"

namespace {

class IzlazTest : public NagibarTest {
 protected:
  Jedinka* zabiljezi(Cvor* stablo, double dobrota) {
    Jedinka* j = new Jedinka(stablo);
    j->dobrota = dobrota;
    MeduRezultati.push_back(j);
    return j;
  }
  PrivremeniDirektorij dir;
};

TEST_F(IzlazTest, ShowsTheFormulaAndWritesEveryImprovementOldestFirst) {
  zabiljezi(x(), 12.5);
  zabiljezi(op("^", {x(), k("2.000000")}), 3.25);
  Jedinka* zadnja = zabiljezi(op("ln", {op("-", {x(), k("-1.500000")})}), 0.000123);
  Izlaz(zadnja);
  EXPECT_EQ(konzola.zapis,
            "\x1b[17;1HGotovo! Najbolja nadena funkcija:\x1b[18;1Hlog((x)-(-1.500000))\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"),
            "plot \"uzorak\", x\n"
            "pause -1 \" medurezultat 1/3 dobrota = 12.500000 \" \n\n"
            "plot \"uzorak\", (x)**(2.000000)\n"
            "pause -1 \" medurezultat 2/3 dobrota = 3.250000 \" \n\n"
            "plot \"uzorak\", log((x)-(-1.500000))\n"
            "pause -1 \" medurezultat 3/3 dobrota = 0.000123 \" \n\n");
}

TEST_F(IzlazTest, NoImprovementGivesAnEmptyScriptAndStillShowsTheFormula) {
  Jedinka j(op("sin", {x()}));
  Izlaz(&j);
  EXPECT_TRUE(dir.postoji("ZaGnuplot"));
  EXPECT_EQ(dir.procitaj("ZaGnuplot"), "");
  EXPECT_EQ(dir.procitaj("uzorak"), "");
  EXPECT_NE(konzola.zapis.find("sin(x)\n"), std::string::npos);
}

TEST_F(IzlazTest, WritesTheSampleOfTheSquareAndReplacesOldFiles) {
  dir.zapisi("uzorak", std::string(10000, 'z'));
  dir.zapisi("ZaGnuplot", "stari sadrzaj\n");
  DonjaGranica = 0;
  GornjaGranica = 1;
  ASSERT_EQ(parsiraj("x^2"), PARSIRAJ_USPJEH);
  Jedinka j(x());
  Izlaz(&j);
  std::string s = dir.procitaj("uzorak");
  EXPECT_EQ(s.substr(0, 18), "0.005000 0.010000\n");
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 100);
  EXPECT_EQ(s.substr(s.size() - 18), "0.995000 1.990000\n");
  EXPECT_EQ(dir.procitaj("ZaGnuplot"), "");
  EXPECT_FALSE(dir.postoji("uzorak.novi"));
}

TEST_F(IzlazTest, AnUnwritableDirectoryIsReportedAndIzlazReturns) {
  if (geteuid() == 0) {
    // root writes anywhere: make the target names directories instead.
    mkdir((dir.put + "/ZaGnuplot").c_str(), 0755);
    mkdir((dir.put + "/ZaGnuplot/x").c_str(), 0755);
    mkdir((dir.put + "/uzorak").c_str(), 0755);
    mkdir((dir.put + "/uzorak/x").c_str(), 0755);
  } else {
    chmod(dir.put.c_str(), 0555);
  }
  Jedinka j(x());
  Izlaz(&j);
  EXPECT_NE(konzola.zapis.find("Datoteku ZaGnuplot nije moguce zapisati!\n"), std::string::npos);
  EXPECT_NE(konzola.zapis.find("Datoteku uzorak nije moguce zapisati!\n"), std::string::npos);
  EXPECT_FALSE(dir.postoji("ZaGnuplot.novi"));
  chmod(dir.put.c_str(), 0755);
}

}  // namespace
