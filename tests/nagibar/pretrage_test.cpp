#include "nagibar/pretrage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "evolution/evolucija.h"
#include "evolution/jedinka.h"
#include "nagibar/opcije.h"
#include "nagibar/program.h"
#include "ocjena/dobrota_stabla.h"
#include "platform/prekid.h"
#include "podrska/podrska.h"
#include "report/ciscenje.h"
#include "report/jednakost.h"
#include "stanje/stanje.h"
#include "tree/cvor.h"
#include "tree/konstante_funkcije.h"

namespace {

// Several searches of the whole program on exp(x) over [0, 1] with + and *,
// each in a child of this process, in plain lines.
class PretrageTest : public NagibarTest {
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

  std::vector<std::string> redci() const {
    std::vector<std::string> r;
    std::istringstream s(konzola.zapis);
    for (std::string red; std::getline(s, red);) r.push_back(red);
    return r;
  }

  std::size_t brojRedaka(const std::string& ime) const {
    std::string s = dir.procitaj(ime);
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
  }

  static Opcije opcije(int pretraga, unsigned int sjeme) {
    Opcije o;
    o.brojPretraga = pretraga;
    o.sjeme = sjeme;
    return o;
  }

  // No child of this process is left, running or unreaped.
  static void nijednoDijete() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  // The result shown is the last kept improvement (without the zero terms
  // of a fitted one), and the files hold every one.
  void provjeriIzlaz() {
    std::vector<std::string> r = redci();
    auto it = std::find(r.begin(), r.end(), "Gotovo! Najbolja nadena funkcija:");
    ASSERT_NE(it, r.end()) << konzola.zapis;
    ASSERT_NE(it + 1, r.end());
    if (!MeduRezultati.empty()) {
      std::unique_ptr<Cvor> bez(BezNultihClanova(MeduRezultati.back()->korijen));
      EXPECT_EQ(*(it + 1), bez->ToStr());
    }
    EXPECT_EQ(brojRedaka("ZaGnuplot"), 3 * MeduRezultati.size());
    EXPECT_EQ(brojRedaka("uzorak"), 100u);
  }

