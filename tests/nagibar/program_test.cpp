#include "nagibar/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "nagibar/opcije.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "stanje/stanje.h"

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

// The interrupt that ends the search does not also cut the tuning of the
// result that its output shows: only a further one does.
TEST_F(ProgramTest, AnInterruptDuringTheSearchStillTunesTheResult) {
  dir.zapisi("operatori", "+ *\n");
  dir.zapisi("ulaz", "0 1 2.5*x^2\n");
  PrekidNaCitanju prekid(lazniSat, 300);
  postaviSat(&prekid);
  EXPECT_EQ(Pokreni(), 1);
  postaviSat(&lazniSat);
  // The result shown is (x)*(5.287361), whose constant tunes to 5.
  EXPECT_NE(konzola.zapis.find("Dotjerano: 5*x (Kazna: "), std::string::npos) << konzola.zapis;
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

// The title: drawn at column 20 of rows 1, 3 and 4 of a cleared screen, with
// the seed on row 2, the cursor left behind the last line for a message about
// the input; in plain lines four lines, after the notice when the window is
// too small.
TEST_F(ProgramTest, InitDrawsTheTitleOrWritesItsLines) {
  const std::string linije =
      "Nagibar funkcija\n"
      "Sjeme: 4294967295\n"
      "Trazi formulu derivacije zadane funkcije\n"
      "genetskim programiranjem nad stablima izraza\n";
  struct Slucaj {
    const char* opis;
    OpisKonzole konzola;
    std::string zapis;
  } slucajevi[] = {
      {"80x25",
       {true, 25, 80},
       "\x1b[2J\x1b[1;1H\x1b[1;20HNagibar funkcija\x1b[2;20HSjeme: 4294967295\x1b[3;20HTrazi formulu derivacije zadane "
       "funkcije\x1b[4;20Hgenetskim programiranjem nad stablima izraza"},
      {"63x18", {true, 18, 63}, ""},
      {"not a terminal", {false, 0, 0}, linije},
      {"62x18",
       {true, 18, 62},
       "Prozor terminala je premalen za prikaz (treba barem 63 x 18 znakova): ispis ide redak po "
       "redak.\n" +
           linije},
  };
  slucajevi[1].zapis = slucajevi[0].zapis;
  for (const Slucaj& s : slucajevi) {
    sviOperatori.clear();
    konstante.clear();
    konzola.zapis.clear();
    konzola.opisKonzole = s.konzola;
    Init(4294967295u);
    EXPECT_EQ(konzola.zapis, s.zapis) << s.opis;
  }
}

// A budget of the whole search stands behind the seed, on the screen and in
// plain lines alike.
TEST_F(ProgramTest, InitShowsTheBudgetBehindTheSeed) {
  konzola.opisKonzole = {true, 25, 80};
  Init(7, 30);
  EXPECT_NE(konzola.zapis.find("\x1b[2;20HSjeme: 7  Vrijeme: 30 s\x1b[3;20H"), std::string::npos)
      << konzola.zapis;
  sviOperatori.clear();
  konstante.clear();
  konzola.zapis.clear();
  konzola.opisKonzole = {false, 0, 0};
  Init(7, 86400);
  EXPECT_NE(konzola.zapis.find("\nSjeme: 7  Vrijeme: 86400 s\nTrazi"), std::string::npos) << konzola.zapis;
}

std::vector<std::string> redci(const std::string& zapis) {
  std::vector<std::string> r;
  std::istringstream s(zapis);
  for (std::string red; std::getline(s, red);) r.push_back(red);
  return r;
}

// Output into a file, TERM=dumb, or a window too small: no escape byte, the
// title, a line for each run's start and one for each improvement of that
// run, then the result block; the same files and status as on a screen. A
// window too small says so first.
TEST_F(ProgramTest, PlainLinesGiveTheTitleTheRunsTheImprovementsAndTheResult) {
  struct Slucaj {
    const char* opis;
    OpisKonzole opis_;
    bool premalen;
  } slucajevi[] = {{"not a terminal", {false, 0, 0}, false}, {"60x12", {true, 12, 60}, true}};
  const std::regex poboljsanje(
      "Pokretanje: ([1-8]) / 8  Kazna: [0-9]+\\.[0-9]{5}  Prosjecno odstupanje: [0-9]+\\.[0-9]{5}  "
      "Prosjecno relativno odstupanje: [0-9]+\\.[0-9]{5}%  "
      "Trajanje izvodenja: [0-9]+\\.[0-9]s / 40");
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    TearDown();
    SetUp();
    konzola.zapis.clear();
    konzola.opisKonzole = s.opis_;
    lazniSat.korakPoCitanju = 0.01 * TIKOVA_U_SEKUNDI;
    ASSERT_EQ(Pokreni(), 0);
    EXPECT_EQ(konzola.zapis.find('\x1b'), std::string::npos);
    std::vector<std::string> r = redci(konzola.zapis);
    std::size_t i = 0;
    if (s.premalen) {
      ASSERT_GT(r.size(), i);
      EXPECT_EQ(r[i++],
                "Prozor terminala je premalen za prikaz (treba barem 63 x 18 znakova): ispis ide "
                "redak po redak.");
    }
    ASSERT_GT(r.size(), i + 4);
    EXPECT_EQ(r[i++], "Nagibar funkcija");
    EXPECT_TRUE(std::regex_match(r[i++], std::regex("Sjeme: [0-9]+"))) << r[i - 1];
    EXPECT_EQ(r[i++], "Trazi formulu derivacije zadane funkcije");
    EXPECT_EQ(r[i++], "genetskim programiranjem nad stablima izraza");
    std::size_t poboljsanja = 0;
    for (int run = 1; run <= 8; ++run) {
      ASSERT_GT(r.size(), i);
      EXPECT_EQ(r[i++], "Pokretanje: " + std::to_string(run) +
                            " / 8  Trazim... (za prijevremeni prekid pritisnite Ctrl+C)");
      std::smatch m;
      for (; i < r.size() && std::regex_match(r[i], m, poboljsanje); ++i, ++poboljsanja)
        EXPECT_EQ(m[1], std::to_string(run)) << r[i];
    }
    EXPECT_EQ(poboljsanja, MeduRezultati.size());
    ASSERT_GE(MeduRezultati.size(), 1u);
    // The tuned row comes when tuning the result's constants pays.
    const bool dotjerano = r.size() > i + 3 && r[i + 3].rfind("Dotjerano: ", 0) == 0;
    // The front closes the output: its heading, then one row per size.
    const std::size_t fronta = i + (dotjerano ? 5 : 4);
    ASSERT_GT(r.size(), fronta + 1) << konzola.zapis;
    EXPECT_EQ(r[fronta], "Fronta (najmanja Kazna za broj cvorova):");
    for (std::size_t k = fronta + 1; k < r.size(); ++k)
      EXPECT_TRUE(std::regex_match(r[k], std::regex("Cvorova: +[0-9]+  Kazna: \\S+ +\\S.*")))
          << r[k];
    EXPECT_EQ(r[i], "Gotovo! Najbolja nadena funkcija:");
    EXPECT_EQ(r[i + 1], MeduRezultati.back()->ToStr());
    EXPECT_EQ(r[i + 2].rfind("Sazeto: ", 0), 0u) << r[i + 2];
    const std::string& derivacija = r[fronta - 1];
    EXPECT_EQ(derivacija.rfind("Tocna derivacija: exp(x) (najvece odstupanje: ", 0), 0u)
        << derivacija;
    EXPECT_EQ(brojRedaka("ZaGnuplot"), 3 * MeduRezultati.size());
    EXPECT_EQ(brojRedaka("uzorak"), 100u);
  }
}