  PrivremeniDirektorij dir;
};

TEST(SjemePretrage, SearchZeroKeepsTheSeedAndTheOthersDiffer) {
  for (unsigned int s : {0u, 1u, 12345u, 4294967295u}) {
    EXPECT_EQ(SjemePretrage(s, 0), s);
    std::set<unsigned int> sjemena;
    for (int k = 0; k < MAKS_PRETRAGA; ++k) sjemena.insert(SjemePretrage(s, k));
    EXPECT_EQ(sjemena.size(), static_cast<std::size_t>(MAKS_PRETRAGA)) << s;
  }
  EXPECT_NE(SjemePretrage(1, 1), SjemePretrage(2, 1));
}

// Three searches: every improvement kept beats the one before by the rule a
// single search keeps its own by, each names the search that found it, and
// the result and the files are the best of them all.
TEST_F(PretrageTest, TheBestOfAllSearchesIsKeptByTheImprovementRule) {
  postaviGenerator(nullptr);  // the seeds tell the searches apart
  ASSERT_EQ(Pokreni(opcije(3, 11)), 0);
  nijednoDijete();
  ASSERT_GE(MeduRezultati.size(), 2u);
  for (std::size_t i = 1; i < MeduRezultati.size(); ++i)
    EXPECT_LT(MeduRezultati[i]->dobrota / MeduRezultati[i - 1]->dobrota, OMJER_POBOLJSANJA) << i;

  std::vector<std::string> r = redci();
  ASSERT_GT(r.size(), 5u);
  EXPECT_EQ(r[1], "Sjeme: 11");
  EXPECT_EQ(r[4], "Pretrage: 3  Trazim... (za prijevremeni prekid pritisnite Ctrl+C)");
  const std::regex poboljsanje(
      "Pretraga: ([1-3])  Pokretanje: [1-8] / 8  Kazna: [0-9]+\\.[0-9]{5}  .*");
  std::size_t poboljsanja = 0;
  std::set<std::string> pretrage;
  for (const std::string& red : r) {
    std::smatch m;
    if (!std::regex_match(red, m, poboljsanje)) continue;
    ++poboljsanja;
    pretrage.insert(m[1]);
  }
  EXPECT_EQ(poboljsanja, MeduRezultati.size());
  EXPECT_EQ(konzola.zapis.find("neocekivano"), std::string::npos) << konzola.zapis;
  provjeriIzlaz();
}

// Records an interrupt, as the SIGINT handler does, at the n-th reading of
// the wrapped clock in the process that made it: the program, not a search.
class PrekidURoditelju final : public Sat {
 public:
  PrekidURoditelju(Sat& s, long n) : sat(s), ostalo(n), roditelj(::getpid()) {}
  double citaj() override {
    if (::getpid() == roditelj && --ostalo == 0) prekidZatrazen = 1;
    return sat.citaj();
  }
  Sat& sat;
  long ostalo;
  pid_t roditelj;
};

// An interrupt reaches every search: the program collects what they kept,
// shows the latest improvement and ends with 1, leaving no child.
TEST_F(PretrageTest, AnInterruptStopsEverySearchAndShowsTheBest) {
  // The program reads its clock once a loop, at least every 100 ms; the
  // searches alone would take far longer than these readings.
  lazniSat.korakPoCitanju = 0.0001 * TIKOVA_U_SEKUNDI;
  PrekidURoditelju prekid(lazniSat, 20);
  postaviSat(&prekid);
  EXPECT_EQ(Pokreni(opcije(4, 3)), 1);
  postaviSat(&lazniSat);
  nijednoDijete();
  provjeriIzlaz();
}

// Kills the process it draws in at its n-th draw, when that process is a
// child and the first to get there: one search dies.
class SmrtJednePretrage final : public Generator {
 public:
  SmrtJednePretrage(Generator& g, long n, std::string zeton)
      : generator(g), ostalo(n), zeton(std::move(zeton)), roditelj(::getpid()) {}
  int sljedeci() override {
    if (--ostalo == 0 && ::getpid() != roditelj) {
      int fd = ::open(zeton.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
      if (fd >= 0) ::raise(SIGKILL);
    }
    return generator.sljedeci();
  }
  Generator& generator;
  long ostalo;
  std::string zeton;
  pid_t roditelj;
};

// A search that dies is reported in one line; the others go on, and what was
// kept stays kept.
TEST_F(PretrageTest, ASearchThatDiesIsReportedAndTheOthersFinish) {
  SmrtJednePretrage smrt(generator, 20000, dir.put + "/umrla");
  postaviGenerator(&smrt);
  EXPECT_EQ(Pokreni(opcije(3, 5)), 0);
  postaviGenerator(&generator);
  nijednoDijete();
  EXPECT_TRUE(dir.postoji("umrla"));
  std::regex obavijest("Pretraga [1-3] je neocekivano zavrsila \\(signalom 9\\); ostale se nastavljaju\\.");
  int obavijesti = 0;
  for (const std::string& red : redci()) obavijesti += std::regex_match(red, obavijest) ? 1 : 0;
  EXPECT_EQ(obavijesti, 1) << konzola.zapis;
  provjeriIzlaz();
}

// Kills every described search at its first draw, leaving those aimed at
// short formulas.
class SamoKratke final : public Generator {
 public:
  explicit SamoKratke(Generator& g) : generator(g) {}
  int sljedeci() override {
    if (VrstaOvePretrage().dubina == MAKS_DUBINA && ::getpid() != roditelj) ::raise(SIGKILL);
    return generator.sljedeci();
  }
  Generator& generator;
  pid_t roditelj = ::getpid();
};

// Every constant in the tree, by its text.
void Konstante(const Cvor* n, std::vector<std::string>& tekstovi) {
  if (n->vrsta->naziv == "K") tekstovi.push_back(n->vrsta->oblik);
  for (const Cvor* d : n->djeca) Konstante(d, tekstovi);
}

// The constants of the tree a search that fits coefficients bred, from the
// formula it hands on: c0 + the tree with each term t written as c * t (for
// a quotient, c0 + (c' + its numerator so) / its denominator).
void KonstanteBezKoeficijenata(const Cvor* formula, std::vector<std::string>& tekstovi) {
  std::function<void(const Cvor*)> kostur = [&](const Cvor* n) {
    if (n->djeca.size() == 2 && (n->vrsta->naziv == "+" || n->vrsta->naziv == "-")) {
      kostur(n->djeca[0]);
      kostur(n->djeca[1]);
    } else if (n->djeca.size() == 2 && n->vrsta->naziv == "*") {
      Konstante(n->djeca[1], tekstovi);
    } else {
      ADD_FAILURE() << "a term without its coefficient: " << n->ToStr();
    }
  };
  ASSERT_EQ(formula->vrsta->naziv, "+");
  const Cvor* zbroj = formula->djeca[1];
  // A quotient: c' + the numerator's terms, over the denominator as bred.
  if (zbroj->djeca.size() == 2 && zbroj->vrsta->naziv == "/") {
    Konstante(zbroj->djeca[1], tekstovi);
    ASSERT_EQ(zbroj->djeca[0]->vrsta->naziv, "+");
    zbroj = zbroj->djeca[0]->djeca[1];
  }
  kostur(zbroj);
}

// With two searches one aims at short formulas, and what it finds is shown
// and kept as any search's: every improvement, the result and the file
// ZaGnuplot score as their trees do. Its trees keep within its depth and
// draw whole constants; what it hands on has their coefficients written in.
TEST_F(PretrageTest, ASearchForShortFormulasIsKeptAsAnyOther) {
  // All but a quarter, and one described at the least: a single search is
  // the described one, and so is the first of two.
  for (auto [n, kratkih] :
       {std::pair{1, 0}, {2, 1}, {3, 2}, {7, 6}, {8, 6}, {MAKS_PRETRAGA, MAKS_PRETRAGA * 3 / 4}})
    EXPECT_EQ(BrojKratkihPretraga(n), kratkih) << n;
  // Of eight: two described, then six by interval means at depth 5 with
  // whole constants, fitting their terms' coefficients.
  for (int k = 0; k < 8; ++k) {
    const bool kratka = k >= 2;
    const VrstaPretrage v = VrstaPretrageBroj(k, 8);
    EXPECT_EQ(v.poSrednjima, kratka) << k;
    EXPECT_EQ(v.dubina, kratka ? 5 : MAKS_DUBINA) << k;
    EXPECT_EQ(v.dubinaClana, 0) << k;
    EXPECT_EQ(v.cijeleKonstante, kratka ? 5 : 0) << k;
    EXPECT_EQ(v.linearni, kratka) << k;
    EXPECT_EQ(v.konstanteFunkcije,
              kratka ? KonstanteFunkcije(TekstFunkcije) : std::vector<std::string>{})
        << k;
    // A quotient at the root over its denominator only for an f that is a
    // quotient, then in all six.
    EXPECT_FALSE(v.nazivnik) << k;
    EXPECT_EQ(VrstaPretrageBroj(k, 8, true).nazivnik, kratka) << k;
    EXPECT_EQ(v.najviseCvorova, 0) << k;
  }
  SamoKratke samo(generator);
  postaviGenerator(&samo);
  EXPECT_EQ(Pokreni(opcije(2, 7)), 0);
  postaviGenerator(&generator);
  nijednoDijete();
  EXPECT_NE(konzola.zapis.find("Pretraga 1 je neocekivano zavrsila"), std::string::npos);
  ASSERT_GE(MeduRezultati.size(), 2u) << konzola.zapis;
  for (const Jedinka* j : MeduRezultati) {
    Jedinka opisana(new Cvor(j->korijen));
    EXPECT_EQ(j->dobrota, opisana.dobrota) << j->ToStr();
    OblikStabla(opisana.korijen);
    // c0 + and each factor c * add two levels.
    EXPECT_LE(opisana.korijen->visina, 5 + 2) << j->ToStr();
    std::vector<std::string> tekstovi;
    KonstanteBezKoeficijenata(j->korijen, tekstovi);
    for (const std::string& t : tekstovi) {
      const double c = std::strtod(t.c_str(), nullptr);
      EXPECT_TRUE(c == std::round(c) && std::fabs(c) <= 5) << t << " in " << j->ToStr();
    }
  }
  for (std::size_t i = 1; i < MeduRezultati.size(); ++i)
    EXPECT_LT(MeduRezultati[i]->dobrota / MeduRezultati[i - 1]->dobrota, OMJER_POBOLJSANJA) << i;
  provjeriIzlaz();
}

// A search for short formulas draws f's own constants too, those of the
// text its process read; a described one only its own, draw for draw.
TEST_F(PretrageTest, ASearchForShortFormulasTakesFsConstantsFromItsText) {
  TekstFunkcije = "sin(1.5*x)";
  EXPECT_EQ(VrstaPretrageBroj(4, 8).konstanteFunkcije,
            (std::vector<std::string>{"1.5", "-1.5", "0.5"}));
  const VrstaPretrage opisana = VrstaPretrageBroj(0, 8);
  EXPECT_TRUE(opisana.konstanteFunkcije.empty());
  EXPECT_EQ(opisana.cijeleKonstante, 0);
}

// A search for short formulas draws f's own subexpressions as leaves, those
// of the text its process read; a described one never does.
class GradivoPretrageTest : public NagibarTest {};

TEST_F(GradivoPretrageTest, ASearchForShortFormulasTakesFsSubexpressionsFromItsText) {
  omoguci({"-", "/", "^", "exp"});
  TekstFunkcije = "exp(-x^2/2)";
  for (int k = 0; k < 8; ++k) {
    const VrstaPretrage v = VrstaPretrageBroj(k, 8);
    std::vector<std::string> gradivo;
    for (const Cvor* c : v.gradivo.stabla) gradivo.push_back(c->ToStr());
    if (!v.linearno()) {
      EXPECT_TRUE(gradivo.empty()) << k;
      EXPECT_EQ(v.konstante().gradivo, nullptr) << k;
      continue;
    }
    EXPECT_EQ(gradivo, (std::vector<std::string>{"(x)^(2)", "(0)-((x)^(2))", "((0)-((x)^(2)))/(2)",
                                                 "exp(((0)-((x)^(2)))/(2))"}))
        << k;
    EXPECT_EQ(v.konstante().gradivo, &v.gradivo.stabla) << k;
  }
}

// The program itself scores nothing: every row comes from a child's front.
// The best of all was offered to the front of the search that found it, so
// the merged front reaches it, and each row scores as its text: the rows
// fall in the score by interval means and the last is no worse than the
// best of all by it.
TEST_F(PretrageTest, TheFrontsOfAllSearchesAreMergedAndShown) {
  EXPECT_EQ(Pokreni(opcije(3, 11)), 0);
  nijednoDijete();
  ASSERT_FALSE(MeduRezultati.empty());
  const double najbolja = SrednjePrekoEvaluatora(MeduRezultati.back()->ToStr());

  std::istringstream f(dir.procitaj("Fronta"));
  std::vector<double> srednje;
  for (std::string linija; std::getline(f, linija);) {
    std::vector<std::string> polja;
    std::istringstream l(linija);
    for (std::string p; std::getline(l, p, '\t');) polja.push_back(p);
    ASSERT_GE(polja.size(), 4u) << linija;
    EXPECT_EQ(std::strtod(polja[1].c_str(), nullptr), KaznaPrekoEvaluatora(polja[3])) << linija;
    srednje.push_back(std::strtod(polja[2].c_str(), nullptr));
    EXPECT_EQ(srednje.back(), SrednjePrekoEvaluatora(polja[3])) << linija;
    if (srednje.size() > 1) {
      EXPECT_LT(srednje.back(), srednje[srednje.size() - 2]) << linija;
    }
  }
  ASSERT_GE(srednje.size(), 2u) << konzola.zapis;
  EXPECT_LE(srednje.back(), najbolja) << konzola.zapis;
  EXPECT_NE(konzola.zapis.find("\nFronta (najmanja Kazna za broj cvorova):\nCvorova: "),
            std::string::npos)
      << konzola.zapis;
}

// In a described search's process, leaves a token file at the first reading
// of its clock after an interrupt reached it.
class PrekinutaOpisana final : public Sat {
 public:
  PrekinutaOpisana(Sat& s, std::string zeton) : sat(s), zeton(std::move(zeton)) {}
  double citaj() override {
    if (::getpid() != roditelj && prekidZatrazen && !VrstaOvePretrage().poSrednjima && !ostavljen) {
      ::close(::open(zeton.c_str(), O_CREAT | O_WRONLY, 0600));
      ostavljen = true;
    }
    return sat.citaj();
  }
  Sat& sat;
  std::string zeton;
  pid_t roditelj = ::getpid();
  bool ostavljen = false;
};

// x^4 on [0, 10]: the search by interval means finds its derivative 4x^3 at
// the rounding level, and the program stops the described search, whose
// target no formula of its reaches so soon, by an interrupt. Where the
// derivative cannot be written (+ only), nothing stops it: both searches end
// on their own, and the program with 0.
TEST_F(PretrageTest, ACandidateAtTheRoundingLevelStopsEverySearch) {
  dir.zapisi("ulaz", "0 10 x^4\n");
  const struct {
    const char* operatori;
    double korak;  // seconds per clock reading
    bool zaustavljena;
  } slucajevi[] = {{"+ *\n", 0.00002, true}, {"+\n", 0.001, false}};
  ASSERT_TRUE(VrstaPretrageBroj(1, 2).poSrednjima);
  ASSERT_FALSE(VrstaPretrageBroj(0, 2).poSrednjima);
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.operatori);
    dir.zapisi("operatori", c.operatori);
    const std::string zeton = dir.put + "/prekinuta";
    std::remove(zeton.c_str());
    sviOperatori.clear();
    konstante.clear();
    operatori.clear();
    konzola.zapis.clear();
    lazniSat.korakPoCitanju = c.korak * TIKOVA_U_SEKUNDI;
    PrekinutaOpisana prekinuta(lazniSat, zeton);
    postaviSat(&prekinuta);
    EXPECT_EQ(Pokreni(opcije(2, 7)), 0);
    postaviSat(&lazniSat);
    nijednoDijete();
    EXPECT_EQ(dir.postoji("prekinuta"), c.zaustavljena) << konzola.zapis;
    EXPECT_EQ(konzola.zapis.find("neocekivano"), std::string::npos) << konzola.zapis;
  }
}

// A candidate stops the searches only as the derivative: at the rounding
// level, and equal to f's exact derivative by numbers. A score at the level
// is taken as it comes (the level is raised here so that any formula has it).
class JeDerivacijaTest : public NagibarTest {};

TEST_F(JeDerivacijaTest, OnlyTheDerivativeAtTheRoundingLevelStopsTheSearches) {
  omoguci({"+", "-", "*", "/", "^"});
  TekstFunkcije = "x^3";  // as the input sets it
  uzorakOd("x^3", 0, 2);
  Cvor* tocna = op("*", {k("3.000000"), op("*", {x(), x()})});
  Cvor* druga = op("*", {k("3.000000"), x()});
  EXPECT_TRUE(JeDerivacija(tocna, PragSrednjih));
  EXPECT_FALSE(JeDerivacija(tocna, 2 * PragSrednjih));
  // A fitted factor off by what the level lets through: the derivative once
  // snapped, and only then.
  Cvor* prilagodena = op("*", {k("2.99999999999"), op("*", {x(), x()})});
  ASSERT_LE(DobrotaSrednjihStabla(prilagodena), PragSrednjih);
  EXPECT_FALSE(JednakostBrojevima().jednako(prilagodena->ToStr()));
  EXPECT_TRUE(JeDerivacija(prilagodena, DobrotaSrednjihStabla(prilagodena)));
  Pusti(prilagodena);
  PragSrednjih = 1e300;
  EXPECT_TRUE(JeDerivacija(tocna, 1.0));
  EXPECT_FALSE(JeDerivacija(druga, 1.0));
  // Another interval, the same f: its own comparison.
  uzorakOd("x^3", -2, 0);
  PragSrednjih = 1e300;
  EXPECT_TRUE(JeDerivacija(tocna, 1.0));
  EXPECT_FALSE(JeDerivacija(druga, 1.0));
  Pusti(tocna);
  Pusti(druga);
}