// --vrijeme 30: each run may last 3.75 s, which the improvements' lines show
// as the run's limit, and none of them comes later in its run.
TEST_F(ProgramTest, ABudgetGivesEachRunAnEighthOfIt) {
  konzola.opisKonzole = {false, 0, 0};
  lazniSat.korakPoCitanju = 0.002 * TIKOVA_U_SEKUNDI;
  Opcije opcije;
  opcije.sjeme = 3;
  opcije.vrijeme = 30;
  ASSERT_EQ(Pokreni(opcije), 0);
  std::vector<std::string> r = redci(konzola.zapis);
  ASSERT_GT(r.size(), 1u);
  EXPECT_EQ(r[1], "Sjeme: 3  Vrijeme: 30 s");
  const std::regex poboljsanje("Pokretanje: [1-8] / 8  Kazna: .*  Trajanje izvodenja: ([0-9.]+)s / 3\\.75");
  std::size_t poboljsanja = 0;
  for (const std::string& red : r) {
    std::smatch m;
    if (red.rfind("Pokretanje: ", 0) != 0 || red.find("Kazna:") == std::string::npos) continue;
    ASSERT_TRUE(std::regex_match(red, m, poboljsanje)) << red;
    EXPECT_LE(std::stod(m[1]), 3.8) << red;
    ++poboljsanja;
  }
  EXPECT_EQ(poboljsanja, MeduRezultati.size());
  EXPECT_GE(poboljsanja, 1u);
}

}  // namespace