// On 0.3*x*sin(2*pi*x) a fit leaves the factors 2e-12 off and is not the
// derivative by numbers as it comes; snapped to f's constants, 0.3 and
// 0.3*(2*pi), it is. A factor that is no such product does not snap to one.
TEST_F(JeDerivacijaTest, FittedFactorsSnapToProductsOfFsConstants) {
  omoguci({"+", "-", "*", "/", "^", "sin", "cos"});
  TekstFunkcije = "0.3*x*sin(6.283185307179586*x)";
  const struct {
    const char* opis;
    const char* a;    // the factor of sin(2*pi*x)
    const char* b;    // of x*cos(2*pi*x)
    const char* pi2;  // 2*pi as the tree holds it
    bool razina;      // with the level raised so that any formula has it
    bool derivacija;
  } slucajevi[] = {
      {"fitted", "0.29999999999941", "1.8849555921576", "6.283185307179586", false, true},
      {"2*pi cut to 12 digits", "0.3", "1.88495559215", "6.28318530718", false, true},
      {"near the product, off the level", "0.3", "1.88495559", "6.283185307179586", false, false},
      {"no such product", "0.3", "1.9", "6.283185307179586", true, false},
      {"too far from the product", "0.3", "1.8849555", "6.283185307179586", true, false},
  };
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.opis);
    uzorakOd(TekstFunkcije.c_str(), -1, 1);
    auto dvaPiX = [&] { return op("*", {k(s.pi2), x()}); };
    Cvor* stablo = op("+", {op("*", {k(s.a), op("sin", {dvaPiX()})}),
                            op("*", {k(s.b), op("*", {x(), op("cos", {dvaPiX()})})})});
    if (s.razina) PragSrednjih = 1e300;
    const double srednja = DobrotaSrednjihStabla(stablo);
    EXPECT_FALSE(JednakostBrojevima().jednako(stablo->ToStr()));
    if (s.derivacija) {
      EXPECT_LE(srednja, PragSrednjih);
    }
    EXPECT_EQ(JeDerivacija(stablo, srednja), s.derivacija);
    Pusti(stablo);
  }
}

}  // namespace
